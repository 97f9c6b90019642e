// The golden comparison: its tolerance on real screens (a node moved by four
// design points or a changed tint fails, a sub-pixel shift passes), the
// gallery's determinism, and the whole `--compare` run against a copy of the
// assets with one picture swapped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/helpers.h"
#include "driver/golden.h"
#include "engine/platform/front_end.h"
#include "engine/app/director.h"
#include "engine/render/render_canvas.h"
#include "engine/scene/node.h"
#include "support/headless_game.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using driver::Picture;

// The pixels are packed row by row with no padding, four bytes each and fully opaque, so pixel (x,
// y) starts at byte (y * w + x) * 4. The tests below index `rgba` by hand on that layout.
driver::Picture solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
    return p;
}

TEST(GoldenPicture, ReducingAveragesEachBlockAndKeepsPartialEdges) {
    // Five columns do not divide by four, so reducing by 4 has to give two columns: a full 4 x 4
    // block and a strip one pixel wide. The four rows make exactly one row of blocks.
    Picture p = solid(5, 4, 0, 0, 0);
    // The top-left 4 × 4 block holds one white pixel in sixteen; the
    // right-hand column is a partial block of its own.
    for (int c = 0; c < 3; ++c) p.rgba[c] = 255;
    // Sets the red channel of column 4, the strip. Its four reds add up to 800: divided by the
    // strip's own four pixels that is 200, while dividing by a full block of sixteen would give
    // 50.
    for (int y = 0; y < 4; ++y) p.rgba[(y * 5 + 4) * 4] = 200;
    const Picture r = driver::ReducePicture(p, 4);
    ASSERT_EQ(r.width, 2);
    ASSERT_EQ(r.height, 1);
    // 255 / 16 is 15.94, so cutting off the fraction would give 15 and fail here.
    EXPECT_EQ(r.rgba[0], 16) << "255 / 16, rounded";
    EXPECT_EQ(r.rgba[4], 200) << "the partial block averages only its own pixels";
    EXPECT_EQ(r.rgba[3], 255);
}

// A pixel counts once a channel is off by more than the tolerance, and the pictures differ once
// the count exceeds the allowed number. The cases sit on both edges: a delta equal to the
// tolerance counts nothing, one more counts all 8, and exactly the allowed number still passes.
// The table needs kGoldenAllowedPixels to lie between 1 and 7: 8 changed pixels must fail, and the
// last case expects a worst delta of 80, so something must have changed.
TEST(GoldenPicture, ComparisonCountsPixelsBeyondTheTolerance) {
    const Picture a = solid(4, 4, 100, 100, 100);
    struct Case {
        int changed;  // pixels whose green is off by `delta`
        int delta;
        int pixels;
        bool differs;
    } cases[] = {
        {8, 0, 0, false},
        {8, driver::kGoldenTolerance, 0, false},
        {8, driver::kGoldenTolerance + 1, 8, true},
        {8, -80, 8, true},
        {driver::kGoldenAllowedPixels, 80, driver::kGoldenAllowedPixels, false},
    };
    for (const Case& c : cases) {
        Picture b = a;
        // Changes the green of the first pixels. 100 + delta has to stay within 0 to 255 or the
        // cast would wrap and the real difference would no longer be `delta`; 80 either way gives
        // 180 and 20.
        for (int i = 0; i < c.changed; ++i) b.rgba[i * 4 + 1] = uint8_t(100 + c.delta);
        const driver::PictureDifference d = driver::ComparePictures(a, b);
        EXPECT_EQ(d.pixels, c.pixels) << c.changed << " changed by " << c.delta;
        EXPECT_EQ(d.differs(), c.differs) << c.changed << " changed by " << c.delta;
        // The worst difference is reported even when it is tolerated, and without its sign: -80
        // gives 80.
        EXPECT_EQ(d.worst, std::abs(c.delta));
    }
    // Pictures of different sizes have no pixel-by-pixel match, so they differ with the largest
    // possible channel difference, although both are the same grey here.
    const driver::PictureDifference sized = driver::ComparePictures(a, solid(4, 3, 100, 100, 100));
    EXPECT_TRUE(sized.differs());
    EXPECT_EQ(sized.worst, 255);
}

