// Host calls over JNI: each call looks up the static method of the host
// class that its row of the host-method table names, by name and signature,
// and calls it. The host class is the game's `AppActivityClassName`, read at
// each call; the configured one is looked up once, on the thread that loads
// the library (the only place where the application's class loader is sure
// to be in reach), and kept as a global reference.
#pragma once

#include <jni.h>

#include <string>

#include "bridge/host_calls.h"

namespace joyjni {

class JniHostCalls : public bridge::HostCalls {
public:
    // Keeps the VM and a global reference to `hostClass` (a JNI class path).
    void attach(JavaVM* vm, JNIEnv* env, const char* hostClass);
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

    JavaVM* vm_ = nullptr;
    jclass hostClass_ = nullptr;  // global reference
    std::string hostClassName_;
};

// The process-wide transport installed by JNI_OnLoad.
JniHostCalls& transport();

// Writes a line to the platform log (logcat on Android, standard error elsewhere).
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace joyjni
