// The desktop host: every call is logged and advertisements report loaded
// after their delays through the entry points (its dialogs and the saved
// pictures: host_dialog_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/game_state.h"
#include "app/host_answers.h"
#include "bridge/bridge_class.h"
#include "bridge/host_calls.h"
#include "desktop/desktop_host.h"
#include "driver/options.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/platform/front_end.h"

namespace {

using engine::director;

// Drives the host on the director's virtual clock: a request goes out through BridgeClass,
// frames() advances time and ticks host_, and the reply shows up as a flag in the director's
// store. No test waits in real time.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().reset();
        ResetGameStateForTests();
        engine::eventLog().setCapture(true);
        const std::string dir = ::testing::TempDir() + "desktop_host_test";
        std::filesystem::create_directories(dir);
        // The path is the same on every run, so a flag saved by an earlier run would already read
        // true and break the checks that a report has not come yet.
        std::filesystem::remove(dir + "/prefs.xml");
        director().store().open(dir + "/prefs.xml");
        InstallHostAnswers();
    }
    void TearDown() override {
        // The bridge was given a bare pointer to host_, which is destroyed only after TearDown
        // returns, so the pointer is withdrawn first.
        bridge::setHostCalls(nullptr);
        director().reset();
        engine::eventLog().setCapture(false);
        ResetGameStateForTests();
    }

    // Installs a host over `ui` and runs frames through the director's hook.
    void install(engine::FrontEnd* ui, double interstitial, double video) {
        host_ = std::make_unique<desktop::DesktopHost>(ui, interstitial, video);
        bridge::setHostCalls(host_.get());
        // The task looks up host_ at each tick, so a task left from an earlier install would tick
        // the new host twice per frame.
        director().removeFrameTask(hostTask_);
        hostTask_ = director().addFrameTask([this](double clock) { host_->tick(clock); });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame();
    }
    bool flag(const char* key) { return director().store().getBoolForKey(key); }
    // Matches the end of a captured line, with a space just before it, so whatever leads the line
    // is ignored. The strict size test keeps the index of that space from underflowing.
    bool logged(const std::string& event) {
        for (const std::string& line : engine::eventLog().captured())
            if (line.size() > event.size() && line.compare(line.size() - event.size(), event.size(), event) == 0 &&
                line[line.size() - event.size() - 1] == ' ')
                return true;
        return false;
    }

    std::unique_ptr<desktop::DesktopHost> host_;
    engine::FrameTasks::Id hostTask_ = 0;
};

TEST_F(DesktopHostTest, AdvertisementsReportLoadedAfterTheirDelays) {
    install(nullptr, 1.0, 0.5);
    frames(10);
    BridgeClass::requestFullScreenAd();
    BridgeClass::requestRewardedVideo();
    EXPECT_TRUE(logged("host requestNewInterstitial ()V"));
    EXPECT_TRUE(logged("host requestNewRewardedVideo ()V"));
    // The delay counts from the request, not from the start: at 60 frames a second 0.5 s is 30
    // frames, so frame 29 is still too early. The interstitial's 1.0 s ends at frame 60.
    frames(29);
    EXPECT_FALSE(flag(kRewardedVideoAdStatusKey));
    frames(1);
    EXPECT_TRUE(flag(kRewardedVideoAdStatusKey));
    frames(29);
    EXPECT_FALSE(flag(kFullScreenAdStatusKey));
    frames(1);
    EXPECT_TRUE(flag(kFullScreenAdStatusKey));
    EXPECT_EQ(host_->pendingReplies(), 0u);

    // A shown video is closed and watched to the end after the video delay.
    BridgeClass::showRewardedVideo();
    EXPECT_TRUE(logged("host ShowRewardedVideo ()V"));
    frames(29);
    EXPECT_FALSE(flag(kVideoClosedKey));
    frames(1);
    EXPECT_TRUE(flag(kVideoClosedKey));
    EXPECT_TRUE(flag(kVideoCompletedKey));
}

TEST_F(DesktopHostTest, NeverMeansNoReport) {
    install(nullptr, driver::kNever, driver::kNever);
    BridgeClass::requestFullScreenAd();
    BridgeClass::requestRewardedVideo();
    BridgeClass::showRewardedVideo();
    // Checked before any frame runs: kNever queues no reply at all, rather than one that is due
    // very late.
    EXPECT_EQ(host_->pendingReplies(), 0u);
    frames(600);
    EXPECT_FALSE(flag(kFullScreenAdStatusKey));
    EXPECT_FALSE(flag(kRewardedVideoAdStatusKey));
    EXPECT_FALSE(flag(kVideoClosedKey));
}

TEST_F(DesktopHostTest, EveryMethodIsLoggedAndFound) {
    install(nullptr, 1, 1);
    bridge::HostCalls* host = bridge::hostCalls();
    for (std::size_t i = 0; i < kHostMethodCount; ++i) {
        const HostMethodId id = static_cast<HostMethodId>(i);
        // This method takes a string, so it goes through callWithString after the loop.
        if (id == HostMethodId::SaveToGallary) continue;
        const HostMethod& row = hostMethod(id);
        EXPECT_TRUE(host->call(id)) << row.name;
        EXPECT_TRUE(logged(std::string("host ") + row.name + " " + row.signature)) << row.name;
    }
    EXPECT_TRUE(host->callWithString(HostMethodId::SaveToGallary, "/tmp/my picture.png"));
    EXPECT_TRUE(logged("host saveToGallary (Ljava/lang/String;)V /tmp/my picture.png"));
    // Headless nobody is asked anything; only the advertisement replies wait.
    EXPECT_EQ(host_->pendingReplies(), 3u);
}

}  // namespace