TEST(GoldenPicture, OrderAndCaptionsFollowThePlaythrough) {
    std::vector<std::string> names = {"portrait/01-title-start", "landscape/14-wedding-done",
                                      "landscape/14-wedding-popup", "landscape/14-wedding-start",
                                      "landscape/02-levels-start", "landscape/16-levels-again"};
    // Plain string order would put `done` before `popup` before `start`. The gallery wants the
    // order of play inside one numbered screen, so this list fails if the comparison falls back to
    // the alphabet.
    std::sort(names.begin(), names.end(), driver::GalleryOrderLess);
    EXPECT_EQ(names, (std::vector<std::string>{"landscape/02-levels-start", "landscape/14-wedding-start",
                                               "landscape/14-wedding-popup", "landscape/14-wedding-done",
                                               "landscape/16-levels-again", "portrait/01-title-start"}));
    std::vector<std::string> shapes = {"wide-screen/01-title-start", "portrait/02-levels-start",
                                       "tall-phone/01-title-start", "landscape/03-doli-start"};
    std::sort(shapes.begin(), shapes.end(), driver::GalleryOrderLess);
    EXPECT_EQ(shapes, (std::vector<std::string>{"landscape/03-doli-start", "portrait/02-levels-start",
                                                "tall-phone/01-title-start", "wide-screen/01-title-start"}))
        << "the shapes in the order the gallery plays them";
    // \xC2\xB7 is the middle dot in UTF-8. The space after it also ends the escape: a D right
    // behind \xB7 would be read as one more hex digit.
    EXPECT_EQ(driver::GalleryCaption("portrait/03-doli-start"), "Portrait \xC2\xB7 Doli decoration, at its start");
    EXPECT_EQ(driver::GalleryCaption("landscape/06-haldi-done"), "Landscape \xC2\xB7 Haldi, completed");
}

// The title screen drawn as a shot draws it, reduced as the goldens are.
class GoldenToleranceTest : public testsupport::HeadlessGameTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the test can use `play`
    // without checking it again.
    void SetUp() override {
        game.launch(1024, 768);
        ASSERT_TRUE(game.waitForScreen("MainScreen"));
        game.stepSeconds(2);
        play = game.findImage("MS_play-button.png");
        ASSERT_NE(play, nullptr);
    }
    // Each call draws on a new canvas and does not step the game, so two pictures differ by what
    // the test changed in between, not by time passing.
    Picture draw() {
        engine::RenderCanvas canvas(1024, 768);
        canvas.drawFrame(engine::director());
        return driver::ReducePicture(driver::PictureFromSurface(canvas.image()), driver::kGoldenScale);
    }
    engine::Sprite* play = nullptr;
};

TEST_F(GoldenToleranceTest, AMovedNodeOrAChangedTintFailsARoundingShiftPasses) {
    const Picture before = draw();
    EXPECT_FALSE(driver::ComparePictures(before, draw()).differs()) << "the same frame drawn twice";

    // Each position below is set from `home` rather than from the one before, so the shifts do not
    // add up.
    const engine::Vec2 home = play->getPosition();
    play->setPosition(home + engine::Vec2(4, 0));
    EXPECT_TRUE(driver::ComparePictures(before, draw()).differs()) << "moved by 4 design points";
    play->setPosition(home + engine::Vec2(0, -4));
    EXPECT_TRUE(driver::ComparePictures(before, draw()).differs()) << "moved down by 4 design points";
    // The largest of these is a whole design point sideways, and it still has to pass. Together
    // with the 4-point moves above this brackets the sensitivity: one point is tolerated, four are
    // not.
    for (const engine::Vec2 rounding : {engine::Vec2(0.3f, 0.3f), engine::Vec2(0.5f, 0.5f), engine::Vec2(1, 0)}) {
        play->setPosition(home + rounding);
        EXPECT_FALSE(driver::ComparePictures(before, draw()).differs())
            << "a shift of " << rounding.x << ", " << rounding.y << " is rounding";
    }
    // Without this the last shift would stay on and the tints would be measured together with it.
    play->setPosition(home);

    for (const engine::Color3B tint : {engine::Color3B{255, 210, 210}, engine::Color3B{235, 235, 255}}) {
        play->setColor(tint);
        EXPECT_TRUE(driver::ComparePictures(before, draw()).differs()) << "tint " << int(tint.r) << " " << int(tint.b);
    }
    // The tint is taken off before the button is hidden. A tint left on would make the last check
    // pass even if hiding had no effect.
    play->setColor({255, 255, 255});
    play->setVisible(false);
    EXPECT_TRUE(driver::ComparePictures(before, draw()).differs()) << "a missing item";
}

// --- the program ----------------------------------------------------------------

using testsupport::ProgramRun;
using testsupport::Slurp;

ProgramRun runProgram(const std::vector<std::string>& args, const fs::path& dir) {
    return testsupport::RunProgram({JOYFUL_BINARY, args, dir, "run", "", 0});
}

