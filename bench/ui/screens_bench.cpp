// What opening a battle popup costs in the frame that opens it: the template builds its widgets from
// the layout file (parsed once), the popup starts and lays out, and at the end it is destroyed. Each case
// runs two frames; the empty case is the same two frames with nothing opened, the baseline to subtract.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/battle/PopUpFortune.h"
#include "ui/battle/PopUpGameResults.h"
#include "ui/battle/PopupYouDied.h"
#include "ui/menu/ShopPopupBlack.h"

namespace {

struct Stage {
    Stage() {
        setenv("DROVASK_CONTENT_DIR", DROVASK_SOURCE_DIR "/content", 0);
        engine.RegisterScene("Bench", [](eng::Scene& s) {
            eng::GameObject& canvas = s.CreateObject("MenuCanvas");
            canvas.AddComponent<eng::Canvas>();
        });
        engine.LoadSceneNow("Bench");
        canvas = &engine.scene().Find("MenuCanvas")->transform();
        engine.Frame(1.0 / 60);
    }
    void Open(const eng::Template* t) {
        eng::GameObject* go = t ? &eng::Instantiate(*t, canvas) : nullptr;
        engine.Frame(1.0 / 60);
        if (go) eng::Destroy(*go);
        engine.Frame(1.0 / 60);
    }
    eng::Engine engine;
    eng::Transform* canvas = nullptr;
};

void Run(benchmark::State& state, const eng::Template* t) {
    Stage stage;
    stage.Open(t);  // parses the layout once, as the first opening in a game does
    for (auto _ : state) stage.Open(t);
}

void BM_EmptyFrames(benchmark::State& state) {
    Run(state, nullptr);
}
void BM_OpenBackdrop(benchmark::State& state) {
    const eng::Template t = ShopPopupBlack::MakeTemplate();
    Run(state, &t);
}
void BM_OpenDeathPopup(benchmark::State& state) {
    const eng::Template t = PopupYouDied::MakeTemplate();
    Run(state, &t);
}
void BM_OpenResultsPopup(benchmark::State& state) {
    const eng::Template t = PopUpGameResults::MakeTemplate();
    Run(state, &t);
}
void BM_OpenFortuneWheel(benchmark::State& state) {
    const eng::Template t = PopUpFortune::MakeTemplate();
    Run(state, &t);
}

}  // namespace

BENCHMARK(BM_EmptyFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenBackdrop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenDeathPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenResultsPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenFortuneWheel)->Unit(benchmark::kMicrosecond);
