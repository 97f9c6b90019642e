// Particle effects: reading property lists, the emitter's rate, duration,
// stop, restart and motion, and the effect node in a running scene.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/director.h"
#include "engine/core/files.h"
#include "engine/particles/emitter.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/draw_order.h"
#include "support/engine_fixture.h"
#include "support/test_files.h"

using namespace engine;

namespace {

using namespace testsupport;

// --- building test files ------------------------------------------------------

// A steady stream of particles with nothing random about it.
Entries basicEntries(double maxParticles, double lifespan, double duration) {
    // Tests change a value by appending the same key again, so they depend on the later of two
    // equal keys winning in the loaded config. Speed 0 keeps particles at their birth place, and
    // equal start and finish sizes keep every quad 8 wide unless a test overrides them.
    return {{"maxParticles", real(maxParticles)},  {"particleLifespan", real(lifespan)},
            {"duration", real(duration)},          {"angle", real(90)},
            {"speed", real(0)},                    {"startParticleSize", real(8)},
            {"finishParticleSize", real(8)},       {"blendFuncSource", "<integer>770</integer>"},
            {"blendFuncDestination", "<integer>771</integer>"}};
}

// A failed load is recorded as a test failure through EXPECT, but the function still returns the
// config, since ASSERT cannot be used where a value is returned. Warnings are dropped, so tests
// that care about them call loadEmitterConfig themselves.
EmitterConfig configOf(const Entries& entries) {
    EmitterConfig config;
    std::string error, warning;
    EXPECT_TRUE(loadEmitterConfig(bytesOf(plistText(entries)), config, error, warning)) << error;
    return config;
}

// --- a reproducible random source for the pure emitter tests --------------------

uint32_t gState = 1;
// A xorshift generator: a state of 0 would stay 0 forever, so any seed stored in gState must be
// nonzero. The state carries over from one test to the next in the same process; a test that needs
// a fixed sequence sets gState first.
uint32_t testRandom() {
    gState ^= gState << 13;
    gState ^= gState >> 17;
    gState ^= gState << 5;
    return gState;
}

// Steps are a fixed sixtieth of a second, so frame counts translate directly to time: 30 frames
// are half a second. The origin stays the same for the whole run; a moving one needs its own loop.
void run(Emitter& e, int frames, Vec2 origin = {}) {
    for (int i = 0; i < frames; ++i) e.update(1.0f / 60.0f, origin, testRandom);
}

}  // namespace

// --- the emitter ------------------------------------------------------------------

TEST(Emitter, RateIsTotalOverLifespanForTheDuration) {
    // The expected count is maxParticles / lifespan × emitting time, valid only while nothing has
    // died. For example 5000 / 2 is 2500 a second, and 3 frames of 1/60 s give 125. In the 0.5 s
    // case 45 frames are 0.75 s, past the duration but still short of the 1 s life, so all 5
    // remain.
    struct Case {
        double maxParticles, lifespan, duration;
        int frames;
        int expectedCount;
        bool expectedActive;
    } cases[] = {
        {60, 2, -1, 60, 30, true},     // 30 per second, without end
        {60, 1, -1, 30, 30, true},     // one a frame, none lost to rounding
        {10, 1, 0.5, 45, 5, false},    // half a second of 10/s, then no more
        {5000, 2, -1, 3, 125, true},   // 2500/s: many in one frame
        {10, 1, 0, 10, 0, false},      // duration 0: one frame, too short for one
        {0, 1, -1, 60, 0, true},       // nothing to emit
        {100, 0, -1, 60, 0, true},     // no lifespan: no rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxParticles << " life " << c.lifespan << " duration "
                                        << c.duration);
        Emitter e;
        // Values go through a property list rather than straight into the struct, so the loader's
        // handling of zero and negative numbers is exercised too.
        e.config = configOf(basicEntries(c.maxParticles, c.lifespan, c.duration));
        run(e, c.frames);
        EXPECT_EQ(e.liveCount(), c.expectedCount);
        EXPECT_EQ(e.active(), c.expectedActive);
    }
}

TEST(Emitter, StopLetsLiveParticlesFinishAndResetStartsAfresh) {
    Emitter e;
    e.config = configOf(basicEntries(100, 1, -1));
    run(e, 30);
    // 100 particles a second for 30 frames gives 50, and the oldest is only half a second into its
    // one-second life.
    ASSERT_EQ(e.liveCount(), 50);

    e.stop();
    EXPECT_FALSE(e.active());
    // After these 20 frames the oldest particle is 50 frames old, still below the 60 it lives, so
    // any change in the count could only come from new emission.
    run(e, 20);
    EXPECT_EQ(e.liveCount(), 50) << "no new particles, the live ones still alive";
    // The youngest particle was born around frame 30 and dies around frame 90. This run ends at
    // frame 95, which leaves a few frames of margin for rounding.
    run(e, 45);
    EXPECT_EQ(e.liveCount(), 0) << "every particle has reached the end of its life";
    // A further second with nothing alive shows that a stopped emitter does not resume by itself
    // once it is empty.
    run(e, 60);
    EXPECT_EQ(e.liveCount(), 0);

    e.reset();
    EXPECT_TRUE(e.active());
    // 15 frames at 100 a second come to exactly 25; a leftover fraction or elapsed time from
    // before the reset would shift this count.
    run(e, 15);
    EXPECT_EQ(e.liveCount(), 25);

    // A restart in mid-flight clears the live ones and counts the duration anew.
    e.config.duration = 0.5f;
    // By now 30 frames have passed since the last reset, as long as the new 0.5 s duration. If the
    // next reset kept the elapsed time, the emitter would not still be active 29 frames later.
    run(e, 15);
    e.reset();
    EXPECT_EQ(e.liveCount(), 0);
    // 29 frames are 0.483 s, just under the duration; the 30th reaches 0.5 s and ends emission.
    // All 50 particles are then alive because none is older than half a second.
    run(e, 29);
    EXPECT_TRUE(e.active());
    run(e, 1);
    EXPECT_FALSE(e.active());
    EXPECT_EQ(e.liveCount(), 50);
}

