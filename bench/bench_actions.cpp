// One frame of the action manager and scheduler with 2,000 nodes, each
// running a sequence and a timer (target: under 0.5 ms a frame, one core).
#include <benchmark/benchmark.h>

#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/scene/node.h"

using namespace engine;

static void BM_ActionAndSchedulerStep(benchmark::State& state) {
    director().reset();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    const int nodes = static_cast<int>(state.range(0));
    int ticks = 0;
    for (int i = 0; i < nodes; ++i) {
        Node* n = Node::create();
        layer->addChild(n);
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, {10, 0}), ScaleTo::create(0.5f, 1.2f), RotateBy::create(0.5f, 30),
             FadeTo::create(0.5f, 128), CallFunc::create([&ticks] { ++ticks; })})));
        n->schedule([&ticks] { ++ticks; }, "tick", 0.1f);
    }
    for (auto _ : state) director().stepFrame();
    benchmark::DoNotOptimize(ticks);
    state.counters["nodes"] = nodes;
    director().reset();
}
BENCHMARK(BM_ActionAndSchedulerStep)->Arg(2000)->Unit(benchmark::kMillisecond);
