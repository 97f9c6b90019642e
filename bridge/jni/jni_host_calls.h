// Host calls over JNI: each call looks up the static method of the host
// class that its row of the host-method table names, by name and signature,
// and calls it. The host class is named by the function the transport is
// made with, asked at each call; the class it names at attach() is looked
// up once, on the thread that loads the library (the only place where the
// application's class loader is sure to be in reach), and kept as a global
// reference.
//
// Threads: any thread may call; a thread the VM does not know is attached
// to it. attach() and detach() belong to the library's load and unload.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

#include "bridge/host_calls.h"

namespace joyjni {

class JniHostCalls : public bridge::HostCalls {
public:
    // Names the host class (a JNI class path such as "org/pkg/HostActivity")
    // at each call; it may answer null (no host: the call does nothing).
    using ClassName = std::function<const char*()>;
    explicit JniHostCalls(ClassName hostClass) : className_(std::move(hostClass)) {}

    // Keeps the VM and a global reference to the class named now.
    void attach(JavaVM* vm, JNIEnv* env);
    void detach(JNIEnv* env);
    JavaVM* vm() const { return vm_; }

    bool call(HostMethodId method) override;
    bool callWithString(HostMethodId method, const std::string& argument) override;

private:
    // The JNIEnv of the calling thread (attached when it is not yet).
    JNIEnv* env();
    // The class to call into; `local` is set when the caller must delete it.
    jclass classFor(JNIEnv* env, const char* className, bool& local);
    // Shared by both calls; `argument` null = no argument.
    bool invoke(HostMethodId method, const std::string* argument);

    ClassName className_;
    JavaVM* vm_ = nullptr;
    jclass hostClass_ = nullptr;  // global reference
    std::string hostClassName_;
};

// Writes a line to the platform log (logcat on Android, standard error elsewhere).
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace joyjni
