/*
 * Plays the opening of a chest and reveals its items one by one. Start picks the chest image and
 * builds a hidden tile per item; from there tween callbacks pass control on, through StartDissolve
 * to ShowLoot, which alternates with MoveShowingLoot until the last tile, and then to ShowButtons,
 * by way of MoveLootFinalLeft when the count is even. currentItemShowed is shared by these steps
 * as the number of tiles revealed and the index of the next. The callbacks hold a Ref, so closing
 * the popup ends the chain. type and itemList must be set before Start.
 */
#include "ui/menu/OpenCase.h"

#include <algorithm>

#include "battle/SceneDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "progression/PlayerStats.h"
#include "ui/SceneRequest.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"
#include "ui/WidgetState.h"
#include "ui/menu/MainMenuBotButton.h"
#include "ui/menu/UIItem.h"

using WidgetState::Show;

// Gives the resting x of tile i (from 0) among n. Three tiles end at 205, -205 and 0; an even
// count is shifted left as a whole, so two end at 97.5 and -107.5. The wide casts keep n - 1 from
// overflowing for the smallest int.
float OpenCase::FinalTileX(int i, int n) {
    // While tiles remain each revealed one spreads out: 205, -205, 410, -410, ...; the last stays at 0.
    const bool notLast = static_cast<long long>(i) < static_cast<long long>(n) - 1;
    float x = notLast ? (i % 2 == 0 ? 1.f : -1.f) * static_cast<float>(i / 2 + 1) * 205 : 0.f;
    if (n % 2 == 0) x -= 107.5f;
    return x;
}

