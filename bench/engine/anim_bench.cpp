// The animators of a crowded level: 200 zombies whose attack clips raise events every cycle.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

// The op names must equal the function names in the attack state's events below, as that is how an
// event finds its receiver.
class Counter : public Component {
public:
    Counter() {
        RegisterOp("attackDamage", [this] { ++hits; });
        RegisterOp("AfterAttack", [this] { ++ends; });
    }
    long hits = 0, ends = 0;
};

void BM_AnimatorFrame200(benchmark::State& state) {
    Engine engine;
    auto c = std::make_shared<const AnimatorController>(AnimatorController::FromJson(Json::parse(R"({
      "parameters": {"moving": "bool", "attacking": "bool", "damage": "bool", "death": "bool"},
      "states": [
        {"name": "idle", "length": 1.2, "loop": true},
        {"name": "run", "length": 0.8, "loop": true},
        {"name": "attack", "length": 0.9, "loop": true,
         "events": [{"time": 0.4, "function": "attackDamage"}, {"time": 0.9, "function": "AfterAttack"}]},
        {"name": "death", "length": 1.5}
      ],
      "transitions": [
        {"from": "any", "to": "death", "conditions": [{"parameter": "death"}]},
        {"from": "idle", "to": "run", "conditions": [{"parameter": "moving"}]},
        {"from": "run", "to": "attack", "conditions": [{"parameter": "attacking"}]},
        {"from": "attack", "to": "run", "conditions": [{"parameter": "attacking", "value": false}]}
      ]})")));
    std::vector<Animator*> animators;
    for (int i = 0; i < 200; ++i) {
        auto& go = engine.scene().CreateObject("zombie");
        auto& a = go.AddComponent<Animator>(c);
        go.AddComponent<Counter>();
        a.SetBool("moving", true);
        // Even zombies go from idle through run to attack and stay there, since attacking is not
        // cleared; odd ones stay in run. So 100 of the 200 raise events.
        a.SetBool("attacking", i % 2 == 0);
        animators.push_back(&a);
    }
    engine.Frame(0.02);
    // Stepping the animators directly leaves the rest of the frame out of the timing. At 0.02 s a
    // step the 0.9 s attack takes 45 steps, so 100 attackers with two events each give about 200
    // events per 45 iterations.
    for (auto _ : state)
        for (Animator* a : animators) a->Step(0.02f);
}
BENCHMARK(BM_AnimatorFrame200);

}  // namespace
