// The host bridge: host calls, the advertisement status keys, the entry
// points and the shared picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "app/game_state.h"
#include "app/host_answers.h"
#include "bridge/bridge_class.h"
#include "bridge/entry_points.h"
#include "bridge/game_answers.h"
#include "bridge/host_calls.h"
#include "engine/app/director.h"
#include "engine/core/files.h"
#include "engine/scene/node.h"
#include "engine/store/key_value_store.h"
#include "support/headless_game.h"

using engine::director;
using testsupport::HeadlessGameTest;

namespace {

// Reads the key through a separate store opened on the file in the data directory, so the answer
// does not depend on what the director's own store holds in memory. A missing key reads false as
// well, so a false result means "cleared" just where the caller has written true to disk
// beforehand.
bool StoredOnDisk(const std::string& dataDir, const std::string& key) {
    engine::KeyValueStore onDisk;
    onDisk.open(dataDir + engine::KeyValueStore::kFileName);
    return onDisk.getBoolForKey(key);
}

// One row per parameterless bridge function. `function` is merely the trace label, while `method`
// is the exact name the host must receive; the two can differ, as with requestFullScreenAd, which
// must arrive as requestNewInterstitial, or rateUs, which must arrive as RateUs.
struct HostCallCase {
    const char* function;
    void (*call)();
    const char* method;
};

TEST_F(HeadlessGameTest, EveryHostCallAddressesItsMethod) {
    const HostCallCase cases[] = {
        {"requestBannerAd", BridgeClass::requestBannerAd, "requestBannerAd"},
        {"showBannerAd", BridgeClass::showBannerAd, "showBannerAd"},
        {"hideBannerAd", BridgeClass::hideBannerAd, "hideBannerAd"},
        {"requestFullScreenAd", BridgeClass::requestFullScreenAd, "requestNewInterstitial"},
        {"showFullScreenAd", BridgeClass::showFullScreenAd, "ShowFullScreenAd"},
        {"requestRewardedVideo", BridgeClass::requestRewardedVideo, "requestNewRewardedVideo"},
        {"showRewardedVideo", BridgeClass::showRewardedVideo, "ShowRewardedVideo"},
        {"moreApps", BridgeClass::moreApps, "moreApps"},
        {"rateUs", BridgeClass::rateUs, "RateUs"},
        {"exitGamePopup", BridgeClass::exitGamePopup, "exitGamePopup"},
        {"exitGameAdPopup", BridgeClass::exitGameAdPopup, "exitGameAdPopup"},
    };
    // The recorder and the log are both emptied before each row, so a size of 1 proves that this
    // very call reached the host, and reached it once.
    for (const HostCallCase& c : cases) {
        SCOPED_TRACE(c.function);
        game.host().clear();
        game.clearLog();
        c.call();
        // Has to be an ASSERT: front() on an empty list would be undefined behaviour.
        ASSERT_EQ(game.host().calls.size(), 1u);
        const auto& call = game.host().calls.front();
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, "()V");
        EXPECT_TRUE(game.hasLine(std::string("host ") + c.method + " ()V"));
    }

