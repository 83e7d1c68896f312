// A menu-sized canvas: 12 panels of 24 tiles with labels (about 600 widgets), laid out and hit-tested.
#include <benchmark/benchmark.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GridLayoutGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UiSystem.h"

using namespace eng;

namespace {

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
    for (auto _ : state) m.ui->Layout();
}
BENCHMARK(BM_UiLayout600);

void BM_UiHitTest600(benchmark::State& state) {
    Menu m;
    float x = 0;
    for (auto _ : state) {
        x = x > 1080 ? 0 : x + 37;
        benchmark::DoNotOptimize(m.ui->HitTest({x, 700}));
    }
}
BENCHMARK(BM_UiHitTest600);

}  // namespace
