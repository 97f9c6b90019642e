#include "bridge/host_replies.h"

#include <algorithm>
#include <iterator>

#include "engine/app/director.h"

namespace bridge {

namespace {
// Replies due within this much of a frame's time run in that frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void HostReplies::answer(HostMethodId method) {
    switch (hostMethod(method).reply) {
    case HostReply::None:
        return;
    case HostReply::InterstitialLoaded:
        report(EntryPointId::CheckFullScreenAdStatus, 0, interstitialDelay_);
        return;
    case HostReply::RewardedVideoLoaded:
        report(EntryPointId::CheckRewardedVideoAdStatus, 0, videoDelay_);
        return;
    case HostReply::RewardedVideoWatched:
        after(videoDelay_, [] {
            callEntryPoint(EntryPointId::SetRewardedVideoClosed, 1);
            callEntryPoint(EntryPointId::SetRewardedVideoCompleted, 1);
        });
        return;
    }
}

void HostReplies::report(EntryPointId entry, double argument, double delay) {
    after(delay, [entry, argument] { callEntryPoint(entry, argument); });
}

void HostReplies::after(double delay, std::function<void()> run) {
    if (delay < 0) return;
    replies_.push_back({engine::director().clockTime() + delay, std::move(run)});
}

void HostReplies::tick(double clock) {
    // A reply may call into the game, which may ask the host again: take the
    // due replies out first, then run them.
    std::vector<Reply> due;
    auto it = std::stable_partition(replies_.begin(), replies_.end(),
                                    [clock](const Reply& r) { return r.due > clock + kTimeEpsilon; });
    std::move(it, replies_.end(), std::back_inserter(due));
    replies_.erase(it, replies_.end());
    for (Reply& reply : due) reply.run();
}

}  // namespace bridge