// Searching backwards from position 0 can match only at the start of the line, so a `start` that
// turns up later in a line does not count. Callers looking for a line can leave out its changing
// end, such as the numbers after the colon.
bool hasLine(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// Gives each test an empty folder of its own, named after the test and the process, and removes it
// afterwards even when an assertion has stopped the test early.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("gallery_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));  // runs of other checkouts may share the folder
        // A crashed run may have left a folder under the same name when the process number comes
        // round again; its files would mix with the new ones. Removing a folder that does not
        // exist is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(GalleryTest, TwoRunsGiveByteIdenticalPictures) {
    for (const char* run : {"a", "b"}) {
        const ProgramRun r = runProgram({"--assets", JOYFUL_TEST_ASSETS, "--screenshots", (dir_ / run).string()}, dir_);
        ASSERT_EQ(r.status, 0) << r.out;
    }
    // Counted so that a run that writes few or no pictures fails, instead of passing because the
    // loop had nothing to compare.
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "a")) {
        if (entry.path().extension() != ".png") continue;
        const fs::path twin = dir_ / "b" / fs::relative(entry.path(), dir_ / "a");
        EXPECT_EQ(Slurp(entry.path()), Slurp(twin)) << twin;
        ++compared;
    }
    EXPECT_GT(compared, 60);
}

// One picture of the assets swapped for another of the same size, one
// golden taken away and one added: each shows as its own line, the pictures
// of the difference are written and the page lists the failures first.
TEST_F(GalleryTest, ASwappedPictureAndMissingGoldensFailTheComparison) {
    // Assets and goldens are copied into the test's folder before anything is swapped, so the
    // shared ones that other tests read stay as they are.
    const fs::path assets = dir_ / "assets";
    fs::copy(JOYFUL_TEST_ASSETS, assets, fs::copy_options::recursive);
    // The activities' home button (90 × 90) becomes the share button.
    fs::copy_file(assets / "share.png", assets / "setting_Menu.png", fs::copy_options::overwrite_existing);
    const fs::path golden = dir_ / "golden";
    fs::copy(std::string(JOYFUL_SOURCE_DIR) + "/tests/golden", golden, fs::copy_options::recursive);
    // The screen is still drawn but has nothing to be compared with: this gives the `no golden`
    // line. The next step is the reverse, a golden for a screen that the playthrough does not
    // draw, and gives the `missing` line.
    fs::remove(golden / "portrait" / "04-mandap-done.png");
    fs::copy_file(golden / "portrait" / "01-title-start.png", golden / "portrait" / "99-nothing-start.png");

    const fs::path shots = dir_ / "shots";
    const ProgramRun r = runProgram({"--assets", assets.string(), "--screenshots", shots.string(), "--compare",
                              golden.string()},
                             dir_);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(hasLine(r.out, "differs portrait/03-doli-start: ")) << r.out;
    EXPECT_TRUE(hasLine(r.out, "differs portrait/10-makeup-done: ")) << r.out;
    // Screens without the home button are the control: were they listed too, the comparison would
    // be reacting to something other than the swapped picture.
    EXPECT_FALSE(hasLine(r.out, "differs portrait/01-title-start")) << "the title shows no home button";
    EXPECT_FALSE(hasLine(r.out, "differs portrait/02-levels-start")) << "nor does the level screen";
    EXPECT_TRUE(hasLine(r.out, "no golden portrait/04-mandap-done")) << r.out;
    EXPECT_TRUE(hasLine(r.out, "missing portrait/99-nothing-start")) << r.out;
    EXPECT_TRUE(fs::exists(shots / "diff" / "portrait" / "03-doli-start.png"));
    EXPECT_FALSE(fs::exists(shots / "diff" / "portrait" / "01-title-start.png"));

    const std::string page = Slurp(shots / "index.html");
    const size_t changed = page.find("differs portrait/03-doli-start");
    // If the heading were absent this would be npos, the largest size_t, and the checks that
    // failures come before it would pass. The check on the title screen below then fails, as no
    // position is greater than npos.
    const size_t unchanged = page.find("<h2>Unchanged</h2>");
    ASSERT_NE(changed, std::string::npos);
    EXPECT_LT(changed, unchanged) << "failures come first";
    EXPECT_LT(page.find("Portrait \xC2\xB7 Doli decoration, at its start"),
              page.find("Portrait \xC2\xB7 Doli decoration, completed"));
    EXPECT_LT(page.find("Portrait \xC2\xB7 Doli decoration, completed"), unchanged);
    EXPECT_GT(page.find("Portrait \xC2\xB7 Title screen, at its start"), unchanged);
    EXPECT_NE(page.find("golden/portrait/03-doli-start.png"), std::string::npos);
    EXPECT_NE(page.find("diff/portrait/03-doli-start.png"), std::string::npos);
}

}  // namespace

