// Shared helpers: image nodes, the black band, tap feedback, sounds and the
// completion particle bursts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "app/game_state.h"
#include "app/helpers.h"
#include "engine/app/director.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/node.h"
#include "screens/loading_screen.h"
#include "support/headless_game.h"

using engine::director;
using engine::Vec2;
using testsupport::HeadlessGameTest;

namespace {

// The two scales differ in size and sign, so swapped axes, a single shared scale or a lost
// mirroring would show up.
TEST_F(HeadlessGameTest, CreateSpriteBuildsPlacesAndScalesAChild) {
    game.launch();
    engine::Node* parent = game.layer();
    engine::Sprite* sprite = createSprite(parent, "MS_Title.png", {120, 340}, 7, 0.5f, -1.25f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), parent);
    EXPECT_EQ(sprite->getFile(), "MS_Title.png");
    EXPECT_EQ(sprite->getPosition(), (Vec2{120, 340}));
    EXPECT_EQ(sprite->getLocalZOrder(), 7);
    EXPECT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_EQ(sprite->getScaleY(), -1.25f);
}

struct BandCase {
    int width, height;
    bool tallScreenFlag;
    Vec2 position;
    // `position` is in the layer's points and this is on screen, so they differ once the layer is
    // fitted. The fitted portrait layer has scale 0.8 and starts at y 0.4: 1154 × 0.8 + 0.4 =
    // 923.6. Without the fit, 924 stays 924.
    float coveredFromY;  // on screen, everything above this is behind the band
};

class BlackBandTest : public HeadlessGameTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BlackBandTest, BandCoversTheTopStripAboveEverything) {
    const BandCase& c = GetParam();
    game.launch(c.width, c.height);
    // Must come after launch, which leaves its own value in the flag, and before the two helpers
    // below, whose results depend on it.
    isIphone5 = c.tallScreenFlag;
    // A fresh layer keeps the band as its sole child, so front() is sure to be the band.
    engine::Layer* screen = engine::Layer::create();
    game.scene()->addChild(screen);
    ApplyScreenFit(screen);
    AddBlackPartAtBottom(screen);

