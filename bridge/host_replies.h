// The replies of a host without an advertisement network, on the driver's
// virtual clock: each host call is answered as its row of the host-method
// table says (bridge/host_methods.h): a requested interstitial or rewarded
// video reports loaded after its delay, a shown rewarded video is "watched"
// to the end and closed after the video delay, each through the entry
// points the Android host calls. The desktop host and the page's host both
// answer with these, so a replay sees the same replies at the same virtual
// times in both, and they queue their other replies (dialogs, the page's
// reports) here too.
//
// Threads: main thread only (the host's tick is a frame task).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "bridge/entry_points.h"
#include "bridge/host_methods.h"

namespace bridge {

class HostReplies {
public:
    // Delays in seconds of driver time; a negative delay never answers.
    HostReplies(double interstitialDelay, double videoDelay)
        : interstitialDelay_(interstitialDelay), videoDelay_(videoDelay) {}

    // Queues the reply the table names for `method` (nothing for a method
    // whose reply is HostReply::None).
    void answer(HostMethodId method);

    // Calls `entry` with `argument` (see callEntryPoint) once `delay`
    // seconds have passed; a negative delay never calls.
    void report(EntryPointId entry, double argument, double delay);
    // Runs `run` once `delay` seconds have passed (never for a negative one).
    void after(double delay, std::function<void()> run);

    // Runs the replies due at driver time `clock`, in the order they were
    // queued (once a frame on the main thread, from the host's frame task).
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