TEST(Emitter, LoweringTheTotalDropsTheSurplusAndCapsEmission) {
    Emitter e;
    e.config = configOf(basicEntries(100, 1, -1));
    run(e, 30);
    ASSERT_EQ(e.liveCount(), 50);
    // The setter returns the value actually applied, not the one requested, and trims live
    // particles at once without waiting for the next update.
    EXPECT_EQ(e.setMaxParticles(20), 20);
    EXPECT_EQ(e.liveCount(), 20);
    // The survivors are at most 50 frames old, so none dies here and the count can hold at 20 only
    // if emission respects the new limit.
    run(e, 20);
    EXPECT_EQ(e.liveCount(), 20);
    // Requests outside the range are clamped: too many becomes kMaxParticlesPerEffect, and a
    // negative number becomes 0, which also removes everything alive.
    EXPECT_EQ(e.setMaxParticles(1000000), kMaxParticlesPerEffect);
    EXPECT_EQ(e.setMaxParticles(-3), 0);
    EXPECT_EQ(e.liveCount(), 0);
}

TEST(Emitter, MotionInGravityAndRadiusModes) {
    // 120 particles over 2 s: one a frame, so particles()[0] is the oldest
    // (nothing has died yet) and has moved for every frame.
    struct Case {
        // Expected positions are after one second. Gravity gives half of -50 × 1², so -25, but
        // stepping 60 frames lands at about -24.6 or -25.4 depending on whether velocity or
        // position is updated first, hence the 0.5 tolerance. In radius mode the distance falls
        // from 100 to 0 over the 2 s life, so it is 50 at half-way, and a 90 degree turn from +x
        // puts it at (0, 50).
        const char* name;
        Entries extra;
        Vec2 expected;
        float tolerance;
    } cases[] = {
        {"straight line", {{"angle", real(0)}, {"speed", real(100)}}, {100, 0}, 0.01f},
        {"angle counter-clockwise from +x", {{"angle", real(90)}, {"speed", real(100)}}, {0, 100}, 0.01f},
        {"gravity", {{"angle", real(0)}, {"speed", real(100)}, {"gravityy", real(-50)}}, {100, -25}, 0.5f},
        {"radius shrinking while turning",
         {{"emitterType", "<integer>1</integer>"}, {"angle", real(0)}, {"maxRadius", real(100)},
          {"minRadius", real(0)}, {"rotatePerSecond", real(90)}},
         {0, 50},
         0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries entries = basicEntries(120, 2, -1);
        // Appended after the basics so that the case's angle and speed replace the 90 and 0
        // already in the list.
        entries.insert(entries.end(), c.extra.begin(), c.extra.end());
        Emitter e;
        e.config = configOf(entries);
        run(e, 60);
        ASSERT_EQ(e.liveCount(), 60);
        const Particle& oldest = e.particles()[0];
        EXPECT_NEAR(oldest.pos.x, c.expected.x, c.tolerance);
        EXPECT_NEAR(oldest.pos.y, c.expected.y, c.tolerance);
    }

    // Radial acceleration pushes outward, tangential turns counter-clockwise.
    Entries pushed = basicEntries(120, 2, -1);
    // Only the direction of the effect is tested: without these accelerations the oldest particle
    // would be at (100, 0), so a larger x shows the outward push and a positive y shows the
    // counter-clockwise one.
    pushed.insert(pushed.end(), {{"angle", real(0)}, {"speed", real(100)}, {"radialAcceleration", real(100)},
                                 {"tangentialAcceleration", real(100)}});
    Emitter e;
    e.config = configOf(pushed);
    run(e, 60);
    EXPECT_GT(e.particles()[0].pos.x, 100);
    EXPECT_GT(e.particles()[0].pos.y, 10);
}

TEST(Emitter, SizeColourAndRotationFollowTheLife) {
    Entries entries = basicEntries(120, 2, -1);
    // Each pair is chosen so that the half-way value is easy to check: size 10 to 30 gives 20, red
    // 1 to 0 gives 0.5, alpha 1 to 0.5 gives 0.75 and rotation 0 to 360 gives 180.
    entries.insert(entries.end(), {{"startParticleSize", real(10)}, {"finishParticleSize", real(30)},
                                   {"startColorRed", real(1)}, {"finishColorRed", real(0)},
                                   {"startColorAlpha", real(1)}, {"finishColorAlpha", real(0.5)},
                                   {"rotationStart", real(0)}, {"rotationEnd", real(360)}});
    Emitter e;
    e.config = configOf(entries);
    run(e, 60);  // the oldest particle is half-way through its life
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.size, 20, 0.01);
    EXPECT_NEAR(p.color.r, 0.5, 0.001);
    EXPECT_NEAR(p.color.a, 0.75, 0.001);
    EXPECT_NEAR(p.rotation, 180, 0.05);

    // finishParticleSize -1 keeps the start size.
    entries.push_back({"finishParticleSize", real(-1)});
    // Swapping the config does not touch live particles, so the reset that follows is needed;
    // otherwise particles()[0] could be one born with the old sizes.
    e.config = configOf(entries);
    e.reset();
    run(e, 60);
    EXPECT_FLOAT_EQ(e.particles()[0].size, 10);
}

