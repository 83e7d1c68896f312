// What drops and numbers show: the labels of item and part drops, damage numbers, the heal-kit pickup.
#include "BattleFixture.h"
#include "battle/DropBoxDrop.h"
#include "battle/DropTextCanvas.h"
#include "battle/KDmgSc.h"
#include "battle/MedkitDrop.h"
#include "engine/ui/Text.h"
#include "engine/visual/WorldLabel.h"

namespace {

// Each test starts in a running c1_11 and creates its drops by hand from the templates, so no kill
// or random roll is involved.
class Pickups : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        LevelLayout s;
        s.enemies = {{0, 0, 20}};
        Load("c1_11", s);
        Run(0.05f);
    }
    // The fields are filled in before any frame runs, so the drop already has them when it first
    // updates.
    DropBoxDrop& Drop(const std::string& type, const std::string& grade, int count, const std::string& name) {
        eng::GameObject& go = eng::Instantiate(BattleTemplates::ItemDropTemplate(), nullptr, {2, 0.5f, 2});
        auto* d = go.GetComponent<DropBoxDrop>();
        d->type = type;
        d->colorGrade = grade;
        d->itemsCount = count;
        d->itemName = name;
        return *d;
    }
    // Takes the last label in the search result, as labels of earlier drops may still exist, and
    // returns null when there is none.
    DropTextCanvas* Label() {
        auto labels = engine.scene().FindObjectsOfType<DropTextCanvas>();
        return labels.empty() ? nullptr : labels.back();
    }
};

// Parts show the count and items their name, while the colour follows the grade alone: "Blue
// Automat" of grade orange is written in orange. The type also decides which of the two models is
// visible.
TEST_F(Pickups, DropsLabelThemselvesByTypeAndGrade) {
    struct Case {
        const char* type;
        const char* grade;
        int count;
        const char* name;
        const char* label;
        eng::Color color;
    };
    // Never placed in the scene; it only supplies the component's default colours.
    DropBoxDrop defaults;
    const Case cases[] = {{"parts", "blue", 3, "", "+3 Crafting Parts", {0, 1, 1, 1}},
                          {"parts", "gray", 1, "", "+1 Crafting Parts", eng::Color::White()},
                          {"item", "orange", 1, "Blue Automat", "Blue Automat", defaults.orangeColor},
                          {"item", "purple", 1, "Helmet", "Helmet", defaults.purpleColor},
                          {"item", "green", 1, "Boots", "Boots", {0, 1, 0, 1}}};
    for (const Case& c : cases) {
        DropBoxDrop& d = Drop(c.type, c.grade, c.count, c.name);
        eng::Ref<DropBoxDrop> ref(&d);
        Run(0.05f);
        const bool parts = std::string(c.type) == "parts";
        EXPECT_EQ(d.partsModel->activeSelf(), parts);
        EXPECT_EQ(d.itemModel->activeSelf(), !parts);
        Run(1.3f);  // the toss takes 1.2 s
        ASSERT_TRUE(d.isFalled) << c.label;
        DropTextCanvas* l = Label();
        ASSERT_TRUE(l && l->text);
        EXPECT_EQ(l->text->text, c.label);
        EXPECT_EQ(l->text->color, c.color) << c.label;
        EXPECT_NEAR(l->transform().position().z, d.transform().position().z + 2, 1e-4);
        // Together with the 1.35 s already run this makes 3.25 s, past the full life of 1.2 + 1.5
        // + 0.3 = 3 s.
        Run(1.9f);  // 1.5 s on the floor, then 0.3 s shrinking
        EXPECT_FALSE(ref) << c.label;
    }
}

// Colour has a fixed order of precedence: a hit on the hero beats a critical, which beats a heal.
// Size and position look at the critical flag alone, so a critical hit on the hero has the hero's
// colour but still the larger font and the shift of 0.12 to the left.
TEST_F(Pickups, DamageNumbersStyleCriticalsHealsAndHitsOnTheHero) {
    struct Case {
        bool crit, heal, hero;
        const char* text;
    };
    KDmgSc defaults;
    const Case cases[] = {{false, false, false, "12"}, {true, false, false, "24"},
                          {false, true, false, "+5"},  {false, false, true, "Dodge"},
                          {true, false, true, "30"},   {false, true, true, "+7"}};
    for (const Case& c : cases) {
        eng::GameObject& go = eng::Instantiate(BattleTemplates::DamageNumberTemplate(), nullptr, {1, 2, 3});
        auto* n = go.GetComponent<KDmgSc>();
        // Read before Setup, which enlarges the font of criticals.
        const float size = n->textMesh->fontSize;
        n->Setup(c.text, c.crit, c.heal, c.hero);
        const eng::Color expected = c.hero   ? defaults.playerHitColor
                                    : c.crit ? defaults.critColor
                                    : c.heal ? defaults.healColor
                                             : defaults.normalColor;
        EXPECT_EQ(n->textMesh->color, expected) << c.text;
        EXPECT_EQ(n->textMesh->text, c.text);
        EXPECT_FLOAT_EQ(n->textMesh->fontSize, c.crit ? size + defaults.critFontSizePlus : size);
        EXPECT_NEAR(go.transform().position().x, c.crit ? 1 - 0.12f : 1, 1e-5);
    }
    // A number lives 0.6 s, then fades out within 0.25 s.
    eng::GameObject& go = eng::Instantiate(BattleTemplates::DamageNumberTemplate(), nullptr, {});
    go.GetComponent<KDmgSc>()->Setup("1", false, false, false);
    eng::Ref<eng::GameObject> ref(&go);
    // 0.7 s falls inside the fade, which runs from 0.6 to 0.85 s, so the number must still exist
    // and have risen from 0 to above 1.
    Run(0.7f);
    EXPECT_TRUE(ref);
    EXPECT_GT(go.transform().position().y, 1);
    Run(0.3f);
    EXPECT_FALSE(ref);
}

// The kit disappears on arrival in both cases, but it only heals a living hero: 100 + 30 gives
// 130, while a dead one stays at 0 and is not revived.
TEST_F(Pickups, AHealKitFollowingTheHeroHealsItOnArrival) {
    for (bool heroAlive : {true, false}) {
        hero().health = heroAlive ? 100 : 0;
        eng::GameObject& go = eng::Instantiate(BattleTemplates::HealKitDropTemplate(), nullptr, {3, 0.5f, 3});
        eng::Ref<eng::GameObject> ref(&go);
        auto* m = go.GetComponent<MedkitDrop>();
        m->healpointsRestore = 30;
        // Destination and heal amount are set before FollowPlayer starts the flight.
        m->finalDestination = &hero();
        m->FollowPlayer();
        Run(2);
        EXPECT_FALSE(ref) << heroAlive;
        EXPECT_FLOAT_EQ(hero().health, heroAlive ? 130 : 0);
    }
}

// Without FollowPlayer the kit lands, shows its label and removes itself; it has landed by 1.3 s
// and is gone by 3.2 s.
TEST_F(Pickups, AHealKitLeftAloneShowsItsLabelAndGoes) {
    eng::GameObject& go = eng::Instantiate(BattleTemplates::HealKitDropTemplate(), nullptr, {3, 0.5f, 3});
    eng::Ref<eng::GameObject> ref(&go);
    Run(1.3f);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(go.GetComponent<MedkitDrop>()->isFalled);
    ASSERT_TRUE(Label());
    EXPECT_EQ(Label()->text->text, "+1 Health Kit");
    Run(1.9f);
    EXPECT_FALSE(ref);
}

}  // namespace
