// The page's host: the third transport beside JNI and the desktop host. Every
// host call the bridge makes is logged in the driver's format and handed to
// the page's script host (web/host.js), which shows what a browser can show
// (share sheet or download, exit confirmation). Advertisement requests are
// answered here as the desktop host answers them (bridge/host_replies.h),
// and the page answers through `report`: an entry point to call after a
// delay of virtual time, so that a fast replay sees the same replies at the
// same virtual times as the desktop host's.
#pragma once

#include <cstddef>
#include <string>

#include "bridge/host_calls.h"
#include "bridge/host_replies.h"

namespace web {

// The page side of the transport (the script host, or a fake in tests).
class PageScript {
public:
    virtual ~PageScript() = default;
    // Hands one call to the page; false when the page has no such method.
    virtual bool call(const std::string& method, const std::string& signature, const std::string* argument) = 0;
};

class PageHost : public bridge::HostCalls {
public:
    // Delays in seconds of driver time until a requested advertisement
    // reports loaded; a negative one never reports.
    PageHost(PageScript& page, double interstitialDelay, double videoDelay)
        : page_(page), replies_(interstitialDelay, videoDelay) {}

    bool call(HostMethodId method) override;
    bool callWithString(HostMethodId method, const std::string& argument) override;

    // Calls the entry point named `entry` (the names the QA driver's `host`
    // command takes) with `argument` once `delay` seconds of driver time
    // have passed; a negative delay never calls. False for an unknown entry.
    bool report(const std::string& entry, double argument, double delay);
    // Runs the replies and reports due at driver time `clock` (once a frame,
    // from the host's frame task, on the main thread).
    void tick(double clock) override { replies_.tick(clock); }
    std::size_t pendingReports() const { return replies_.pending(); }

private:
    bool hand(HostMethodId method, const std::string* argument);

    PageScript& page_;
    bridge::HostReplies replies_;
};

}  // namespace web