    // saveToGallary takes a path and so does not fit the table's `void (*)()` column. Its
    // signature names one Java string and a void result, and the blank in the path checks that the
    // argument arrives unsplit.
    game.host().clear();
    BridgeClass::saveToGallary("/sdcard/picture one.png");
    ASSERT_EQ(game.host().calls.size(), 1u);
    EXPECT_EQ(game.host().calls[0].method, "saveToGallary");
    EXPECT_EQ(game.host().calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(game.host().calls[0].argument, "/sdcard/picture one.png");
}

TEST_F(HeadlessGameTest, HostCallsWithoutAHostOrMethodAreNoOps) {
    // The recorder plays a host that lacks these two methods. One takes no argument and the other
    // a string, so both kinds of call are tried; neither may be recorded or leave a host line in
    // the log.
    game.host().missing = {"showBannerAd", "saveToGallary"};
    BridgeClass::showBannerAd();
    BridgeClass::saveToGallary("x.png");
    EXPECT_TRUE(game.host().calls.empty());
    EXPECT_FALSE(game.hasLine("host"));

    // With no host at all, the store write of requestFullScreenAd must still show up in the log,
    // while nothing reaches the recorder.
    bridge::setHostCalls(nullptr);
    BridgeClass::requestFullScreenAd();  // the store part still happens
    BridgeClass::moreApps();
    EXPECT_TRUE(game.host().calls.empty());
    EXPECT_TRUE(game.hasLine("store FullScreenAdStatus false"));
    // Undoes the null set above, so the test ends with the recorder installed again.
    bridge::setHostCalls(&game.host());
}

// Each request clears its key (and flushes) before it asks the host.
struct RequestCase {
    const char* name;
    void (*request)();
    const char* method;
    // The order counts: the expected log is built from this list, so showRewardedVideo has to
    // clear isVideoClosed before isVideoCompleted.
    std::vector<const char*> clearedKeys;
};

// Looks at the keys from inside the host call itself, then compares the whole log. The first shows
// that the cleared values are in place when the host is asked, the second that the writes and
// flushes come in the right order.
TEST_F(HeadlessGameTest, RequestsClearTheirStatusKeysBeforeAskingTheHost) {
    const RequestCase cases[] = {
        {"requestFullScreenAd", BridgeClass::requestFullScreenAd, "requestNewInterstitial", {"FullScreenAdStatus"}},
        {"requestRewardedVideo", BridgeClass::requestRewardedVideo, "requestNewRewardedVideo",
         {"RewardedVideoAdStatus"}},
        {"showRewardedVideo", BridgeClass::showRewardedVideo, "ShowRewardedVideo",
         {"isVideoClosed", "isVideoCompleted"}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with true in memory and on disk, so that a false seen later can only come from
        // the request.
        for (const char* key : c.clearedKeys) director().store().setBoolForKey(key, true);
        director().store().flush();
        game.clearLog();

        std::vector<bool> atCallTime;
        game.host().onCall = [&](const testsupport::RecordingHost::Call&) {
            for (const char* key : c.clearedKeys) {
                // The default of true matters here: a key that was removed or never written would
                // read true and fail, so an explicit false is required.
                atCallTime.push_back(director().store().getBoolForKey(key, true));
                atCallTime.push_back(StoredOnDisk(game.dataDir(), key));
            }
        };
        c.request();
        // The callback holds references to atCallTime and c, which end with this round, so it is
        // taken out before they go.
        game.host().onCall = nullptr;
        // Two readings per key, memory and disk, so showRewardedVideo must give four times false.
        // If the host were never asked the list would be empty, and if it were asked twice the
        // list would be too long; both fail.
        EXPECT_EQ(atCallTime, std::vector<bool>(2 * c.clearedKeys.size(), false));

        std::vector<std::string> events;
        for (const auto& line : game.lines()) events.push_back(line.event);
        std::vector<std::string> expected;
        // Every key has its own flush. showRewardedVideo therefore expects five lines: store,
        // flush, store, flush, host.
        for (const char* key : c.clearedKeys) {
            expected.push_back(std::string("store ") + key + " false");
            expected.push_back("flush");
        }
        expected.push_back(std::string("host ") + c.method + " ()V");
        EXPECT_EQ(events, expected);
    }
}

TEST_F(HeadlessGameTest, EntryPointsSetTheStatusKeysTheChecksRead) {
    struct FlagCase {
        const char* key;
        void (*report)();
        bool (*check)();
    };
    // The two outcome reports take a bool, so captureless lambdas fix it to true; such lambdas
    // convert to the plain function pointer that `report` needs.
    const FlagCase cases[] = {
        {"FullScreenAdStatus", entry::callCheckFullScreenAdStatus, BridgeClass::checkFullScreenAdStatus},
        {"RewardedVideoAdStatus", entry::callCheckRewardedVideoAdStatus, BridgeClass::checkRewardedVideoAdStatus},
        {"isVideoClosed", [] { entry::callSetRewardedVideoClosed(true); }, BridgeClass::checkRewardedVideoClosed},
        {"isVideoCompleted", [] { entry::callSetRewardedVideoCompleted(true); },
         BridgeClass::checkRewardedVideoCompleted},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(c.check());  // a missing key reads false
        game.clearLog();
        c.report();
        EXPECT_TRUE(c.check());
        EXPECT_TRUE(StoredOnDisk(game.dataDir(), c.key));
        std::vector<std::string> events;
        for (const auto& line : game.lines()) events.push_back(line.event);
        // Comparing the full list also rules out a second write, a missing flush or a call to the
        // host.
        EXPECT_EQ(events, (std::vector<std::string>{std::string("store ") + c.key + " true", "flush"}));
    }
    // A report before any request stays until the next request clears it.
    EXPECT_TRUE(BridgeClass::checkFullScreenAdStatus());
    // The report from the table loop is still set here, which makes the change to false visible.
    BridgeClass::requestFullScreenAd();
    EXPECT_FALSE(BridgeClass::checkFullScreenAdStatus());
}

TEST_F(HeadlessGameTest, RewardedVideoOutcomeReportsIgnoreFalse) {
    game.clearLog();
    entry::callSetRewardedVideoClosed(false);
    entry::callSetRewardedVideoCompleted(false);
    EXPECT_FALSE(game.hasLine("store"));
    EXPECT_FALSE(BridgeClass::checkRewardedVideoClosed());
    EXPECT_FALSE(BridgeClass::checkRewardedVideoCompleted());

    // Showing twice without reports leaves both outcome flags false.
    BridgeClass::setRewardedVideoClosed();
    BridgeClass::setRewardedVideoCompleted();
    // Both flags are true at this point, so the first show has something to clear; the second
    // finds them already false and must leave them so.
    BridgeClass::showRewardedVideo();
    BridgeClass::showRewardedVideo();
    EXPECT_FALSE(BridgeClass::checkRewardedVideoClosed());
    EXPECT_FALSE(BridgeClass::checkRewardedVideoCompleted());
    // The second show must reach the host too, although no report came in between.
    EXPECT_EQ(game.host().count("ShowRewardedVideo"), 2);

    // Only true reports set them, and a later false report does not clear them.
    entry::callSetRewardedVideoClosed(true);
    entry::callSetRewardedVideoClosed(false);
    EXPECT_TRUE(BridgeClass::checkRewardedVideoClosed());
    EXPECT_FALSE(BridgeClass::checkRewardedVideoCompleted());
}

TEST_F(HeadlessGameTest, AppTypeOneMarksTheAmazonFlavourOnly) {
    struct Step {
        int appType;
        bool expected;
    };
    // The steps build on one another, because the flag carries over. The value 2 gives false
    // before the 1 and true after it: other numbers leave the flag as it is instead of resetting
    // it.
    const Step steps[] = {{2, false}, {0, false}, {-1, false}, {1, true}, {2, true}, {7, true}};
    for (const Step& s : steps) {
        entry::callSetAppType(s.appType);
        EXPECT_EQ(isAmazonApp, s.expected) << "after " << s.appType;
    }
}

TEST_F(HeadlessGameTest, EntryPointsThatReachTheGameDoNothingBeforeItAnswers) {
    bridge::setGameAnswers(nullptr);
    // Set once before both rounds, so that they differ just in whether the game's answers are
    // installed.
    keyBackPopupAction = -1;
    entry::callSetAppType(1);
    entry::callBackOnKeyBack();
    EXPECT_FALSE(isAmazonApp);
    EXPECT_FALSE(director().hasEnded());

    InstallHostAnswers();
    entry::callSetAppType(1);
    entry::callBackOnKeyBack();
    EXPECT_TRUE(isAmazonApp);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().exitCode(), 0);
}

TEST_F(HeadlessGameTest, EntryPointsByIdTakeTheirArgumentAsANumber) {
    // Every row is found by its name and has its id at its place.
    for (const EntryPoint& row : entryPoints()) {
        // Compares addresses, not contents: the lookup must return the table's own row. Two rows
        // with the same name would fail, since the search could return just one of them.
        ASSERT_EQ(findEntryPoint(row.name), &row) << row.name;
        EXPECT_EQ(&entryPoint(row.id), &row) << row.name;
    }
    EXPECT_EQ(findEntryPoint("callNothing"), nullptr);
    // The lower-case spelling must not match, so names are compared with their case.
    EXPECT_EQ(findEntryPoint("callsetapptype"), nullptr);
    EXPECT_EQ(entryPoint(EntryPointId::ScaleMyView).argument, EntryArgument::Float);
    EXPECT_EQ(entryPoint(EntryPointId::SetAppType).argument, EntryArgument::Int);
    EXPECT_EQ(entryPoint(EntryPointId::SetRewardedVideoClosed).argument, EntryArgument::Bool);
    EXPECT_EQ(entryPoint(EntryPointId::BackOnKeyBack).argument, EntryArgument::None);

    struct AppTypeCase {
        double number;
        bool amazon;
    };
    // Truncated toward zero, NaN as 0, far numbers held at int's ends.
    for (const AppTypeCase& c : std::vector<AppTypeCase>{
             {std::nan(""), false}, {1e300, false}, {-1e300, false}, {0.99, false}, {1.99, true}}) {
        // Needed because the flag stays true once set; a leftover true would spoil the rows that
        // expect false. Of the numbers, 0.99 becomes 0 and leaves it false, while 1.99 becomes 1
        // and sets it.
        isAmazonApp = false;
        callEntryPoint(EntryPointId::SetAppType, c.number);
        EXPECT_EQ(isAmazonApp, c.amazon) << c.number;
    }
    callEntryPoint(EntryPointId::ScaleMyView, 0.25);
    EXPECT_FLOAT_EQ(director().store().getFloatForKey("AdScaleRatio"), 0.25f);
    callEntryPoint(EntryPointId::SetRewardedVideoClosed, 0);
    EXPECT_FALSE(BridgeClass::checkRewardedVideoClosed());
    // Any non-zero number counts as true for a Bool argument, negative ones included; the 0 above
    // became false, which the report ignores.
    callEntryPoint(EntryPointId::SetRewardedVideoClosed, -2);
    EXPECT_TRUE(BridgeClass::checkRewardedVideoClosed());
}

TEST_F(HeadlessGameTest, ScaleMyViewStoresTheRatio) {
    game.launch();
    game.clearLog();
    // 0.625 is 5/8 and exact in binary, so neither the logged text nor the value read back from
    // disk can be off by rounding.
    entry::callScaleMyView(0.625f);
    EXPECT_FLOAT_EQ(director().store().getFloatForKey("AdScaleRatio"), 0.625f);
    std::vector<std::string> events;
    for (const auto& line : game.lines()) events.push_back(line.event);
    EXPECT_EQ(events, (std::vector<std::string>{"store AdScaleRatio 0.625", "flush"}));
    engine::KeyValueStore onDisk;
    onDisk.open(game.dataDir() + engine::KeyValueStore::kFileName);
    EXPECT_FLOAT_EQ(onDisk.getFloatForKey("AdScaleRatio"), 0.625f);
}

TEST_F(HeadlessGameTest, PrivacyPolicyOpensOnlyAConfiguredAddress) {
    game.launch();
    game.clearLog();
    BridgeClass::privacyPolicy();
    // The address is fixed when the test is built, so a given build runs one of the two branches.
    // Either way the host must not be involved.
    const std::string url = JOYFUL_PRIVACY_URL;
    if (url.empty()) {
        EXPECT_FALSE(game.hasLine("log open"));
    } else {
        EXPECT_TRUE(game.hasLine("log open " + url));
    }
    EXPECT_TRUE(game.host().calls.empty());
}

// --- the shared picture ---------------------------------------------------------------

struct ShareCase {
    int width, height;
    // The picture follows the design size for the window's orientation, not the window: 1920 ×
    // 1080 gives 1024 × 768, and the square 600 × 600 counts as portrait and gives 768 × 1024.
    int pictureWidth, pictureHeight;
};

class ShareImageTest : public HeadlessGameTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareImageTest, PictureHasTheDesignSizeAndTheHostIsAskedToShareIt) {
    const ShareCase& c = GetParam();
    game.launch(c.width, c.height);
    engine::Scene* scene = director().getRunningScene();
    // A scale other than 1 reveals whether sharing leaves the scene as it found it; a share that
    // reset the scale to 1 would fail the check below.
    scene->setScaleY(0.5f);
    const std::string path = engine::FileSystem::instance().writableDirectory() + "imageNameToSave.png";

