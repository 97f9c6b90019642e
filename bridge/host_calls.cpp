/*
 * Holds the one host pointer the game calls through, null until set and never deleted here, and
 * words host calls for the event log.
 */
#include "bridge/host_calls.h"

namespace bridge {

namespace {
HostCalls* gHost = nullptr;
}

void setHostCalls(HostCalls* host) { gHost = host; }

HostCalls* hostCalls() { return gHost; }

std::string hostCallEvent(HostMethodId method, const std::string* argument) {
    const HostMethod& row = hostMethod(method);
    std::string event = std::string("host ") + row.name + " " + row.signature;
    if (argument) event += " " + *argument;
    return event;
}

}  // namespace bridge
