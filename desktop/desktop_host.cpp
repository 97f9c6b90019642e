#include "desktop/desktop_host.h"

#include <algorithm>
#include <iterator>

#include "bridge/bridge_class.h"
#include "bridge/entry_points.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/platform/front_end.h"

namespace desktop {

namespace {
constexpr const char* kTitle = "Saffron Joyful Day";
// Replies due within this much of a frame's time run in that frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

DesktopHost::DesktopHost(engine::FrontEnd* ui, double interstitialDelay, double videoDelay)
    : ui_(ui), interstitialDelay_(interstitialDelay), videoDelay_(videoDelay) {}

bool DesktopHost::callStaticVoid(const char* className, const char* method, const char* signature) {
    engine::eventLog().event(std::string("host ") + (method ? method : "") + " " + (signature ? signature : ""));
    handle(method ? method : "", nullptr);
    return true;
}

bool DesktopHost::callStaticVoidWithString(const char* className, const char* method, const char* signature,
                                           const std::string& argument) {
    engine::eventLog().event(std::string("host ") + (method ? method : "") + " " + (signature ? signature : "") +
                             " " + argument);
    handle(method ? method : "", &argument);
    return true;
}

bool DesktopHost::windowed() const { return ui_ && !ui_->headless(); }

void DesktopHost::say(const std::string& text) {
    if (!windowed()) return;
    // Shown from the frame hook, outside the game's own handlers.
    after(0, [this, text] { ui_->message(kTitle, text); });
}

void DesktopHost::after(double delay, std::function<void()> run) {
    if (delay < 0) return;
    replies_.push_back({engine::director().clockTime() + delay, std::move(run)});
}

void DesktopHost::handle(const std::string& method, const std::string* argument) {
    if (method == "requestNewInterstitial") {
        after(interstitialDelay_, [] { entry::callCheckFullScreenAdStatus(); });
    } else if (method == "requestNewRewardedVideo") {
        after(videoDelay_, [] { entry::callCheckRewardedVideoAdStatus(); });
    } else if (method == "ShowRewardedVideo") {
        // The video is "watched" to the end and closed.
        after(videoDelay_, [] {
            entry::callSetRewardedVideoClosed(true);
            entry::callSetRewardedVideoCompleted(true);
        });
    } else if (method == "exitGameAdPopup" || method == "exitGamePopup") {
        // Headless nobody answers; a script confirms with `host callBackOnKeyBack`.
        if (windowed()) {
            after(0, [this] {
                if (ui_->confirm(kTitle, "Do you want to leave the game?")) entry::callBackOnKeyBack();
            });
        }
    } else if (method == "openShare") {
        say("Would share the picture " + engine::FileSystem::instance().writableDirectory() + kSharedPictureName +
            ".");
    } else if (method == "moreApps") {
        say("Would open the store page with more apps.");
    } else if (method == "RateUs") {
        say("Would open the game's store page to rate it.");
    } else if (method == "saveToGallary") {
        say("Would save " + (argument ? *argument : std::string()) + " to the gallery.");
    }
    // Banners and showing interstitials are only logged.
}

void DesktopHost::tick(double clock) {
    // A reply may call into the game, which may ask the host again: take the
    // due replies out first, then run them.
    std::vector<Reply> due;
    auto it = std::stable_partition(replies_.begin(), replies_.end(),
                                    [clock](const Reply& r) { return r.due > clock + kTimeEpsilon; });
    std::move(it, replies_.end(), std::back_inserter(due));
    replies_.erase(it, replies_.end());
    for (Reply& reply : due) reply.run();
}

}  // namespace desktop
