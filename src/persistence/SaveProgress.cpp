#include "persistence/SaveProgress.h"

#include "persistence/PlayerProgress.h"

void SaveProgress::Update() {
    PlayerProgress::DeliverResults();
}

void SaveProgress::OnApplicationQuit() {
    PlayerProgress::SaveProgress(true);
}