void OpenCase::Start() {
    // 1.
    const std::pair<const char*, eng::Ref<eng::GameObject>*> images[] = {
        {"freeDailyBox", &imgFreeDailyBox},   {"freeDailyAdsBox", &imgFreeDailyAdsBox},
        {"superChestBox", &imgSuperChestBox}, {"megaChestBox", &imgMegaChestBox},
        {"battleAdsBox", &imgBattleAdsBox},   {"shopPromotionBox", &imgShopPromotionBox}};
    // Stands in when type matches no key, so an unknown type still shows a chest and only leaves a
    // line in the log.
    caseImg = imgFreeDailyAdsBox;
    bool known = false;
    for (const auto& [key, img] : images)
        if (type == key) {
            caseImg = *img;
            known = true;
        }
    if (!known) eng::Log::Info("Incorrect Box Type");
    Show(caseImg, true);
    if (!mmbb) mmbb = MainMenuBotButton::Find();
    // 2.
    for (const ItemPtr& item : itemList) {
        eng::GameObject& tile = gameObject().scene().Instantiate(uiItemTemplate, &transform());
        if (auto* ui = tile.GetComponent<UIItem>()) {
            ui->itemLink = item;
            ui->canCompare = false;
            ui->DisableNewBadge();
        }
        if (auto* rt = tile.GetComponent<eng::RectTransform>()) {
            rt->SetAnchor({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->setAnchoredPosition({0, 0});
            rt->sizeDelta = {190, 196};
        }
        // The item's name under its tile, in its grade's colour.
        auto& label = gameObject().scene().CreateObject("name", &tile.transform());
        auto& lrt = label.AddComponent<eng::RectTransform>();
        lrt.SetAnchor({0.5f, 0.f}, {0.5f, 1.f});
        lrt.sizeDelta = {205, 70};
        lrt.setAnchoredPosition({0, -8});
        // An item may be null or lack its database entry; the tile then gets an empty name. A null
        // item also has no grade, hence the white below.
        std::string name = item && item->itemDbRef ? item->itemDbRef->Name() : "";
        std::replace(name.begin(), name.end(), '_', ' ');
        auto& text = label.AddComponent<eng::Text>(name);
        text.fontSize = 28;
        text.bold = true;
        text.autoSize = true;
        text.minFontSize = 14;
        text.color = item ? UiStyle::Get().Named(item->grade) : eng::Color::White();
        // Tiles wait inactive at the centre until ShowLoot reaches them. They are stored in the
        // order of itemList, which is the order of the reveal.
        tile.SetActive(false);
        golist.push_back(&tile);
    }
    // 3.
    eng::GameObject* chest = caseImg.Get();
    if (!chest) {
        ShowLoot();
        return;
    }
    // Starts at a hundredth of its size, overshoots to 1.1 and settles at 1; ShowLoot brings in
    // the tiles the same way.
    chest->transform().localScale = eng::Vec3::One() * 0.01f;
    auto seq = eng::Tweens::NewSequence(chest);
    seq->Append(eng::Tweens::Scale(chest->transform(), 1.1f, 0.3f));
    seq->Append(eng::Tweens::Scale(chest->transform(), 1.f, 0.2f));
    if (eng::AudioSource* s = openCaseSoundAudioSource.Get()) s->Play();
    // 4.
    eng::Ref<OpenCase> self(this);
    seq->AppendCallback([self] {
        if (OpenCase* c = self.Get()) c->StartDissolve();
    });
}

void OpenCase::StartDissolve() {
    eng::GameObject* chest = caseImg.Get();
    if (!chest) return ShowLoot();
    eng::Ref<OpenCase> self(this);
    // Growing and fading run side by side for the same time. The next step hangs on the growth, so
    // the loot also comes when the chest object has no Image to fade.
    eng::Tweens::Scale(chest->transform(), 1.2f, 2.f)->OnComplete([self] {
        if (OpenCase* c = self.Get()) c->ShowLoot();
    });
    if (auto* img = chest->GetComponent<eng::Image>()) {
        // The lid comes off as the chest fades.
        if (img->sprite == "chest") img->sprite = "chest_open";
        eng::Tweens::Fade(*img, 0, 2.f);
    }
}

// Reveals one tile, then chooses the next step from how many are out. The bounds test makes a call
// after the last tile harmless.
void OpenCase::ShowLoot() {
    if (currentItemShowed >= static_cast<int>(golist.size())) return;
    eng::GameObject* tile = golist[static_cast<size_t>(currentItemShowed)].Get();
    if (!tile) return;
    tile->transform().localScale = eng::Vec3::One() * 0.01f;
    tile->SetActive(true);
    auto seq = eng::Tweens::NewSequence(tile);
    seq->Append(eng::Tweens::Scale(tile->transform(), 1.1f, 0.3f));
    seq->Append(eng::Tweens::Scale(tile->transform(), 1.f, 0.2f));
    if (eng::AudioSource* s = itemQueueAudioSource.Get()) s->Play();
    eng::Ref<OpenCase> self(this);
    seq->AppendCallback([self] {
        OpenCase* c = self.Get();
        if (!c) return;
        // Counted only after the tile has settled. With three tiles, counts 1 and 2 lead to
        // MoveShowingLoot and 3 to ShowButtons; with two tiles, count 2 leads to
        // MoveLootFinalLeft.
        ++c->currentItemShowed;
        const int n = static_cast<int>(c->golist.size());
        if (c->currentItemShowed < n)
            c->MoveShowingLoot();
        else if (n % 2 == 1)
            c->ShowButtons();
        else
            c->MoveLootFinalLeft();
    });
}

// Clears the centre for the next tile by sending the revealed ones to their side places. Tiles
// from earlier rounds get the same target again and stay put.
void OpenCase::MoveShowingLoot() {
    eng::Ref<OpenCase> self(this);
    for (int i = 0; i < currentItemShowed; ++i) {
        eng::GameObject* tile = golist[static_cast<size_t>(i)].Get();
        auto* rt = tile ? tile->GetComponent<eng::RectTransform>() : nullptr;
        if (!rt) continue;
        // Must match the x of a tile that is not the last in FinalTileX.
        const float x = (i % 2 == 0 ? 1.f : -1.f) * static_cast<float>(i / 2 + 1) * 205;
        eng::TweenPtr move = eng::Tweens::AnchorPosX(*rt, x, 0.5f);
        // Only the first tile carries the callback, or ShowLoot would run once per tile. From the
        // second round on it is already at 205 and its move just times the next reveal.
        if (i == 0)
            move->OnComplete([self] {
                if (OpenCase* c = self.Get()) c->ShowLoot();
            });
    }
}

void OpenCase::MoveLootFinalLeft() {
    eng::Ref<OpenCase> self(this);
    for (int i = 0; i < currentItemShowed; ++i) {
        eng::GameObject* tile = golist[static_cast<size_t>(i)].Get();
        auto* rt = tile ? tile->GetComponent<eng::RectTransform>() : nullptr;
        if (!rt) continue;
        // The shift is relative to where the tile stands, so this step may run only once: two
        // tiles go from 205 and 0 to 97.5 and -107.5.
        eng::TweenPtr move = eng::Tweens::AnchorPosX(*rt, rt->anchoredPosition().x - 107.5f, 0.5f);
        if (i == 0)
            move->OnComplete([self] {
                if (OpenCase* c = self.Get()) c->ShowButtons();
            });
    }
}

// In training mode the player gets the equip button alone, so the popup leads on to the battle;
// otherwise that button is hidden and the other two show.
void OpenCase::ShowButtons() {
    Show(btnEquipBattle, trainingMode);
    Show(btnInventory, !trainingMode);
    Show(btnClose, !trainingMode);
}

void OpenCase::Close() {
    // The black object is destroyed separately from the popup's own object, and may be absent.
    if (eng::GameObject* b = black.Get()) eng::Destroy(*b);
    eng::Destroy(gameObject());
}

void OpenCase::ToInventory() {
    // 2 is the inventory's page number (MenuPage::kInventory). Without a button to switch with,
    // the popup still closes.
    if (MainMenuBotButton* b = mmbb.Get()) b->SwitchScreen(2);
    Close();
}

// Names the level to play after the tutorial chest. From c1_3 on it is c1_4; below that, the
// remainder by 100 is the last level number, so a remainder of 1 gives "c1_2" and 0 gives "c1_1".
std::string OpenCase::TutorialLevel() {
    const int m = PlayerStats::GetMaxChapter();
    if (m >= PlayerStats::CalculateChapterInt("c1_3")) return "c1_4";
    // A new player who left one of the first levels early goes on with the next one they have not won.
    return "c1_" + std::to_string(m % 100 + 1);
}

void OpenCase::EquipAndBattle() {
    if (equipping_ || itemList.empty()) return;
    const std::string level = TutorialLevel();
    if (!SceneRequest::Allowed(level)) return;
    // Set only once the level is allowed, so a refused click can be repeated, and before the gear
    // changes, so a second click cannot equip and start the battle again.
    equipping_ = true;
    // The slot is emptied before the first item of the chest goes into it.
    PlayerStats::UnEquipSlot("gun");
    itemList.front()->Equip("gun");
    SceneDirector::PlayCampaign(0, "normal", level);
}

// Wires the popup to the named objects of its layout. The type, items, training mode and black
// object are not set here; they are up to whoever creates the popup.
eng::Template OpenCase::MakeTemplate() {
    return eng::Template("OpenCase", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/open_case");
        auto& c = root.AddComponent<OpenCase>();
        c.imgFreeDailyBox = &layout.Object("imgFreeDailyBox");
        c.imgFreeDailyAdsBox = &layout.Object("imgFreeDailyAdsBox");
        c.imgSuperChestBox = &layout.Object("imgSuperChestBox");
        c.imgMegaChestBox = &layout.Object("imgMegaChestBox");
        c.imgBattleAdsBox = &layout.Object("imgBattleAdsBox");
        c.imgShopPromotionBox = &layout.Object("imgShopPromotionBox");
        c.btnInventory = &layout.Object("btnInventory");
        c.btnClose = &layout.Object("btnClose");
        c.btnEquipBattle = &layout.Object("btnEquipBattle");
        c.uiItemTemplate = UIItem::MakeTemplate();
        auto& open = root.AddComponent<eng::AudioSource>();
        // The second argument is the clip used when the layout names none.
        open.clip = layout.Setting<std::string>("openSound", "chest_open");
        c.openCaseSoundAudioSource = &open;
        auto& queue = root.AddComponent<eng::AudioSource>();
        queue.clip = layout.Setting<std::string>("itemSound", "item_reveal");
        c.itemQueueAudioSource = &queue;
        layout.OnClick("btnInventory", c, &OpenCase::ToInventory);
        layout.OnClick("btnClose", c, &OpenCase::Close);
        layout.OnClick("btnEquipBattle", c, &OpenCase::EquipAndBattle);
    });
}