TEST(Emitter, SameRandomSequenceGivesTheSameParticles) {
    Entries entries = basicEntries(200, 1, -1);
    entries.insert(entries.end(), {{"angleVariance", real(180)}, {"speed", real(50)}, {"speedVariance", real(20)},
                                   {"sourcePositionVariancex", real(30)}, {"particleLifespanVariance", real(0.5)}});
    // Seeding gState here makes each run independent of the tests before it. The lambda's deduced
    // return type is a plain vector, so the particles are copied out before the local emitter is
    // destroyed.
    auto simulate = [&](uint32_t seed) {
        gState = seed;
        Emitter e;
        e.config = configOf(entries);
        // 90 frames exceed the shortest lives (1 s less up to 0.5 s), so deaths and their effect
        // on the order are covered too. The origin is not zero, yet the last check holds
        // startPos.x to 30 around zero, so startPos must not include the origin.
        run(e, 90, {10, 20});
        return e.particles();
    };
    std::vector<Particle> a = simulate(7), b = simulate(7), c = simulate(8);
    // The equal sizes must be asserted first because the loop below indexes both vectors with one
    // counter. Comparison is exact, without tolerance, since the same inputs in the same order
    // must give identical floats.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].pos, b[i].pos);
        EXPECT_EQ(a[i].timeToLive, b[i].timeToLive);
    }
    EXPECT_NE(a[0].pos, c[0].pos);
    // Variance spreads them within its bounds.
    for (const Particle& p : a) EXPECT_LE(std::fabs(p.startPos.x), 30.0f);
}

TEST(Emitter, MovingOriginLeavesATrail) {
    Emitter e;
    e.config = configOf(basicEntries(300, 5, -1));  // one a frame
    for (int i = 0; i < 10; ++i) e.update(1.0f / 60, {float(i) * 10, 0}, testRandom);
    ASSERT_EQ(e.liveCount(), 10);
    // With a 5 s life nothing has died, so index i is the particle born on frame i. It must still
    // hold that frame's origin, 0, 10, 20 and so on, not the latest one.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(e.particles()[i].origin.x, float(i) * 10);
}

// --- reading property lists ----------------------------------------------------------

TEST(EmitterConfigTest, ReadsEveryKindOfValue) {
    // Some keys are left out on purpose so that the defaults can be checked, such as the finish
    // size and the red channel. Numbers appear both as integers and as reals, even for
    // whole-number fields like emitterType.
    Entries entries = {
        {"maxParticles", "<integer>250</integer>"}, {"duration", real(1.5)},
        {"particleLifespan", real(0.8)},            {"particleLifespanVariance", real(0.2)},
        {"angle", real(270)},                       {"angleVariance", real(15)},
        {"speed", real(120)},                       {"speedVariance", real(30)},
        {"gravityx", real(5)},                      {"gravityy", real(-400)},
        {"radialAcceleration", real(-10)},          {"tangentialAccelVariance", real(3)},
        {"sourcePositionVariancex", real(40)},      {"sourcePositionVariancey", real(7)},
        {"startParticleSize", real(32)},            {"finishParticleSizeVariance", real(4)},
        {"startColorGreen", real(0.25)},            {"startColorVarianceAlpha", real(0.5)},
        {"finishColorBlue", real(0.75)},            {"rotationEnd", real(90)},
        {"emitterType", real(1)},                   {"maxRadius", real(200)},
        {"minRadiusVariance", real(6)},             {"rotatePerSecondVariance", real(45)},
        {"blendFuncSource", "<integer>1</integer>"}, {"blendFuncDestination", "<integer>1</integer>"},
        {"textureFileName", text("spark.png")},     {"unknownFlag", "<true/>"},
        {"comment", "<array><string>ignored</string></array>"},
    };
    EmitterConfig c;
    std::string error, warning;
    ASSERT_TRUE(loadEmitterConfig(bytesOf(plistText(entries)), c, error, warning)) << error;
    // An empty warning shows that unknown keys, including one holding a nested array, are skipped
    // silently rather than treated as faults.
    EXPECT_EQ(warning, "");
    EXPECT_EQ(c.maxParticles, 250);
    EXPECT_FLOAT_EQ(c.duration, 1.5f);
    EXPECT_FLOAT_EQ(c.lifespan, 0.8f);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.2f);
    EXPECT_FLOAT_EQ(c.angle, 270);
    EXPECT_FLOAT_EQ(c.angleVariance, 15);
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.speedVariance, 30);
    EXPECT_EQ(c.gravity, Vec2(5, -400));
    EXPECT_FLOAT_EQ(c.radialAcceleration, -10);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 3);
    EXPECT_EQ(c.sourcePositionVariance, Vec2(40, 7));
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.finishSize, -1) << "absent: same as the start";
    EXPECT_FLOAT_EQ(c.finishSizeVariance, 4);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.25f);
    EXPECT_FLOAT_EQ(c.startColor.r, 1) << "absent colour channels are full";
    EXPECT_FLOAT_EQ(c.startColorVariance.a, 0.5f);
    EXPECT_FLOAT_EQ(c.finishColor.b, 0.75f);
    EXPECT_FLOAT_EQ(c.rotationEnd, 90);
    EXPECT_EQ(c.emitterType, 1);
    EXPECT_FLOAT_EQ(c.maxRadius, 200);
    EXPECT_FLOAT_EQ(c.minRadiusVariance, 6);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 45);
    EXPECT_EQ(c.blendSource, 1);
    EXPECT_EQ(c.blendDestination, 1);
    EXPECT_EQ(c.textureFileName, "spark.png");
    EXPECT_TRUE(c.textureImageData.empty());
}

