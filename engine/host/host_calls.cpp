/*
 * Keeps one host pointer without owning it, null until set.
 */
#include "engine/host/host_calls.h"

namespace engine {

namespace {
HostCalls* gHost = nullptr;
}

void setHostCalls(HostCalls* host) { gHost = host; }

HostCalls* hostCalls() { return gHost; }

}  // namespace engine
