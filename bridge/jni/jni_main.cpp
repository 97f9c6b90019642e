// The native library's JNI face: JNI_OnLoad installs the JNI host calls and
// creates the application object; the host activity's seven static native
// methods forward to the entry points.
#include <jni.h>

#include <cstdlib>

#include "app/game_application.h"
#include "app/game_state.h"
#include "bridge/entry_points.h"
#include "bridge/jni/jni_host_calls.h"
#include "engine/app/director.h"
#include "engine/host/host_calls.h"
#include "jni_names.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    joyjni::transport().attach(vm, static_cast<JNIEnv*>(env), AppActivityClassName);
    engine::setHostCalls(&joyjni::transport());
    // The one application object; it lives until the process ends. A second
    // creation replaces the first as the engine's instance.
    static GameApplication* application = nullptr;
    delete application;
    application = new GameApplication();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    void* env = nullptr;
    vm->GetEnv(&env, JNI_VERSION_1_6);
    if (engine::hostCalls() == &joyjni::transport()) engine::setHostCalls(nullptr);
    joyjni::transport().detach(static_cast<JNIEnv*>(env));
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callSetAppType)(JNIEnv*, jclass, jint appType) {
    entry::callSetAppType(appType);
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callScaleMyView)(JNIEnv*, jclass, jfloat ratio) {
    entry::callScaleMyView(ratio);
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callCheckFullScreenAdStatus)(JNIEnv*, jclass) {
    entry::callCheckFullScreenAdStatus();
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callCheckRewardedVideoAdStatus)(JNIEnv*, jclass) {
    entry::callCheckRewardedVideoAdStatus();
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callSetRewardedVideoClosed)(JNIEnv*, jclass, jboolean closed) {
    entry::callSetRewardedVideoClosed(closed != JNI_FALSE);
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callSetRewardedVideoCompleted)(JNIEnv*, jclass, jboolean completed) {
    entry::callSetRewardedVideoCompleted(completed != JNI_FALSE);
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callBackOnKeyBack)(JNIEnv*, jclass) {
    entry::callBackOnKeyBack();
    // Inside the host there is no frame loop of ours to wind down: once the
    // engine has stopped, the process ends with the engine's exit status.
    if (engine::director().hasEnded()) std::exit(engine::director().exitCode());
}

}  // extern "C"