TEST(EmitterConfigTest, RefusesWhatIsNotAPropertyList) {
    // These cover empty input, plain text, other markup, a well-formed list whose root is not a
    // dictionary, a document cut off before its closing tags, and the start of a binary property
    // list.
    const char* inputs[] = {
        "",
        "maxParticles = 10",
        "<html><body>not a plist</body></html>",
        "<plist version=\"1.0\"><array><real>1</real></array></plist>",
        "<plist><dict><key>maxParticles</key><real>10</real>",  // cut short
        "bplist00\xd1\x01\x02",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        EmitterConfig c;
        // 77 is a marker: a loader that filled the output before noticing the fault would
        // overwrite it with a default or with the 10 that the cut-short input contains.
        c.maxParticles = 77;
        std::string error, warning;
        EXPECT_FALSE(loadEmitterConfig(bytesOf(input), c, error, warning));
        EXPECT_NE(error, "");
        EXPECT_EQ(c.maxParticles, 77) << "the output is left alone";
    }
}

TEST(EmitterConfigTest, ClampsAbsurdValuesWithAWarning) {
    // The member pointer lets one table check many fields. A finite number out of range moves to
    // the nearest bound, while one that is not finite or not a number falls back to a resting
    // value: 1 for the lifespan, 0 for the speed, -1 for the duration. A finish size of -4 becomes
    // 0, not the special -1 that means "same as the start".
    struct Case {
        const char* key;
        std::string value;
        float EmitterConfig::*field;
        float expected;
    } cases[] = {
        {"particleLifespan", real(-3), &EmitterConfig::lifespan, 0},
        {"particleLifespan", "<real>nan</real>", &EmitterConfig::lifespan, 1},
        {"particleLifespanVariance", real(-1), &EmitterConfig::lifespanVariance, 0},
        {"speed", "<real>NaN</real>", &EmitterConfig::speed, 0},
        {"speed", "<real>inf</real>", &EmitterConfig::speed, 0},
        {"speed", "<real>fast</real>", &EmitterConfig::speed, 0},
        {"angle", real(1e30), &EmitterConfig::angle, 1e6f},
        {"startParticleSize", real(1e9), &EmitterConfig::startSize, kMaxParticleSize},
        {"startParticleSize", real(-4), &EmitterConfig::startSize, 0},
        {"finishParticleSize", real(5000), &EmitterConfig::finishSize, kMaxParticleSize},
        {"finishParticleSize", real(-4), &EmitterConfig::finishSize, 0},
        {"duration", real(-7), &EmitterConfig::duration, -1},
        {"duration", "<real>nan</real>", &EmitterConfig::duration, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.value);
        EmitterConfig config;
        std::string error, warning;
        ASSERT_TRUE(loadEmitterConfig(bytesOf(plistText({{c.key, c.value}})), config, error, warning));
        EXPECT_EQ(config.*(c.field), c.expected);
        // The warning has to name the offending key, so that whoever reads the log can find the
        // entry in the file.
        EXPECT_NE(warning.find(c.key), std::string::npos) << warning;
    }

    // The count is a whole number, so it gets its own table. The twenty-digit value does not fit
    // in 64 bits and must end at the upper limit instead of wrapping round.
    struct CountCase {
        std::string value;
        int expected;
    } counts[] = {{real(1e9), kMaxParticlesPerEffect}, {real(-5), 0}, {"<integer>nan</integer>", 0},
                  {"<integer>99999999999999999999</integer>", kMaxParticlesPerEffect}};
    for (const CountCase& c : counts) {
        SCOPED_TRACE(c.value);
        EmitterConfig config;
        std::string error, warning;
        ASSERT_TRUE(loadEmitterConfig(bytesOf(plistText({{"maxParticles", c.value}})), config, error, warning));
        EXPECT_EQ(config.maxParticles, c.expected);
        EXPECT_NE(warning.find("maxParticles"), std::string::npos);
    }

    // An unknown emitter type falls back to 0, the gravity mode, and the load still succeeds.
    EmitterConfig config;
    std::string error, warning;
    ASSERT_TRUE(loadEmitterConfig(bytesOf(plistText({{"emitterType", real(5)}})), config, error, warning));
    EXPECT_EQ(config.emitterType, 0);
    EXPECT_NE(warning, "");
}

TEST(EmitterConfigTest, AbsurdFilesRunWithinBounds) {
    // A billion particles, every number not a number: the emitter stays
    // within its limit and every particle stays finite.
    Entries entries = {{"maxParticles", real(1e9)}, {"particleLifespan", real(0.001)}};
    // Each of these keys reaches a different part of the particle arithmetic, where a single NaN
    // would spread from frame to frame if the loader let it through.
    for (const char* key : {"angle", "angleVariance", "speed", "speedVariance", "gravityx", "gravityy",
                            "radialAcceleration", "tangentialAcceleration", "startParticleSize",
                            "finishParticleSize", "startColorRed", "rotationStart", "sourcePositionVariancex"})
        entries.push_back({key, "<real>nan</real>"});
    Emitter e;
    e.config = configOf(entries);
    EXPECT_EQ(e.config.maxParticles, kMaxParticlesPerEffect);
    // Lives of up to two seconds at 5000 a second: the limit holds the count.
    e.config.lifespan = 1;
    e.config.lifespanVariance = 1;
    // 150 frames are 2.5 s, longer than the longest possible life of 2 s, so births and deaths are
    // both going on when the count is checked.
    run(e, 150);
    // The lower bound makes the next check meaningful: the effect must really be pressing against
    // the limit, not just staying under it because it emits little.
    EXPECT_GT(e.liveCount(), kMaxParticlesPerEffect * 9 / 10);
    EXPECT_LE(e.liveCount(), kMaxParticlesPerEffect);
    // Capacity is checked as well as count, because a vector left to grow by itself may reserve
    // well past the limit.
    EXPECT_LE(e.particles().capacity(), static_cast<size_t>(kMaxParticlesPerEffect));
    for (const Particle& p : e.particles()) {
        ASSERT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.y));
        ASSERT_TRUE(std::isfinite(p.size) && std::isfinite(p.color.r) && std::isfinite(p.rotation));
    }

    // Huge but finite numbers are clamped and cannot overflow either.
    Entries huge = basicEntries(100, 1, -1);
    // 3e38 is just below the largest float, so it reads as finite, but nearly any addition or
    // multiplication with it would overflow to infinity unless it is clamped first.
    for (const char* key : {"speed", "gravityx", "radialAcceleration", "tangentialAcceleration"})
        huge.push_back({key, real(3e38)});
    e.config = configOf(huge);
    e.reset();
    // 50 frames stay within the 1 s life, so the first particles born have gathered the largest
    // speeds and are still there to be checked.
    run(e, 50);
    ASSERT_GT(e.liveCount(), 0);
    for (const Particle& p : e.particles()) ASSERT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.y));

    // Growing to the largest size over exactly five frames: on the fifth the
    // steps add up to a rounding error past it, and the size stays in range.
    Entries growing = basicEntries(60, 5.0 / 60.0, -1);
    // Here the entries are edited in place. A five-frame life means each frame adds a fifth of
    // kMaxParticleSize, and the sum of five rounded steps can land slightly above the whole.
    for (auto& [key, value] : growing) {
        if (key == "startParticleSize") value = real(0);
        if (key == "finishParticleSize") value = real(kMaxParticleSize);
    }
    e.config = configOf(growing);
    e.reset();
    // Running one frame at a time catches an overshoot that would be gone a frame later when the
    // particle dies; 12 frames cover more than two full lives.
    for (int frame = 0; frame < 12; ++frame) {
        run(e, 1);
        for (const Particle& p : e.particles()) ASSERT_LE(p.size, kMaxParticleSize) << "frame " << frame;
    }
}

