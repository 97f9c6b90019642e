// The replies of a host without an advertisement network, on the driver's
// virtual clock: a requested interstitial or rewarded video reports loaded
// after its delay, a shown rewarded video is "watched" to the end and
// closed after the video delay, each through the entry points the Android
// host calls. The desktop host and the page's host both answer with these,
// so a replay sees the same replies at the same virtual times in both, and
// they queue their other replies (dialogs, the page's reports) here too.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "bridge/entry_points.h"

namespace bridge {

class HostReplies {
public:
    // Delays in seconds of driver time; a negative delay never answers.
    HostReplies(double interstitialDelay, double videoDelay)
        : interstitialDelay_(interstitialDelay), videoDelay_(videoDelay) {}

    // requestNewInterstitial: callCheckFullScreenAdStatus after the interstitial delay.
    void interstitialRequested();
    // requestNewRewardedVideo: callCheckRewardedVideoAdStatus after the video delay.
    void rewardedVideoRequested();
    // ShowRewardedVideo: callSetRewardedVideoClosed(true), then
    // callSetRewardedVideoCompleted(true), after the video delay.
    void rewardedVideoShown();

    // Calls `entry` with `argument` (see callEntryPoint) once `delay`
    // seconds have passed; a negative delay never calls.
    void report(EntryPointId entry, double argument, double delay);
    // Runs `run` once `delay` seconds have passed (never for a negative one).
    void after(double delay, std::function<void()> run);

    // Runs the replies due at driver time `clock`, in the order they were
    // queued (once a frame on the main thread, from the director's frame hook).
    void tick(double clock);
    std::size_t pending() const { return replies_.size(); }

private:
    struct Reply {
        double due;
        std::function<void()> run;
    };
    double interstitialDelay_;
    double videoDelay_;
    std::vector<Reply> replies_;
};

}  // namespace bridge
