// A menu-sized canvas: 12 panels of 24 tiles with labels (about 600 widgets), laid out and hit-tested.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

// Builds the panels and lays them out once, so that HitTest starts from finished rectangles. The
// UI belongs to the engine held here, so use ui only while the Menu lives.
struct Menu {
    Engine engine;
    UiSystem* ui = nullptr;
    Menu() {
        Scene& s = engine.scene();
        auto& root = s.CreateObject("MenuCanvas");
        root.AddComponent<Canvas>();
        for (int p = 0; p < 12; ++p) {
            auto& panel = s.CreateObject("panel" + std::to_string(p), &root.transform());
            auto& rt = panel.AddComponent<RectTransform>();
            // Panels fall into four overlapping bands, three panels to each: panel 6 has 6 % 4 = 2
            // and is anchored from 0.2 to 0.5 of the canvas height. The hit test therefore has
            // stacked panels to sort out.
            rt.anchorMin = {0, 0.1f * (p % 4)};
            rt.anchorMax = {1, 0.1f * (p % 4) + 0.3f};
            rt.sizeDelta = {-40, 0};
            auto& grid = panel.AddComponent<GridLayoutGroup>();
            grid.cellSize = {160, 160};
            grid.spacing = {10, 10};
            for (int t = 0; t < 24; ++t) {
                auto& tile = s.CreateObject("tile" + std::to_string(t), &panel.transform());
                tile.AddComponent<RectTransform>();
                tile.AddComponent<Image>();
                tile.AddComponent<Button>();
                auto& label = s.CreateObject("Text", &tile.transform());
                label.AddComponent<RectTransform>().Stretch();
                label.AddComponent<Text>("x" + std::to_string(t));
            }
        }
        ui = UiSystem::Current();
        ui->Layout();
    }
};

void BM_UiLayout600(benchmark::State& state) {
    Menu m;
    // Nothing changes between passes, so this times the layout of a tree that is already laid out.
    for (auto _ : state) m.ui->Layout();
}
BENCHMARK(BM_UiLayout600);

void BM_UiHitTest600(benchmark::State& state) {
    Menu m;
    float x = 0;
    for (auto _ : state) {
        // The point moves by 37 each time, through 31 positions from 0 to 1110 before it starts
        // over, so the tests do not all use one spot.
        x = x > 1080 ? 0 : x + 37;
        benchmark::DoNotOptimize(m.ui->HitTest({x, 700}));
    }
}
BENCHMARK(BM_UiHitTest600);

// Stands for the brain, body, agent and attackers of a zombie.
struct Part : Component {};

// A battle frame's UI pass: the HUD plus a health bar (a world-space canvas with a slider) on each of
// 200 zombies.
void BM_UiLayoutBattle200Bars(benchmark::State& state) {
    Engine engine;
    Scene& s = engine.scene();
    auto& hud = s.CreateObject("MenuCanvas");
    hud.AddComponent<Canvas>();
    for (int i = 0; i < 20; ++i) {
        auto& w = s.CreateObject("hud" + std::to_string(i), &hud.transform());
        w.AddComponent<RectTransform>();
        w.AddComponent<Image>();
    }
    for (int z = 0; z < 200; ++z) {
        auto& zombie = s.CreateObject("zombie");
        for (int c = 0; c < 6; ++c) zombie.AddComponent<Part>();
        auto& bar = s.CreateObject("HealthBar", &zombie.transform());
        bar.transform().localPosition = {0, 2, 0};
        // Each bar is a canvas of its own, which makes 201 canvases in the scene: 200 bars and the
        // HUD.
        bar.AddComponent<Canvas>().worldSpace = true;
        bar.AddComponent<Image>();
        auto& slider = bar.AddComponent<Slider>();
        auto& fill = s.CreateObject("Fill", &bar.transform());
        auto& rt = fill.AddComponent<RectTransform>();
        rt.Stretch();
        fill.AddComponent<Image>();
        slider.fillRect = &rt;
    }
    UiSystem* ui = UiSystem::Current();
    // Unlike in Menu, no Layout call comes before the loop, so the first pass over the new widgets
    // is timed too.
    for (auto _ : state) ui->Layout();
}
BENCHMARK(BM_UiLayoutBattle200Bars);

}  // namespace