TEST(EmitterConfigTest, EmbeddedPictureInEveryWrapping) {
    // The same picture is wrapped in three ways, and the loader must give back the identical PNG
    // bytes each time, having worked out the wrapping from the data alone.
    const Bytes png = makePng(3, 2);
    struct Case {
        const char* name;
        Bytes wrapped;
    } cases[] = {{"gzip", gzipOf(png)}, {"zlib", zlibOf(png)}, {"plain", png}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmitterConfig config;
        std::string error, warning;
        std::string plist = plistText({{"textureImageData", text(base64(c.wrapped))}});
        ASSERT_TRUE(loadEmitterConfig(bytesOf(plist), config, error, warning));
        EXPECT_EQ(warning, "");
        EXPECT_EQ(config.textureImageData, png);
    }
}

TEST(EmitterConfigTest, DamagedOrOversizedPicturesAreDropped) {
    const Bytes png = makePng(4, 4);
    Bytes truncated = gzipOf(png);
    truncated.resize(truncated.size() / 2);
    Bytes corrupt = gzipOf(png);
    // Damage starts at byte 12, past the fixed ten-byte gzip header, so the data is still
    // recognised as gzip and fails only while it is being inflated or checked.
    for (size_t i = 12; i < corrupt.size(); i += 3) corrupt[i] ^= 0x5a;
    // 40u << 20 is 41,943,040 bytes; 15 + 16 is zlib's window setting for a gzip wrapper. Data
    // like this is small in the file, so only a limit on the inflated size can stop it.
    struct Case {
        const char* name;
        std::string data;
    } cases[] = {
        {"40 MiB once inflated", base64(deflateStream(40u << 20, 0, 15 + 16))},
        {"truncated", base64(truncated)},
        {"corrupt", base64(corrupt)},
        {"not base64", "@@@@!!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmitterConfig config;
        std::string error, warning;
        std::string plist = plistText({{"maxParticles", real(10)}, {"textureImageData", text(c.data)}});
        // A bad picture is a warning, not an error: the load returns true, the picture is left
        // empty and the other keys are kept.
        ASSERT_TRUE(loadEmitterConfig(bytesOf(plist), config, error, warning));
        EXPECT_TRUE(config.textureImageData.empty());
        EXPECT_NE(warning.find("textureImageData"), std::string::npos);
        EXPECT_EQ(config.maxParticles, 10) << "the rest of the effect still loads";
    }
}

TEST(EmitterConfigTest, InflateHonoursItsLimitExactly) {
    Bytes data(1000);
    // The product is cut to a byte, so the pattern wraps: index 37 gives 259, stored as 3.
    // Changing data shows up bytes that are lost, repeated or out of order.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    Bytes out;
    // The limit is inclusive: 1000 bytes fit a limit of 1000. At 999 the call fails and also
    // empties the output, so a caller cannot mistake a partial result for a whole one.
    EXPECT_TRUE(inflateBytes(gzipOf(data), out, 1000));
    EXPECT_EQ(out, data);
    EXPECT_FALSE(inflateBytes(gzipOf(data), out, 999));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(inflateBytes({}, out, 1000));

    Bytes decoded;
    // "aGFs" decodes to "hal" and "ZGk=" to "di"; the newline between them is skipped, as property
    // lists usually break long base64 over several lines. Other foreign characters, and padding
    // followed by more data, make the call fail.
    EXPECT_TRUE(decodeBase64("aGFs\nZGk=", decoded));
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "haldi");
    EXPECT_FALSE(decodeBase64("aGFs*ZGk=", decoded));
    EXPECT_FALSE(decodeBase64("aG==Fs", decoded));
}

// --- the effect node ------------------------------------------------------------------

