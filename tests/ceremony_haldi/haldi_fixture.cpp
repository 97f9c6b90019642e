/*
 * Supplies picture sizes, silent sounds and touch gestures for tests of the paste-making and
 * application scenes. SetUp must finish before a scene is opened, since it registers the pictures
 * and points the game at a temporary sounds directory; TearDown clears both. The drags alternate
 * one frame with one move, so the scene updates along the way. The bowl drags return the game time
 * at which the scene reacted, or -1, and leave the touch down, so the caller has to lift it.
 */
#include "haldi_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/app/director.h"
#include "engine/core/files.h"
#include "engine/input/input.h"
#include "support/solid_pictures.h"

using engine::director;
using engine::Vec2;

namespace halditest {

namespace {

// Built once, on first use, and then shared by SetUp and PictureSize, so the size a test asks for
// is the size that was registered.
const std::map<std::string, Size>& Pictures() {
    static const std::map<std::string, Size> pictures = [] {
        std::map<std::string, Size> list = {
            {"setting_Menu.png", {90, 90}},
            {"video ads.png", {90, 90}},
            {"Setting_Camera.png", {90, 90}},
            {"setting_next.png", {90, 90}},
            {"H_bg.png", {1024, 1024}},
            {"Panel.png", {1024, 300}},
            // paste making
            {"HMK_PanelJarBack.png", {190, 140}},
            {"HMK_PanelJarFront.png", {190, 140}},
            {"HMK_PanelItem1.png", {150, 100}},
            {"HMK_PanelItem2.png", {150, 100}},
            {"HMK_PanelItem3.png", {100, 180}},
            {"HMK_PanelItem4.png", {100, 200}},
            {"HMK_table.png", {700, 400}},
            {"HMK_MainHaldiBowl.png", {360, 200}},
            {"HMK_MainHaldiBowlUpper.png", {360, 200}},
            {"HMK_Haldi1.png", {150, 80}},
            {"HMK_Haldi2.png", {150, 80}},
            {"HMK_MilkBottle1.png", {120, 260}},
            {"HMK_MilkBottle2.png", {120, 260}},
            {"HMK_MilkBottle3.png", {120, 260}},
            {"HMK_Milk.png", {100, 220}},
            {"HMK_spoon.png", {80, 260}},
            {"HMK_spoon2.png", {80, 260}},
            // application
            {"H_PanelLeaf.png", {150, 120}},
            {"H_SpongePanel.png", {160, 100}},
            {"H_girl.png", {460, 900}},
            {"H_haldi.png", {420, 820}},
            {"H_lefe.png", {220, 120}},
            {"H_haldiremover.png", {160, 40}},
            {"brush.png", {20, 20}},
        };
        for (int n = 1; n <= 4; ++n) list[testsupport::NumberedFile("HMK_Mixture%d.png", n)] = {300, 120};
        return list;
    }();
    return pictures;
}

// The sounds whose length matters: the pours and the stir (a looped sound
// only ends when it is stopped), the rub and wipe sounds longer than the
// gap between them.
const std::map<std::string, double>& Sounds() {
    static const std::map<std::string, double> sounds = {
        {"flour pour.mp3", 2.0}, {"GS_Water.mp3", 2.0},         {"color paint.mp3", 1.0},
        {"wax liquid rub.mp3", 2.0}, {"applying_mask.mp3", 2.0},
    };
    return sounds;
}

}  // namespace

// A name that is not in the table gives a size of 0 by 0 and no test failure.
Size PictureSize(const std::string& file) {
    auto it = Pictures().find(file);
    return it == Pictures().end() ? Size{0, 0} : it->second;
}

void HaldiTest::SetUp() {
    std::vector<testsupport::SolidPicture> blocks;
    for (const auto& [file, size] : Pictures()) blocks.push_back({file, size.width, size.height});
    // A fatal failure inside a helper leaves only that helper. This wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(testsupport::PutSolidPictures(blocks));
    soundsDir = testsupport::MakeTempDirectory("joyful-haldi-sounds-");
    for (const auto& [file, seconds] : Sounds()) {
        // The file name is appended directly, so soundsDir has to end with a path separator.
        ASSERT_TRUE(testsupport::WriteSilentSound(soundsDir + file, seconds));
    }
    game.setAssetsDirectory(soundsDir);
}

void HaldiTest::TearDown() {
    testsupport::ClearPictures();
    std::error_code ignored;
    // Passing an error code keeps a failed removal from throwing, so clean-up cannot fail a test.
    std::filesystem::remove_all(soundsDir, ignored);
}

HaldiMaking* HaldiTest::OpenMaking(bool landscape) {
    start = game.openScene([] { return HaldiMaking::createScene(); }, landscape ? 1024 : 768, landscape ? 768 : 1024);
    return Making();
}

Haldi* HaldiTest::OpenHaldi(bool landscape) {
    start = game.openScene([] { return Haldi::createScene(); }, landscape ? 1024 : 768, landscape ? 768 : 1024);
    return Application();
}

HaldiMaking* HaldiTest::Making() const { return dynamic_cast<HaldiMaking*>(game.layer()); }

Haldi* HaldiTest::Application() const { return dynamic_cast<Haldi*>(game.layer()); }

void HaldiTest::DragHeld(Vec2 from, Vec2 to, double seconds) {
    Down(from);
    // Adding 0.5 rounds to the nearest whole frame at 60 a second: 0.5 s gives 30.5, cut to 30.
    // When this comes to zero no move is sent.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 1; i <= frames; ++i) {
        game.stepFrames(1);
        // The fraction reaches 1 on the last frame, so the touch ends on `to`. It is not lifted
        // here.
        Move(from + (to - from) * (float(i) / float(frames)));
    }
    lastTouch_ = to;
}

