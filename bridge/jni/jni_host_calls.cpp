/*
 * Turns a host-method id into a static Java call and returns whether that call was made. Both
 * public calls meet in invoke, which checks the argument against the method table, gets an
 * environment for the calling thread, then resolves class and method. A failed lookup clears its
 * Java exception, so none is pending at the next JNI call. Until attach has stored the VM, calls
 * return false.
 */
#include "bridge/jni/jni_host_calls.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>


#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace joyjni {

void logLine(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // Cuts the text to 511 characters plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
#ifdef __ANDROID__
    // Passed through "%s" so that a percent sign in the finished text is not read as a format
    // again.
    __android_log_print(ANDROID_LOG_DEBUG, "joyfulday", "%s", buffer);
#else
    std::fprintf(stderr, "joyfulday: %s\n", buffer);
#endif
}

void JniHostCalls::attach(JavaVM* vm, JNIEnv* env) {
    vm_ = vm;
    const char* hostClass = className_ ? className_() : nullptr;
    hostClassName_ = hostClass ? hostClass : "";
    if (!env || hostClassName_.empty()) return;
    jclass local = env->FindClass(hostClassName_.c_str());
    if (!local) {
        env->ExceptionClear();
        logLine("host class %s not found", hostClassName_.c_str());
        return;
    }
    // A local reference ends with the native call that made it; the global one stays valid across
    // calls and threads.
    hostClass_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

void JniHostCalls::detach(JNIEnv* env) {
    if (env && hostClass_) env->DeleteGlobalRef(hostClass_);
    hostClass_ = nullptr;
    vm_ = nullptr;
}

JNIEnv* JniHostCalls::env() {
    if (!vm_) return nullptr;
    void* env = nullptr;
    jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

jclass JniHostCalls::classFor(JNIEnv* env, const char* className, bool& local) {
    local = false;
    if (!className) return nullptr;
    // The cached class serves only while the name still matches the one seen at attach; another
    // name is looked up afresh.
    if (hostClass_ && hostClassName_ == className) return hostClass_;
    jclass found = env->FindClass(className);
    if (!found) {
        env->ExceptionClear();
        return nullptr;
    }
    local = true;
    return found;
}

bool JniHostCalls::invoke(HostMethodId which, const std::string* argument) {
    const HostMethod& row = hostMethod(which);
    const char* method = row.name;
    const char* signature = row.signature;
    // The variadic JNI call checks no arguments, so a mismatch must stop here: a string method
    // with a null argument gives true != false and is refused.
    if (hostMethodTakesString(which) != (argument != nullptr)) {
        logLine("host method %s%s called with the wrong arguments", method, signature);
        return false;
    }
    JNIEnv* env = this->env();
    if (!env) return false;
    const char* className = className_ ? className_() : nullptr;
    bool local = false;
    jclass cls = classFor(env, className, local);
    if (!cls) {
        logLine("host class %s not found for %s", className ? className : "(null)", method);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        env->ExceptionClear();
        logLine("host method %s%s not found in %s", method, signature, className);
        if (local) env->DeleteLocalRef(cls);
        return false;
    }
    if (argument) {
        jstring text = env->NewStringUTF(argument->c_str());
        if (!text) {
            env->ExceptionClear();
            logLine("host method %s: argument not passed", method);
            if (local) env->DeleteLocalRef(cls);
            return false;
        }
        env->CallStaticVoidMethod(cls, id, text);
        // An attached native thread may never return to Java, which would free local references,
        // so they are deleted by hand.
        env->DeleteLocalRef(text);
    } else {
        env->CallStaticVoidMethod(cls, id);
    }
    if (env->ExceptionCheck()) {
        // The host's failure stays on the host's side; the game goes on.
        env->ExceptionClear();
        logLine("host method %s%s threw", method, signature);
    }
    if (local) env->DeleteLocalRef(cls);
    // True even if the host method threw: it was reached.
    return true;
}

bool JniHostCalls::call(HostMethodId method) { return invoke(method, nullptr); }

bool JniHostCalls::callWithString(HostMethodId method, const std::string& argument) {
    return invoke(method, &argument);
}

}  // namespace joyjni