namespace {

// The helpers rely on the corner order: 0 and 3 must be diagonally opposite for centre(), and 0
// and 1 must share an edge for width(). The texture is a borrowed pointer, valid only while its
// owner keeps the texture.
struct Quad {
    Vec2 corners[4];
    Color4B colour;
    BlendMode blend;
    const Texture* texture;
    Vec2 centre() const { return (corners[0] + corners[3]) * 0.5f; }
    float width() const { return corners[0].distance(corners[1]); }
};

// Stands in for a real renderer by storing each quad instead of drawing it, so tests can look at
// positions, colours and blending without a graphics device.
class RecordingRenderer : public Renderer {
public:
    void clear(Color4B) override {}
    void drawQuad(const Texture* texture, const Vec2 corners[4], const float[4], Color4B colour,
                  BlendMode blend) override {
        // The corners are copied one by one because the parameter is only a pointer to the
        // caller's array, which may be reused after the call.
        Quad q{{corners[0], corners[1], corners[2], corners[3]}, colour, blend, texture};
        quads.push_back(q);
        ++quads_;
    }
    void flush() override {}
    std::vector<Quad> quads;
};

// Gives each test its own folder and an empty texture cache. Textures are cached by a key built
// from the file path, so leftovers from another test could hide a failed load.
class ParticleNodeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test name together keep test processes that run at the same time
        // from writing into each other's files.
        dir = testing::TempDir() + "particles_" + std::to_string(getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::create_directories(dir);
        TextureCache::instance().clear();
    }
    void TearDown() override {
        TextureCache::instance().clear();
        std::error_code ec;
        // The overload taking an error_code does not throw, so a folder that cannot be removed
        // does not fail the test.
        std::filesystem::remove_all(dir, ec);
        EngineTest::TearDown();
    }
    // Names may contain a subfolder such as "fx/spark.png". SetUp creates only the base folder, so
    // this relies on WriteFile creating the folders in between.
    std::string write(const std::string& name, const Bytes& bytes) {
        std::string path = dir + name;
        EXPECT_TRUE(WriteFile(path, bytes)) << path;
        return path;
    }
    std::string writePlist(const std::string& name, const Entries& entries) {
        return write(name, bytesOf(plistText(entries)));
    }
    // An effect whose picture is embedded, gzip and base64.
    Entries embeddedEntries(double maxParticles, double lifespan, double duration) {
        Entries e = basicEntries(maxParticles, lifespan, duration);
        e.push_back({"textureImageData", text(base64(gzipOf(makePng(2, 2))))});
        return e;
    }
    // A fresh recorder is used for each call, so the result holds exactly one drawing pass. No
    // time passes here: particles move only through frames().
    std::vector<Quad> drawn(Node* root) {
        RecordingRenderer r;
        drawTree(root, r);
        return r.quads;
    }
    std::string dir;
};

}  // namespace

TEST_F(ParticleNodeTest, MissingFileIsReportedOnceAndEmitsNothing) {
    std::string missing = dir + "nowhere/Gone.plist";
    ParticleSystem* a = ParticleSystem::create(missing);
    ParticleSystem* b = ParticleSystem::create(missing);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both calls return a usable node, yet the missing path is logged a single time, which keeps
    // an effect created over and over from flooding the log.
    EXPECT_EQ(logCount("missing " + missing), 1);
    EXPECT_FALSE(a->loaded());

    // Every operation stays valid and nothing ever appears.
    layer->addChild(a);
    a->setTotalParticles(150);
    a->setDuration(-1);
    a->setSpeed(0.5f);
    a->setPosVar({100, 100});
    a->setScale(0.3f);
    a->resetSystem();
    frames(60);
    EXPECT_EQ(a->getParticleCount(), 0);
    EXPECT_EQ(a->getTotalParticles(), 150);
    EXPECT_TRUE(drawn(scene).empty());
    // With duration -1 the effect counts as active even though it emits nothing, so it must be
    // stopped before automatic removal can apply; the removal then happens on the next frame.
    a->stopSystem();
    a->setAutoRemoveOnFinish(true);
    frames(1);
    EXPECT_TRUE(layer->getChildren().empty()) << "a stopped empty effect removes itself like any other";
}

TEST_F(ParticleNodeTest, UnreadableFileIsLoggedAndEmitsNothing) {
    std::string path = write("Broken.plist", bytesOf("<html>not a particle file</html>"));
    ParticleSystem* p = ParticleSystem::create(path);
    EXPECT_FALSE(p->loaded());
    EXPECT_TRUE(logHas("log particles " + path));
    layer->addChild(p);
    // Raising the total must not bring an effect to life whose file could not be read.
    p->setTotalParticles(100);
    frames(30);
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticleNodeTest, EmbeddedPictureIsDecodedAndDrawn) {
    // The named file does not exist beside the plist: the embedded picture is used.
    Entries entries = embeddedEntries(60, 2, -1);
    entries.push_back({"textureFileName", text("absent.png")});
    std::string path = writePlist("Embedded.plist", entries);
    ParticleSystem* p = ParticleSystem::create(path);
    ASSERT_TRUE(p->loaded());
    // create() has already cached the picture under this key. The bytes passed here are empty, so
    // a texture can come back only from the cache, and its width of 2 matches the embedded
    // picture.
    const Texture* texture = TextureCache::instance().fromMemory(path + "#embedded", {});
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_FALSE(logHas("missing")) << "the embedded picture stands in without a report";

    layer->addChild(p);
    p->setPosition(200, 300);
    frames(30);
    // 60 / 2 is 30 particles a second, so 30 frames give 15, each drawn as one quad.
    EXPECT_EQ(p->getParticleCount(), 15);
    std::vector<Quad> quads = drawn(scene);
    ASSERT_EQ(quads.size(), 15u);
    for (const Quad& q : quads) {
        EXPECT_EQ(q.texture, texture);
        EXPECT_EQ(q.blend, BlendMode::Alpha);
        EXPECT_NEAR(q.width(), 8, 1e-3);
        EXPECT_NEAR(q.centre().x, 200, 1e-3);
        EXPECT_NEAR(q.centre().y, 300, 1e-3);
    }
    // The node reports no size of its own however far its particles spread.
    EXPECT_EQ(p->getContentSize(), Size(0, 0));
}

