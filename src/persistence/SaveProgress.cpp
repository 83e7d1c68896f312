#include "persistence/SaveProgress.h"

#include "persistence/PlayerProgress.h"

void SaveProgress::OnApplicationQuit() {
    PlayerProgress::SaveProgress(true);
}