    ASSERT_EQ(screen->getChildren().size(), 1u);
    engine::Node* band = screen->getChildren().front();
    const engine::Size design = director().getDesignSize();
    EXPECT_EQ(band->kind(), engine::NodeKind::Color);
    EXPECT_EQ(band->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(band->getOpacity(), 255);
    EXPECT_EQ(band->getContentSize(), design);
    EXPECT_FALSE(band->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(band->getGlobalZOrder(), 10000.0f);
    // Anchored at its bottom centre, so the position's y is the band's lower edge and the doubled
    // size grows upwards and to both sides.
    EXPECT_EQ(band->getAnchorPoint(), (Vec2{0.5f, 0.0f}));
    EXPECT_EQ(band->getPosition(), c.position);
    EXPECT_EQ(band->getScaleX(), 2.0f);
    EXPECT_EQ(band->getScaleY(), 2.0f);
    EXPECT_EQ(band->getLocalZOrder(), 0);

    // On screen the band spans the full width from its lower edge to the top.
    const engine::Size size = band->getContentSize();
    // Goes through the scales of the band and the layer. In landscape the fitted width is 1024 × 2
    // × 0.8 = 1638.4 about x 512, from -307.2 to 1331.2. Without the doubling it would be 819.2
    // and leave a gap at both sides.
    const Vec2 lowerLeft = band->convertToWorldSpace({0, 0});
    const Vec2 upperRight = band->convertToWorldSpace({size.width, size.height});
    EXPECT_LE(lowerLeft.x, 0.0f);
    EXPECT_GE(upperRight.x, design.width);
    EXPECT_NEAR(lowerLeft.y, c.coveredFromY, 1e-3);
    EXPECT_GE(upperRight.y, design.height);

    // Drawn after every node of lower global z, wherever it sits.
    engine::Sprite* late = createSprite(game.scene(), "MS_Title.png", {512, 700}, 50, 1, 1);
    const auto order = engine::drawOrder(game.scene(), false);
    EXPECT_EQ(order.back(), band);
    (void)late;
}

INSTANTIATE_TEST_SUITE_P(Orientations, BlackBandTest,
                         ::testing::Values(BandCase{1024, 768, true, {512, 668}, 668.0f},
                                           BandCase{768, 1024, true, {384, 1154}, 923.6f},
                                           // Without the screen fit the portrait band sits lower in the layer.
                                           BandCase{768, 1024, false, {384, 924}, 924.0f}));

TEST_F(HeadlessGameTest, ScreenFitOnlyWithTheTallScreenFlag) {
    game.launch();
    isIphone5 = false;
    engine::Layer* untouched = engine::Layer::create();
    // With the flag off the call must change neither scale nor position, so a new layer keeps its
    // defaults.
    ApplyScreenFit(untouched);
    EXPECT_EQ(untouched->getScaleX(), 1.0f);
    EXPECT_EQ(untouched->getScaleY(), 1.0f);
    EXPECT_EQ(untouched->getPosition(), (Vec2{0, 0}));
    EXPECT_TRUE(IsLandscape());
    // The first argument is the landscape value; the default launch is landscape.
    EXPECT_EQ(ByOrientation(1, 2), 1);
    game.stepFrames(1);
}

TEST_F(HeadlessGameTest, TapEffectPulsesFromTheMomentaryScale) {
    game.launch();
    engine::Sprite* node = createSprite(game.layer(), "MS_Play.png", {300, 300}, 1, 0.8f, 0.8f);
    // Worked out as the helper must do it, adding in double and narrowing afterwards, because the
    // checks below compare floats for exact equality.
    const float pulsed = static_cast<float>(static_cast<double>(0.8f) + 0.1);

    TapEffect(node);
    // The pulse takes 0.2 s up and 0.2 s back, so this step ends at its peak and the next one at
    // the starting scale with no action left running.
    game.stepSeconds(0.2);
    EXPECT_EQ(node->getScale(), pulsed);
    EXPECT_EQ(node->getScaleY(), pulsed);
    game.stepSeconds(0.2);
    EXPECT_EQ(node->getScale(), 0.8f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    // The sum is formed in double precision: for 0.14 that differs from a
    // single-precision sum in the last bit.
    node->setScale(0.14f);
    TapEffect(node);
    game.stepSeconds(0.2);
    EXPECT_EQ(node->getScale(), static_cast<float>(static_cast<double>(0.14f) + 0.1));
    EXPECT_NE(node->getScale(), 0.14f + 0.1f);
    game.stepSeconds(0.2);
    EXPECT_EQ(node->getScale(), 0.14f);
    node->setScale(0.8f);

    // A tap during a pulse takes the momentary scale as its base.
    TapEffect(node);
    // Stops halfway through the rise, where the scale lies between 0.8 and 0.9. The second tap
    // takes that value as its base, so the node comes to rest there and not at 0.8.
    game.stepSeconds(0.1);
    const float momentary = node->getScale();
    EXPECT_GT(momentary, 0.8f);
    TapEffect(node);
    game.stepSeconds(1.0);
    EXPECT_FLOAT_EQ(node->getScale(), momentary);
}

TEST_F(HeadlessGameTest, TapSoundsPlayOnceAtFullGain) {
    game.launch();
    Music = 0;  // the switch is not consulted
    // Drops the sounds logged during launch, so the three below are the complete list.
    game.clearLog();
    TapItem();
    TapButton();
    playSound("GV1_Bell.mp3");
    std::vector<std::string> sounds;
    for (const auto& line : game.linesStartingWith("sound")) sounds.push_back(line.event);
    ASSERT_EQ(sounds.size(), 3u);
    // The number after the file name must be positive and without leading zeros, so a sound logged
    // with id 0 would fail.
    EXPECT_TRUE(std::regex_match(sounds[0], std::regex("sound TapItem\\.mp3 [1-9][0-9]*")));
    EXPECT_TRUE(std::regex_match(sounds[1], std::regex("sound TapButton\\.mp3 [1-9][0-9]*")));
    EXPECT_TRUE(std::regex_match(sounds[2], std::regex("sound GV1_Bell\\.mp3 [1-9][0-9]*")));
}

TEST_F(HeadlessGameTest, PlaySfxStopsThePreviousEffect) {
    const std::string assets = testsupport::MakeTempDirectory("joyful-sounds-");
    // Files of a known length of 2 s make the timing certain: three frames later the effect is
    // still running, and 3 s later it has ended.
    ASSERT_TRUE(testsupport::WriteSilentSound(assets + "HMK_Stir.mp3", 2.0));
    ASSERT_TRUE(testsupport::WriteSilentSound(assets + "HMK_Pour.mp3", 2.0));
    game.setAssetsDirectory(assets);
    game.launch();
    EXPECT_EQ(SFX, 0u);

    playSFX("HMK_Stir.mp3");
    const unsigned int first = SFX;
    EXPECT_NE(first, 0u);
    game.stepFrames(3);
    EXPECT_TRUE(director().audio().isEffectPlaying(first));

    playSFX("HMK_Pour.mp3");
    const unsigned int second = SFX;
    EXPECT_NE(second, first);
    // Starting the second effect must have stopped the first, long before its 2 s were over.
    EXPECT_FALSE(director().audio().isEffectPlaying(first));
    EXPECT_TRUE(director().audio().isEffectPlaying(second));
    EXPECT_TRUE(game.hasLine("sound-stop " + std::to_string(first)));

    // SFX keeps the id after the effect has ended; stopping it then is harmless.
    game.stepSeconds(3);
    EXPECT_FALSE(director().audio().isEffectPlaying(second));
    EXPECT_EQ(SFX, second);
    playSFX("HMK_Stir.mp3");
    EXPECT_TRUE(director().audio().isEffectPlaying(SFX));
    std::filesystem::remove_all(assets);
}

struct PhaseCase {
    int width, height;
    // Half the design width, and 120 points above its top edge: 768 + 120 = 888 in landscape and
    // 1024 + 120 = 1144 in portrait.
    Vec2 expected;
};

class PhaseBurstTest : public HeadlessGameTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseBurstTest, PhaseBurstFiresFromTheTopCentreWhateverThePosition) {
    const PhaseCase& c = GetParam();
    // A screen that stays up for good, so the parent outlives the wait below.
    game.launchInto([] { return LoadingScreen::createScene(15, false); }, c.width, c.height);
    engine::Node* parent = game.layer();
    // Positions on and off the screen must all end at the same place, as the phase burst
    // disregards the one it is given.
    for (Vec2 asked : {Vec2{100, 100}, Vec2{900, 20}, Vec2{-5, 3000}}) {
        SCOPED_TRACE(asked.x);
        game.clearLog();
        // The screen's layer has children of its own and keeps the earlier bursts, so growth by
        // one is checked, not a fixed count.
        const size_t before = parent->getChildren().size();
        setParticle(parent, asked, true);
        ASSERT_EQ(parent->getChildren().size(), before + 1);
        engine::Node* burst = parent->getChildren().back();
        EXPECT_EQ(burst->kind(), engine::NodeKind::Particles);
        EXPECT_EQ(burst->getLocalZOrder(), 1000);
        EXPECT_EQ(burst->getPosition(), c.expected);
        // A negative y scale turns the burst upside down; the tool burst below keeps 1.
        EXPECT_EQ(burst->getScaleY(), -1.0f);
        EXPECT_EQ(burst->getScaleX(), 1.0f);
        // The blank after "sound" keeps out the "sound-stop" lines.
        const auto sounds = game.linesStartingWith("sound ");
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].event.rfind("sound ViewDone.mp3 ", 0), 0u);
    }
    // The bursts stay in the parent after their emission.
    const size_t count = parent->getChildren().size();
    // Finished bursts are not removed by themselves, so whoever owns the parent has to clear them
    // if they are not to pile up.
    game.stepSeconds(8);
    EXPECT_EQ(parent->getChildren().size(), count);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PhaseBurstTest,
                         ::testing::Values(PhaseCase{1024, 768, {512, 888}}, PhaseCase{768, 1024, {384, 1144}}));