// Starts at the item's slot, so the item must still be there. It stops moving as soon as the item
// is tagged as poured, and returns -1 if 30 frames pass without that.
double HaldiTest::DragItemOntoBowl(int index) {
    HaldiMaking* scene = Making();
    engine::Sprite* item = scene->panelItems[index];
    const Vec2 from = scene->slotPositions[index];
    // The picture's centre ends on the middle of the drop target.
    const engine::Rect target = HaldiMaking::DropTarget();
    const Vec2 to{target.midX(), target.midY() - 100};
    Down(from);
    const int frames = 30;
    for (int i = 1; i <= frames; ++i) {
        game.stepFrames(1);
        Move(from + (to - from) * (float(i) / float(frames)));
        if (item->getTag() == HaldiMaking::kPouredTag) return game.now();
    }
    return -1;
}

double HaldiTest::DragSpoonOntoBowl() {
    HaldiMaking* scene = Making();
    const engine::Rect target = HaldiMaking::DropTarget();
    const Vec2 from = scene->spoon->getPosition();
    const Vec2 to{target.midX(), target.midY() - 60};
    Down(from);
    const int frames = 30;
    for (int i = 1; i <= frames; ++i) {
        game.stepFrames(1);
        Move(from + (to - from) * (float(i) / float(frames)));
        // A running action is the sign that the spoon was accepted. The spoon must therefore be at
        // rest when the drag starts, or the first frame would already count as a hit.
        if (scene->spoon->getNumberOfRunningActions() > 0) return game.now();
    }
    return -1;
}

void HaldiTest::PourAndSettle(int index) {
    // The drag returns -1 when the bowl did not take the item, and the comparison with zero
    // catches that.
    ASSERT_GT(DragItemOntoBowl(index), 0) << "item " << index << " never reached the bowl";
    Up(HaldiMaking::DropTarget().origin);
    // The longest chain (the milk and the spoon that follows) is over after
    // 1.9 s; the longest hold after 3.1 s.
    game.stepSeconds(3.2);
}

void HaldiTest::StrokeProbeTo(Vec2 probeAt, Vec2 offset) {
    // Works back from the probe to the finger, since the probe sits at the touch plus `offset`.
    // For a probe at (300, 400) and an offset of (20, 10) the touch goes from (279, 390) to (281,
    // 390), carrying the probe from x = 299 to 301. The touch must already be down.
    const Vec2 first = probeAt - offset - Vec2{1, 0};
    game.stepFrames(1);
    Move(first);
    game.stepFrames(1);
    Move(first + Vec2{2, 0});
    lastTouch_ = first + Vec2{2, 0};
}

Vec2 HaldiTest::LeafOffset() const {
    const engine::Size leaf = Application()->handLeaf->getContentSize();
    // Measured from half the picture's size, so it follows the picture in use. A leaf of 220 by
    // 120 gives (0, 0).
    return {leaf.width / 2 - 110, leaf.height / 2 - 60};
}

Vec2 HaldiTest::SpongeOffset() const {
    const engine::Size sponge = Application()->spongePanel->getContentSize();
    // A sponge of 160 by 100 gives (0, 130), which puts the probe straight above the touch.
    return {sponge.width / 2 - 80, sponge.height / 2 + 80};
}

int HaldiTest::CheckpointsIn(int state) const {
    int n = 0;
    // `state` is an opacity value, and each checkpoint whose opacity equals it adds 1.
    for (engine::Sprite* checkpoint : Application()->checkpoints) n += checkpoint->getOpacity() == state;
    return n;
}

// Returns the number logged after the file name for the first matching sound at or after `from`,
// plain or looped. The result is 0 when there is none.
unsigned int HaldiTest::SoundId(const std::string& file, double from) const {
    for (const testsupport::LogLine& line : game.lines()) {
        // The small margin keeps an event logged at exactly `from` from being lost to rounding.
        if (line.time < from - 1e-9) continue;
        for (const char* kind : {"sound ", "sound-loop "}) {
            // The closing space makes the whole file name match and puts the number right behind
            // the prefix.
            const std::string prefix = std::string(kind) + file + " ";
            if (line.event.rfind(prefix, 0) == 0) return unsigned(std::strtoul(line.event.c_str() + prefix.size(), nullptr, 10));
        }
    }
    return 0;
}

bool HaldiTest::TouchEnabled() const {
    const ActivityScene* scene = dynamic_cast<const ActivityScene*>(game.layer());
    // Gives false for a layer of another type or a missing listener, so false does not prove that
    // a listener was switched off.
    return scene && scene->touchListener && scene->touchListener->isEnabled();
}

}  // namespace halditest