    // The second round shares again over the existing file, which must give the same log and
    // picture.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        game.clearLog();
        game.host().clear();
        BridgeClass::shareImage();
        EXPECT_FLOAT_EQ(scene->getScaleY(), 0.5f);

        std::vector<std::string> events;
        for (const auto& line : game.lines()) {
            // rfind with position 0 is a starts-with test. Lines about missing things are dropped
            // so that the rest can be compared exactly: first the path, then the request to the
            // host.
            if (line.event.rfind("missing", 0) != 0) events.push_back(line.event);
        }
        EXPECT_EQ(events, (std::vector<std::string>{"log " + path, "host openShare ()V"}));

        SDL_Surface* picture = IMG_Load(path.c_str());
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        EXPECT_EQ(picture->w, c.pictureWidth);
        EXPECT_EQ(picture->h, c.pictureHeight);
        EXPECT_NE(picture->format->Amask, 0u) << "alpha channel kept";

        // Row 0 is the top: the black band covers the top strip, opaque.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(rgba, nullptr);
        // Steps from row to row by the pitch, since SDL may pad rows beyond width × 4 bytes.
        // RGBA32 fixes the byte order to red, green, blue, alpha on every platform.
        auto pixel = [rgba](int x, int y) {
            const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            return std::vector<int>{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(pixel(c.pictureWidth / 2, 20), (std::vector<int>{0, 0, 0, 255}));
        EXPECT_EQ(pixel(5, 60), (std::vector<int>{0, 0, 0, 255}));
        // The conversion made a new surface, so both it and the loaded one have to be freed in
        // each round.
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(picture);
    }
    // Always the one file, overwritten.
    int pictures = 0;
    // Adds 1 for each .png in the data directory, so a share that wrote a new name each time would
    // leave 2 after the two rounds.
    for (const auto& entry : std::filesystem::directory_iterator(game.dataDir())) {
        pictures += entry.path().extension() == ".png";
    }
    EXPECT_EQ(pictures, 1);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ShareImageTest,
                         ::testing::Values(ShareCase{1024, 768, 1024, 768}, ShareCase{768, 1024, 768, 1024},
                                           ShareCase{1920, 1080, 1024, 768}, ShareCase{600, 600, 768, 1024}));

}  // namespace