// The share of a window in plain bars beside `frame`: each of the four
// bands between the picture and the window's edges (above, below, left,
// right) counts whole when nine tenths or more of it is one colour.
double plainBarShare(const Picture& picture, const engine::PixelRect& frame) {
    const int w = picture.width, h = picture.height;
    // The bands above and below span the full width and own the corners; those at the sides are
    // only as tall as the frame. No pixel is in two bands, so their areas can be added up. `frame`
    // has to be in the picture's own pixels and lie inside it.
    const engine::PixelRect bands[] = {{0, 0, w, frame.y},
                                       {0, frame.y + frame.height, w, h - frame.y - frame.height},
                                       {0, frame.y, frame.x, frame.height},
                                       {frame.x + frame.width, frame.y, w - frame.x - frame.width, frame.height}};
    long plain = 0;
    for (const engine::PixelRect& band : bands) {
        // A frame that reaches an edge leaves an empty band there. A negative size would be worse
        // than empty: its negative area would pass the nine-tenths test and be subtracted from the
        // sum.
        if (band.width <= 0 || band.height <= 0) continue;
        std::map<uint32_t, long> counts;
        for (int y = band.y; y < band.y + band.height; ++y)
            for (int x = band.x; x < band.x + band.width; ++x) {
                const uint8_t* p = &picture.rgba[size_t(y * w + x) * 4];
                // Red, green and blue are packed into one key, so two pixels share a count only
                // when all three are equal. Alpha is left out.
                ++counts[uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16];
            }
        long most = 0;
        for (const auto& [colour, count] : counts) most = std::max(most, count);
        const long area = long(band.width) * band.height;
        // Nine tenths in whole numbers, free of rounding: in a band of 100 pixels, 90 of one
        // colour give 900 >= 900 and count, 89 give 890 and do not. The band's whole area is
        // added, not just the pixels of that colour.
        if (most * 10 >= area * 9) plain += area;
    }
    return double(plain) / double(long(w) * h);
}

// No plain bar beside the game's picture: on a phone held upright
// (390 x 844) and in a 1366 x 768 fullscreen, every completed screen of the
// playthrough drawn as a window shows it (--bleed) has no band beside the
// picture that is one flat colour; drawn with bars, as headless pictures
// are, the bars are a third of the window or more.
TEST_F(GalleryTest, BesideThePictureEveryScreenShowsItsBackdropNotAPlainBar) {
    const engine::DesignFrame content = [](engine::Size design) { return ScreenContentArea(design); };
    // One window is taller than the portrait design and one is wider, so both the bands above and
    // below and those at the sides are tested.
    for (const engine::Size window : {engine::Size{390, 844}, engine::Size{1366, 768}}) {
        const std::string size = std::to_string(int(window.width)) + "x" + std::to_string(int(window.height));
        for (const bool bleed : {true, false}) {
            // Each size and mode has its own folder, so the count below covers this run alone. The
            // data folder is a sibling, outside the folder that is searched for pictures, and is
            // not shared between runs.
            const fs::path shots = dir_ / (size + (bleed ? "-bleed" : "-bars"));
            std::vector<std::string> args = {"--assets", JOYFUL_TEST_ASSETS, "--headless", "--demo", "--seed", "1",
                                             "--demo-shots", shots.string(), "--window", size, "--orientation",
                                             "portrait", "--data-dir", (shots.string() + "-data")};
            if (bleed) args.push_back("--bleed");
            const ProgramRun r = runProgram(args, dir_);
            ASSERT_EQ(r.status, 0) << r.err;
            // Has to match the way the run drew its picture: with --bleed the content area is
            // fitted to the window, otherwise the whole design is. With the wrong frame the bands
            // would cut into the picture or miss part of the bars.
            const engine::PixelRect frame =
                engine::framedViewport(engine::Orientation::Portrait, window, bleed ? content : nullptr);
            int pictures = 0;
            for (const auto& entry : fs::directory_iterator(shots)) {
                Picture picture;
                ASSERT_TRUE(driver::LoadPicture(entry.path().string(), picture)) << entry.path();
                ASSERT_EQ(picture.width, int(window.width));
                const double share = plainBarShare(picture, frame);
                // Comparing with exactly 0 is sound, because the share is a sum of whole bands and
                // stays 0 until one of them counts as plain. For the bars, a 390 x 520 picture in
                // a 390 x 844 window leaves 324 of 844 rows, a share of 0.38.
                if (bleed) EXPECT_EQ(share, 0) << size << " " << entry.path().filename();
                else EXPECT_GE(share, 0.33) << size << " " << entry.path().filename() << ": the bars are plain";
                ++pictures;
                if (!bleed) break;  // one picture shows the measure sees bars
            }
            // An empty folder would skip every check in the loop, so the number of pictures is
            // tested as well.
            EXPECT_GE(pictures, bleed ? 18 : 1) << size;
        }
    }
}
