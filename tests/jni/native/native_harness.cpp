// Test-only natives for the JVM test: they drive the game that the product
// library holds as the Android program does (the game made for the app's
// folders on the thread that runs it, its launch on a front end, one frame
// at a time, the process's end once the game has ended), read its state and
// make the bridge call every host method. Linked against the product
// library, so both share one engine.
#include <jni.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <memory>

#include "android/native/android_game.h"
#include "app/game_state.h"
#include "bridge/bridge_class.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/input/input.h"
#include "engine/platform/front_end.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

// The ## operator pastes its operands unexpanded, so the middle macro is needed to expand
// JOYFUL_JNI_HARNESS_PREFIX first. With a prefix of Java_a_B, HARNESS(step) becomes Java_a_B_step,
// the form of name by which the JVM looks up a native method.
#define HARNESS_CAT_(prefix, method) prefix##_##method
#define HARNESS_CAT(prefix, method) HARNESS_CAT_(prefix, method)
#define HARNESS(method) HARNESS_CAT(JOYFUL_JNI_HARNESS_PREFIX, method)

using engine::director;

namespace {

// The game as the Android program holds it, and the front end it runs on
// (headless here: the JVM has no drawing surface).
std::unique_ptr<joyandroid::AndroidGame>& game() {
    static std::unique_ptr<joyandroid::AndroidGame> g;
    return g;
}
std::unique_ptr<engine::FrontEnd>& frontEnd() {
    static std::unique_ptr<engine::FrontEnd> f;
    return f;
}

// A null string gives an empty one, and so does a failed fetch. The characters are copied before
// they are released, because the JVM's pointer is not valid afterwards.
std::string text(JNIEnv* env, jstring value) {
    if (!value) return {};
    const char* chars = env->GetStringUTFChars(value, nullptr);
    if (!chars) return {};
    std::string result(chars);
    env->ReleaseStringUTFChars(value, chars);
    return result;
}

// Storage for a host class path set from Java (AppActivityClassName points into it).
std::string& hostClassOverride() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" {

// Makes the game for the files directory `filesDir` with the assets of
// `assetsDir`, on the calling thread, which becomes the game's thread.
JNIEXPORT void JNICALL HARNESS(setUp)(JNIEnv* env, jclass, jstring filesDir, jstring assetsDir) {
    if (std::getenv("JOYFUL_JNI_LOG")) engine::eventLog().setStream(stdout);
    game() = std::make_unique<joyandroid::AndroidGame>(joyandroid::AndroidFolders{text(env, filesDir), text(env, assetsDir)});
}

JNIEXPORT jboolean JNICALL HARNESS(launch)(JNIEnv*, jclass, jint width, jint height) {
    if (!game() || !game()->ok()) return JNI_FALSE;
    frontEnd() = joyandroid::makeFrontEnd({float(width), float(height)});
    if (!frontEnd()) return JNI_FALSE;
    return game()->launch(*frontEnd()) ? JNI_TRUE : JNI_FALSE;
}

// Frames as the Android program's loop runs them; once the game has ended
// the process ends with its status, as the program's does.
JNIEXPORT void JNICALL HARNESS(step)(JNIEnv*, jclass, jdouble seconds) {
    const long frames = std::lround(seconds * 60);
    for (long i = 0; i < frames; ++i) {
        if (!game()->frame()) {
            const int status = game()->finish();
            std::fflush(stdout);
            std::exit(status);
        }
    }
}

// The back key as the window sends it, queued for the next frame.
JNIEXPORT void JNICALL HARNESS(pressBack)(JNIEnv*, jclass) {
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::Key;
    event.keyCode = engine::kKeyBack;
    director().queueInput(event);
}

JNIEXPORT jdouble JNICALL HARNESS(clock)(JNIEnv*, jclass) { return director().clockTime(); }

JNIEXPORT jstring JNICALL HARNESS(sceneName)(JNIEnv* env, jclass) {
    engine::Scene* scene = director().currentScene();
    // With no current scene Java gets an empty string and not null.
    return env->NewStringUTF(scene ? scene->contentName().c_str() : "");
}

JNIEXPORT jboolean JNICALL HARNESS(storeBool)(JNIEnv* env, jclass, jstring key) {
    return director().store().getBoolForKey(text(env, key)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jfloat JNICALL HARNESS(storeFloat)(JNIEnv* env, jclass, jstring key) {
    return director().store().getFloatForKey(text(env, key));
}

JNIEXPORT jboolean JNICALL HARNESS(isAmazonApp)(JNIEnv*, jclass) { return isAmazonApp ? JNI_TRUE : JNI_FALSE; }

JNIEXPORT void JNICALL HARNESS(setKeyBackPopupAction)(JNIEnv*, jclass, jint action) {
    keyBackPopupAction = action;
}

JNIEXPORT void JNICALL HARNESS(useHostClass)(JNIEnv* env, jclass, jstring classPath) {
    // Null puts the built-in host class back, so a test can undo its override.
    if (!classPath) {
        AppActivityClassName = JOYFUL_HOST_CLASS;
        return;
    }
    // AppActivityClassName holds only a pointer, so the text must live in the static string; a
    // temporary's pointer would dangle. The pointer is taken again after each assignment because
    // the string may have moved its buffer.
    hostClassOverride() = text(env, classPath);
    AppActivityClassName = hostClassOverride().c_str();
}

JNIEXPORT void JNICALL HARNESS(callEveryHostMethod)(JNIEnv*, jclass) {
    BridgeClass::requestBannerAd();
    BridgeClass::showBannerAd();
    BridgeClass::hideBannerAd();
    BridgeClass::requestFullScreenAd();
    BridgeClass::showFullScreenAd();
    BridgeClass::requestRewardedVideo();
    BridgeClass::showRewardedVideo();
    BridgeClass::shareImage();
    // The path has a space in it, so the Java side can check that it arrives whole.
    BridgeClass::saveToGallary("/sdcard/Pictures/joyful day.png");
    BridgeClass::moreApps();
    BridgeClass::rateUs();
    BridgeClass::exitGamePopup();
    BridgeClass::exitGameAdPopup();
}

JNIEXPORT jboolean JNICALL HARNESS(hasEnded)(JNIEnv*, jclass) {
    return director().hasEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL HARNESS(decodedPictureBytes)(JNIEnv*, jclass) {
    return jlong(engine::TextureCache::instance().decodedBytes());
}

JNIEXPORT jint JNICALL HARNESS(pictureCount)(JNIEnv*, jclass) {
    return jint(engine::TextureCache::instance().size());
}

}  // extern "C"
