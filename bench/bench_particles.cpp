// Particle cost per frame: 2,000 live particles stepped (and drawn into a
// renderer that only counts), in gravity and radius modes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/director.h"
#include "engine/particles/emitter.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/node.h"

namespace {

uint32_t gState = 12345;
// A xorshift generator with a fixed start, so runs of the program see the same sequence. The state
// must never be zero, because the shifts and exclusive-ors would then return zero for ever.
uint32_t benchRandom() {
    gState ^= gState << 13;
    gState ^= gState >> 17;
    gState ^= gState << 5;
    return gState;
}

// 2,000 particles living 2 s with variance in everything that varies.
engine::EmitterConfig busyConfig(int emitterType) {
    // Fills in the settings of both modes, so that the two benchmark arguments differ in
    // emitterType alone.
    engine::EmitterConfig c;
    c.maxParticles = 2000;
    c.lifespan = 2;
    c.lifespanVariance = 0.2f;
    c.angle = 90;
    c.angleVariance = 180;
    c.speed = 150;
    c.speedVariance = 50;
    c.gravity = {0, -300};
    c.radialAcceleration = 20;
    c.radialAccelVariance = 10;
    c.tangentialAcceleration = 15;
    c.tangentialAccelVariance = 5;
    c.sourcePositionVariance = {40, 40};
    c.startSize = 24;
    c.startSizeVariance = 8;
    c.finishSize = 4;
    c.startColor = {1, 0.8f, 0.2f, 1};
    c.startColorVariance = {0.2f, 0.2f, 0.2f, 0};
    c.finishColor = {1, 0.2f, 0, 0};
    c.rotationEnd = 360;
    c.rotationEndVariance = 90;
    c.emitterType = emitterType;
    c.maxRadius = 200;
    c.maxRadiusVariance = 20;
    c.minRadius = 10;
    c.rotatePerSecond = 120;
    c.rotatePerSecondVariance = 30;
    return c;
}

// Fills the emitter until it holds (about) its full count.
void warmUp(engine::Emitter& e) {
    // 180 steps of 1/60 s make 3 s, longer than the 2 s lifespan plus its 0.2 s variance, so
    // particles are already dying and being replaced when the timing starts.
    for (int i = 0; i < 180; ++i) e.update(1.0f / 60, {512, 384}, benchRandom);
}

void BM_ParticleUpdate(benchmark::State& state) {
    engine::Emitter e;
    // The argument, 0 or 1 from the registration below, goes straight into emitterType; 1 is the
    // radius mode.
    e.config = busyConfig(static_cast<int>(state.range(0)));
    warmUp(e);
    for (auto _ : state) {
        e.update(1.0f / 60, {512, 384}, benchRandom);
        // Makes the particle data count as used, so the compiler cannot drop the work that
        // produced it.
        benchmark::DoNotOptimize(e.particles().data());
    }
    state.counters["particles"] = e.liveCount();
    // Uses the live count after the last step for all iterations: 1,000 iterations with 2,000
    // particles report 2,000,000 items, from which the library derives a rate.
    state.SetItemsProcessed(state.iterations() * e.liveCount());
}
BENCHMARK(BM_ParticleUpdate)->Arg(0)->Arg(1)->ArgName("radiusMode")->Unit(benchmark::kMicrosecond);

// The effect node in a running scene: one frame (tick) and its drawing.
void BM_ParticleNodeFrame(benchmark::State& state) {
    using namespace engine;
    director().reset();
    std::string path = (std::filesystem::temp_directory_path() / "joyful_bench_particles.plist").string();
    {
        // The inner block closes the stream, so the whole text is on disk before
        // ParticleSystem::create() is given the path.
        std::ofstream out(path);
        out << "<plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><real>2000</real><key>particleLifespan</key><real>2</real>"
               "<key>particleLifespanVariance</key><real>0.2</real><key>duration</key><real>-1</real>"
               "<key>angle</key><real>90</real><key>angleVariance</key><real>180</real>"
               "<key>speed</key><real>150</real><key>gravityy</key><real>-300</real>"
               "<key>startParticleSize</key><real>24</real><key>finishParticleSize</key><real>4</real>"
               "<key>rotationEnd</key><real>360</real><key>textureFileName</key><string>bench-dot</string>"
               "</dict></plist>";
    }
    uint32_t pixels[4] = {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff};
    // The property list names "bench-dot" as its texture and no such file is written, so the
    // picture is put into the cache before the effect is created.
    TextureCache::instance().fromPixels("bench-dot", 2, 2, pixels);

    Scene* scene = Scene::create();
    director().runWithScene(scene);
    ParticleSystem* effect = ParticleSystem::create(path);
    effect->setTexture("bench-dot");
    effect->setPosition(512, 384);
    // The negative y scale turns the effect upside down, so drawing goes through a mirrored,
    // uneven scale and not just a shift.
    effect->setScale(0.8f, -1);
    scene->addChild(effect);
    // The same number of steps as warmUp(), but driven through the director, as the measured
    // frames are.
    for (int i = 0; i < 180; ++i) director().stepFrame();

    // A fresh renderer for each run, created after the warm-up: its count covers the timed frames
    // only, and dividing by the iterations gives quads per frame.
    NullRenderer renderer;
    for (auto _ : state) {
        director().stepFrame();
        drawTree(scene, renderer);
    }
    // Read before the director's reset, while the effect is still in the running scene.
    state.counters["particles"] = effect->getParticleCount();
    state.counters["quads/frame"] = benchmark::Counter(static_cast<double>(renderer.quadsDrawn()) /
                                                       static_cast<double>(state.iterations()));
    // Taken down in order of use: the scene first, then the cached picture it draws, then the
    // file.
    director().reset();
    TextureCache::instance().clear();
    std::remove(path.c_str());
}
BENCHMARK(BM_ParticleNodeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
