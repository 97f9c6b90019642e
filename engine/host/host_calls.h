// How the game reaches its host: call a static method of the host class by
// name and JNI signature, optionally with one string argument. The JNI
// transport serves Android and the JVM tests; the desktop host implements
// every method itself.
#pragma once

#include <string>

namespace engine {

class HostCalls {
public:
    virtual ~HostCalls() = default;
    // Returns false when the method cannot be found (the call is a no-op).
    virtual bool callStaticVoid(const char* className, const char* method, const char* signature) = 0;
    virtual bool callStaticVoidWithString(const char* className, const char* method, const char* signature,
                                          const std::string& argument) = 0;
};

void setHostCalls(HostCalls* host);
HostCalls* hostCalls();

}  // namespace engine