TEST_F(ParticleNodeTest, PictureFileBesideThePlistWins) {
    // The file is 5 × 5 and the embedded picture 2 × 2, so the texture's width tells which one was
    // used.
    write("fx/spark.png", makePng(5, 5));
    Entries entries = embeddedEntries(60, 2, -1);
    entries.push_back({"textureFileName", text("spark.png")});
    entries.push_back({"blendFuncDestination", "<integer>1</integer>"});
    std::string path = writePlist("fx/Spark.plist", entries);
    ParticleSystem* p = ParticleSystem::create(path);
    layer->addChild(p);
    frames(10);
    std::vector<Quad> quads = drawn(scene);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].texture->width(), 5);
    EXPECT_EQ(quads[0].texture->key(), dir + "fx/spark.png");
    EXPECT_EQ(quads[0].blend, BlendMode::Additive);
}

TEST_F(ParticleNodeTest, OversizedPicturesAndCountsAreRefusedWithALogLine) {
    // A small file whose picture claims 100000 × 100000 pixels.
    Entries entries = basicEntries(1e9, 2, -1);
    entries.push_back({"textureImageData", text(base64(gzipOf(makePng(100000, 100000, 1, 1))))});
    std::string path = writePlist("Huge.plist", entries);
    ParticleSystem* p = ParticleSystem::create(path);
    EXPECT_TRUE(logHas("log particles " + path + ": maxParticles"));
    // 100000 × 100000 is ten billion pixels, about 40 GB at four bytes each, so the picture has to
    // be turned down from its stated size before memory is reserved for it.
    EXPECT_TRUE(logHas("refused"));
    EXPECT_EQ(p->getTotalParticles(), kMaxParticlesPerEffect);
    layer->addChild(p);
    frames(5);
    EXPECT_GT(p->getParticleCount(), 0) << "the effect runs, without a picture";
    // Emission and drawing are separate: particles are counted as usual, but without a texture no
    // quads are issued.
    EXPECT_TRUE(drawn(scene).empty());

    // Loading has already logged a line with the same start, so the captured log is emptied to
    // make sure the later check sees only what setTotalParticles writes.
    eventLog().clearCaptured();
    p->setTotalParticles(1000000000);
    EXPECT_EQ(p->getTotalParticles(), kMaxParticlesPerEffect);
    EXPECT_TRUE(logHas("log particles"));
}

TEST_F(ParticleNodeTest, AutoRemovalOnceStoppedAndEmpty) {
    // 20 / 0.5 is 40 a second, so 0.25 s yields about 10 particles. Emission ends near frame 15
    // and the last particle dies near frame 45, which places the checks at frames 20 and 50
    // clearly before and after the end.
    std::string path = writePlist("Burst.plist", embeddedEntries(20, 0.5, 0.25));
    ParticleSystem* kept = ParticleSystem::create(path);
    ParticleSystem* removed = ParticleSystem::create(path);
    removed->setAutoRemoveOnFinish(true);
    layer->addChild(kept);
    layer->addChild(removed);

    frames(20);  // emission over, particles alive
    EXPECT_FALSE(removed->isActive());
    EXPECT_GT(removed->getParticleCount(), 0);
    EXPECT_EQ(layer->getChildren().size(), 2u);

    frames(30);  // every particle gone
    // The removed node may be destroyed by now, since the layer was what held it, so only the kept
    // one is used from here on.
    ASSERT_EQ(layer->getChildren().size(), 1u);
    EXPECT_EQ(layer->getChildren()[0], kept);
    EXPECT_EQ(kept->getParticleCount(), 0);
    EXPECT_FALSE(kept->isActive());

    // The kept one can be restarted.
    kept->resetSystem();
    // Six frames at 40 a second are enough for about 4 particles.
    frames(6);
    EXPECT_GT(kept->getParticleCount(), 0);
}

TEST_F(ParticleNodeTest, TicksOnlyWhileTheSceneRuns) {
    std::string path = writePlist("Steady.plist", embeddedEntries(60, 2, -1));
    ParticleSystem* p = ParticleSystem::create(path);
    // Held in a tree that is not on stage: no ticks.
    Layer* offstage = Layer::create();
    // The layer has no parent to hold it, so the guard's reference keeps it alive while frames
    // run.
    RefGuard keepOffstage(offstage);
    offstage->addChild(p);
    frames(10);
    EXPECT_EQ(p->getParticleCount(), 0);
    {
        // Removing the node from its parent drops the parent's reference; the guard keeps it alive
        // until the new layer has taken its own, after which the block ends.
        RefGuard keep(p);
        p->removeFromParent();
        layer->addChild(p);
    }
    frames(30);
    // Exactly 15 for 30 frames at 30 a second: the 10 frames spent off stage are not made up for
    // later.
    EXPECT_EQ(p->getParticleCount(), 15);
    director().pause();
    frames(30);
    EXPECT_EQ(p->getParticleCount(), 15);
    director().resume();
    // Two frames bring exactly one more particle. If the paused half second were caught up on, the
    // count would jump by about 15.
    frames(2);
    EXPECT_EQ(p->getParticleCount(), 16);
}

TEST_F(ParticleNodeTest, ParticlesStayWhereTheyWereBornAsTheNodeMoves) {
    std::string path = writePlist("Trail.plist", embeddedEntries(150, 5, -1));  // one every other frame
    ParticleSystem* p = ParticleSystem::create(path);
    layer->addChild(p);
    for (int i = 0; i < 4; ++i) {
        p->setPosition(100 + 50 * i, 100);
        frames(2);  // one particle each time
    }
    std::vector<float> xs;
    for (const Quad& q : drawn(scene)) xs.push_back(q.centre().x);
    // The order of drawing is not part of what is tested, so the positions are sorted before being
    // compared with 100, 150, 200 and 250.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(xs[i], 100 + 50 * i, 1e-3);
}

