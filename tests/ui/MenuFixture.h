#pragma once
// The battle screens' fixture with the real "MainMenu" scene: a player past the tutorial, the model ready
// to be saved, and small level scenes for the levels a test names.
#include "ScreensFixture.h"
#include "engine/core/Screen.h"
#include "engine/storage/Storage.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/PlayerProgress.h"
#include "persistence/SaveData.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/MainMenuScene.h"

class MenuFixture : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine.RegisterScene("MainMenu", BuildMainMenuScene);
        PlayerStats::InitHeroesList(0, {0});
        PlayerStats::InitSkillsList({});
        PlayerStats::SetGold(1000);
        PlayerStats::maxChapter = 110;
        PlayerProgress::modelReady = true;
        PlayerStats::writeSafePref = [](const std::string& key, int value) {
            PlayerPrefsSafe::SetInt(key, value);
        };
        MainMenuCanvas::needShowPremiumPurchased = false;
        eng::Screen::SetSize(1080, 1920);
        eng::Clock::Set(*eng::DateTime::Parse("3/1/2030 10:00:00 AM"));
    }
    void TearDown() override {
        PlayerProgress::modelReady = false;
        eng::Storage::Instance().DeleteAll();
        eng::Screen::SetSize(1080, 1920);
        ScreensFixture::TearDown();
    }
    /// Loads the menu and runs its first frames (popups opened).
    MainMenuCanvas& OpenMenu(double seconds = 0.6) {
        engine.LoadSceneNow("MainMenu");
        Run(seconds);
        return *MainMenuCanvas::Current();
    }
    /// The gold of the stored record.
    int StoredGold() {
        return CloudSaveStore::HasSavedProgress() ? SaveData::Decode(CloudSaveStore::Get()).gold : -1;
    }
    std::vector<std::string> MenuMessages() {
        std::vector<std::string> out;
        for (SimpleMessagePopup* m : engine.scene().FindObjectsOfType<SimpleMessagePopup>())
            out.push_back(m->text);
        return out;
    }
};
