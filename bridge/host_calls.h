// How the game reaches its host: one call per row of the host-method table
// (bridge/host_methods.h), named by its id, optionally with one string
// argument. The JNI transport and the page's host pass every row on by its
// name and signature (the Android host template and web/host.js are checked
// against the table); the desktop host shows what each call means with a
// `switch` on the id without a `default:`, so a new row it does not answer
// stops the build (-Werror=switch). The advertisement replies of the hosts
// that fake them come from the table (bridge/host_replies.h).
//
// Threads: main thread only, like the game that calls them.
#pragma once

#include <string>

#include "bridge/host_methods.h"

namespace bridge {

class HostCalls {
public:
    virtual ~HostCalls() = default;
    // Each returns false when the host cannot answer the method (the call
    // is a no-op).
    virtual bool call(HostMethodId method) = 0;
    virtual bool callWithString(HostMethodId method, const std::string& argument) = 0;
    // The host's turn once every frame (a frame task of the director, after
    // the scene's actions and timers), with the driver's clock: a host
    // without a platform of its own answers its queued replies here.
    virtual void tick(double clock) { (void)clock; }
    // True while the host shows a dialog of its own over the game (the
    // game's idle hints wait meanwhile). A host whose dialogs stop the frame
    // loop, or that has none, keeps this default.
    virtual bool showsDialog() const { return false; }
    // The game could not write the picture it was about to share (`why`:
    // the failed step and its error, already in the event log), so it does
    // not ask the host to share it. A host with dialogs of its own tells the
    // player; the others keep this default.
    virtual void sharedPictureNotWritten(const std::string& why) { (void)why; }
};

void setHostCalls(HostCalls* host);
HostCalls* hostCalls();

// The event-log text of a host call: "host METHOD SIGNATURE", and
// " ARGUMENT" after it for a call with a string.
std::string hostCallEvent(HostMethodId method, const std::string* argument = nullptr);

}  // namespace bridge