TEST_F(ParticleNodeTest, TheNodesScaleAndRotationShapeTheEmission) {
    // Particles fly up at 60 points a second from a node at (500, 400).
    Entries entries = embeddedEntries(300, 5, -1);  // one a frame
    entries.push_back({"speed", real(60)});
    entries.push_back({"startParticleSize", real(20)});
    entries.push_back({"finishParticleSize", real(20)});
    std::string path = writePlist("Up.plist", entries);
    struct Case {
        const char* name;
        // In one second a particle travels 60 points: up to y 460 plain, down to 340 when
        // mirrored, 30 points and half the width at half size, and right to x 560 when turned
        // clockwise. The layer case scales about (512, 384), so x becomes 2 × 500 - 512 = 488 and
        // y 2 × 460 - 384 = 536.
        float scaleX, scaleY, rotation, layerScale;
        Vec2 oldest;  // where the first particle is after one second
        float width;
    } cases[] = {
        {"plain", 1, 1, 0, 1, {500, 460}, 20},
        {"mirrored upside down", 1, -1, 0, 1, {500, 340}, 20},
        {"half size", 0.5f, 0.5f, 0, 1, {500, 430}, 10},
        {"turned a quarter clockwise", 1, 1, 90, 1, {560, 400}, 20},
        {"inside a scaled layer", 1, 1, 0, 2, {1000 - 512, 920 - 384}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* holder = Layer::create();
        holder->setScale(c.layerScale);
        layer->addChild(holder);
        ParticleSystem* p = ParticleSystem::create(path);
        p->setPosition(500, 400);
        p->setScale(c.scaleX, c.scaleY);
        p->setRotation(c.rotation);
        holder->addChild(p);
        frames(60);
        ASSERT_EQ(p->getParticleCount(), 60);
        // Only this case's subtree is drawn, so each of the 60 quads belongs to the one effect
        // under test.
        std::vector<Quad> quads = drawn(holder);
        ASSERT_EQ(quads.size(), 60u);
        // The oldest has travelled furthest from the emitter.
        Vec2 emitter = holder->convertToWorldSpace({500, 400});
        const Quad* oldest = &quads[0];
        for (const Quad& q : quads)
            if (q.centre().distance(emitter) > oldest->centre().distance(emitter)) oldest = &q;
        Vec2 expected = c.oldest;
        // For the scaled layer the expected point comes from the node's own conversion instead of
        // the table, so the drawing is compared with the same transform that other code uses.
        if (c.layerScale != 1) expected = holder->convertToWorldSpace({500, 460});
        EXPECT_NEAR(oldest->centre().x, expected.x, 0.05);
        EXPECT_NEAR(oldest->centre().y, expected.y, 0.05);
        EXPECT_NEAR(oldest->width(), c.width, 1e-3);
        // Taking the holder out ends this case's effect, so it does not go on ticking during the
        // following ones.
        holder->removeFromParent();
    }
}

TEST_F(ParticleNodeTest, ColoursFollowParticleNodeOpacityAndTint) {
    Entries entries = embeddedEntries(300, 5, -1);
    // Start and finish colours are the same, so the colour does not depend on a particle's age and
    // any quad can be checked.
    entries.insert(entries.end(), {{"startColorRed", real(1)}, {"startColorGreen", real(0.5)},
                                   {"startColorBlue", real(0)}, {"startColorAlpha", real(1)},
                                   {"finishColorRed", real(1)}, {"finishColorGreen", real(0.5)},
                                   {"finishColorBlue", real(0)}, {"finishColorAlpha", real(1)}});
    std::string path = writePlist("Tint.plist", entries);
    ParticleSystem* p = ParticleSystem::create(path);
    layer->addChild(p);
    frames(4);
    std::vector<Quad> quads = drawn(scene);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].colour.r, 255);
    // 0.5 × 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(quads[0].colour.g, 128);
    EXPECT_EQ(quads[0].colour.b, 0);
    EXPECT_EQ(quads[0].colour.a, 255);

    p->setOpacity(51);
    p->setColor({0, 255, 255});
    // Drawn again without a frame in between, so opacity and tint must be applied while drawing,
    // to particles already alive. Red is multiplied by 0, green by 1, and an opacity of 51 out of
    // 255 turns full alpha into 51.
    quads = drawn(scene);
    EXPECT_EQ(quads[0].colour.r, 0);
    EXPECT_EQ(quads[0].colour.g, 128);
    EXPECT_EQ(quads[0].colour.a, 51);

    // Set after loading: white with full variance gives varied colours.
    p->setStartColor({1, 1, 1, 1});
    p->setStartColorVar({1, 1, 1, 1});
    p->setEndColor({1, 1, 1, 1});
    p->setEndColorVar({1, 1, 1, 1});
    // Opacity and tint must be put back first: with the red tint still at 0 every quad would have
    // red 0, and the count of distinct values below would stay 0.
    p->setOpacity(255);
    p->setColor({255, 255, 255});
    // Clears the particles born with the old fixed colours, so the quads checked afterwards all
    // come from the new settings.
    p->resetSystem();
    frames(40);
    quads = drawn(scene);
    ASSERT_GT(quads.size(), 10u);
    int distinct = 0;
    // Each comparison adds 0 or 1, so this counts the quads whose red differs from the first
    // one's; a single one is enough to show that the variance is used.
    for (const Quad& q : quads) distinct += q.colour.r != quads[0].colour.r;
    EXPECT_GT(distinct, 0);
}