TEST_F(HeadlessGameTest, ToolBurstSitsAtThePositionWithAnEvenSparkle) {
    game.launch();
    engine::Layer* parent = engine::Layer::create();
    game.scene()->addChild(parent);

    setParticle(parent, {321, 123}, false);
    ASSERT_EQ(parent->getChildren().size(), 1u);
    engine::Node* burst = parent->getChildren().front();
    EXPECT_EQ(burst->kind(), engine::NodeKind::Particles);
    // Unlike the phase burst, this one takes the position as given.
    EXPECT_EQ(burst->getPosition(), (Vec2{321, 123}));
    EXPECT_EQ(burst->getLocalZOrder(), 1000);
    EXPECT_EQ(burst->getScaleY(), 1.0f);

    // Removes the sound of the burst above, so that exactly the 1500 draws are counted.
    game.clearLog();
    constexpr int kDraws = 1500;
    for (int i = 0; i < kDraws; ++i) {
        setParticle(parent, {10, 10}, false);
        // Empties the layer after every 100 bursts, because they would otherwise stay and add up
        // to 1500.
        if (i % 100 == 99) parent->removeAllChildren();
    }
    std::map<std::string, int> counts;
    const std::regex sparkle("sound (\\S+) [0-9]+");
    for (const auto& line : game.linesStartingWith("sound ")) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line.event, m, sparkle)) << line.event;
        ++counts[m[1]];
    }
    // Exactly three names may occur; a fourth sound would fail here even if the other counts were
    // within range.
    ASSERT_EQ(counts.size(), 3u) << ::testing::PrintToString(counts);
    // The deviation is √(1500 × 1/3 × 2/3) ≈ 18.3, so counts from 410 to 590 pass. This tolerates
    // chance but catches a choice that clearly favours one sound.
    for (const char* name : {"Sparkle_2.mp3", "Sparkle_3.mp3", "Sparkle_4.mp3"}) {
        // 500 expected each; 5 standard deviations is about 90.
        EXPECT_NEAR(counts[name], kDraws / 3, 90) << name;
    }
}

}  // namespace
