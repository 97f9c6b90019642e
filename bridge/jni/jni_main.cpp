// The native library's JNI face: JNI_OnLoad installs the JNI host calls and
// creates the application object; the host activity's static native methods
// forward to the entry points, on the game's thread.
#include <jni.h>

#include <cstdlib>
#include <type_traits>

#include "app/game_application.h"
#include "app/game_state.h"
#include "app/routes.h"
#include "bridge/entry_points.h"
#include "bridge/host_calls.h"
#include "bridge/jni/game_thread.h"
#include "bridge/jni/jni_host_calls.h"
#include "engine/app/director.h"
#include "jni_names.h"
#include "screens/scene_table.h"

namespace {

// The JNI type of each argument type an entry point takes.
template <typename T>
struct JniArg;
template <>
struct JniArg<int> {
    using type = jint;
};
template <>
struct JniArg<float> {
    using type = jfloat;
};
template <>
struct JniArg<bool> {
    using type = jboolean;
};

// The C type an export of entry point F must have.
template <typename F>
struct JniExportOf;
template <typename... Args>
struct JniExportOf<void(Args...)> {
    using type = void (*)(JNIEnv*, jclass, typename JniArg<Args>::type...);
};

// Inside the host there is no frame loop of ours to wind down: once the
// engine has stopped, the process ends with the engine's exit status.
void backOnKeyBack() {
    entry::callBackOnKeyBack();
    if (engine::director().hasEnded()) std::exit(engine::director().exitCode());
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    joyjni::transport().attach(vm, static_cast<JNIEnv*>(env), AppActivityClassName);
    bridge::setHostCalls(&joyjni::transport());
    // The routes are there from the load on, so an entry point the host
    // calls before the launch (a confirmed exit) finds its way.
    SetRoutes(SceneTableRoutes());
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
    if (bridge::hostCalls() == &joyjni::transport()) bridge::setHostCalls(nullptr);
    joyjni::transport().detach(static_cast<JNIEnv*>(env));
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callSetAppType)(JNIEnv*, jclass, jint appType) {
    const int value = appType;
    joyjni::runOnGameThread([value] { entry::callSetAppType(value); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callScaleMyView)(JNIEnv*, jclass, jfloat ratio) {
    const float value = ratio;
    joyjni::runOnGameThread([value] { entry::callScaleMyView(value); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callCheckFullScreenAdStatus)(JNIEnv*, jclass) {
    joyjni::runOnGameThread([] { entry::callCheckFullScreenAdStatus(); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callCheckRewardedVideoAdStatus)(JNIEnv*, jclass) {
    joyjni::runOnGameThread([] { entry::callCheckRewardedVideoAdStatus(); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callSetRewardedVideoClosed)(JNIEnv*, jclass, jboolean closed) {
    const bool value = closed != JNI_FALSE;
    joyjni::runOnGameThread([value] { entry::callSetRewardedVideoClosed(value); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callSetRewardedVideoCompleted)(JNIEnv*, jclass, jboolean completed) {
    const bool value = completed != JNI_FALSE;
    joyjni::runOnGameThread([value] { entry::callSetRewardedVideoCompleted(value); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callBackOnKeyBack)(JNIEnv*, jclass) {
    joyjni::runOnGameThread(backOnKeyBack);
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callOnLowMemory)(JNIEnv*, jclass) {
    joyjni::runOnGameThread(entry::callOnLowMemory);
}

}  // extern "C"

// Every row of the entry-point list has an export of the matching JNI type
// (a row without one does not compile), so the guide's signatures, taken
// from the same list, are the exports' own.
#define JOYFUL_CHECK_EXPORT(id, function, does, when)                                                        \
    static_assert(std::is_same_v<decltype(&JOYFUL_JNI_ENTRY(function)),                                   \
                                 JniExportOf<decltype(entry::function)>::type>,                            \
                  "the JNI export of " #function " does not match the entry point");
JOYFUL_ENTRY_POINTS(JOYFUL_CHECK_EXPORT)
#undef JOYFUL_CHECK_EXPORT
