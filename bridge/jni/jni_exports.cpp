// The host activity's static native methods: each forwards to its entry
// point (bridge/entry_points.h) on the game's main thread. The host calls
// them on its own threads (advertisement and dialog callbacks arrive on the
// UI thread); the director runs such a call at the main thread's next frame,
// in the order the calls came, and at once when the caller is the main
// thread or no game runs yet. The library's set-up (JNI_OnLoad) belongs to
// the Android program (android/native/).
#include <jni.h>

#include <functional>
#include <type_traits>
#include <utility>

#include "bridge/entry_points.h"
#include "engine/app/director.h"
#include "jni_names.h"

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

void onMainThread(std::function<void()> call) { engine::director().runOnMainThread(std::move(call)); }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callSetAppType)(JNIEnv*, jclass, jint appType) {
    const int value = appType;
    onMainThread([value] { entry::callSetAppType(value); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callScaleMyView)(JNIEnv*, jclass, jfloat ratio) {
    const float value = ratio;
    onMainThread([value] { entry::callScaleMyView(value); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callCheckFullScreenAdStatus)(JNIEnv*, jclass) {
    onMainThread([] { entry::callCheckFullScreenAdStatus(); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callCheckRewardedVideoAdStatus)(JNIEnv*, jclass) {
    onMainThread([] { entry::callCheckRewardedVideoAdStatus(); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callSetRewardedVideoClosed)(JNIEnv*, jclass, jboolean closed) {
    const bool value = closed != JNI_FALSE;
    onMainThread([value] { entry::callSetRewardedVideoClosed(value); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callSetRewardedVideoCompleted)(JNIEnv*, jclass, jboolean completed) {
    const bool value = completed != JNI_FALSE;
    onMainThread([value] { entry::callSetRewardedVideoCompleted(value); });
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callBackOnKeyBack)(JNIEnv*, jclass) {
    onMainThread(entry::callBackOnKeyBack);
}

JNIEXPORT void JNICALL JOYFUL_JNI_ENTRY(callOnLowMemory)(JNIEnv*, jclass) {
    onMainThread(entry::callOnLowMemory);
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
