// Test-only natives for the JVM test: they drive the game that the product
// library holds (set-up, frames, state reads) and make the bridge call every
// host method. Linked against the product library, so both share one engine.
#include <jni.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/game_state.h"
#include "bridge/bridge_class.h"
#include "bridge/jni/game_thread.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/store/key_value_store.h"
#include "screens/scene_table.h"

// The ## operator pastes its operands unexpanded, so the middle macro is needed to expand
// JOYFUL_JNI_HARNESS_PREFIX first. With a prefix of Java_a_B, HARNESS(step) becomes Java_a_B_step,
// the form of name by which the JVM looks up a native method.
#define HARNESS_CAT_(prefix, method) prefix##_##method
#define HARNESS_CAT(prefix, method) HARNESS_CAT_(prefix, method)
#define HARNESS(method) HARNESS_CAT(JOYFUL_JNI_HARNESS_PREFIX, method)

using engine::director;

namespace {

class HarnessView : public engine::View {
public:
    const std::string& name() const override { return name_; }
    engine::Size frameSize() const override { return size_; }
    std::string name_;
    engine::Size size_{1024, 768};
};

// The view factory hands out this object's address, so it is a function static that stays in place
// once made. Being shared, it also lets launch set the size before the factory is asked for a
// view.
HarnessView& view() {
    static HarnessView v;
    return v;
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

// The writable directory has to be set before the store is opened, as the store's path is built
// from it. An empty assets path leaves the assets directory as it was. The factory is only
// registered here; its body runs when a view is asked for.
JNIEXPORT void JNICALL HARNESS(setUp)(JNIEnv* env, jclass, jstring dataDir, jstring assetsDir) {
    engine::FileSystem::instance().setWritableDirectory(text(env, dataDir));
    const std::string assets = text(env, assetsDir);
    if (!assets.empty()) engine::FileSystem::instance().setAssetsDirectory(assets);
    director().store().open(engine::FileSystem::instance().writableDirectory() + engine::KeyValueStore::kFileName);
    if (std::getenv("JOYFUL_JNI_LOG")) engine::eventLog().setStream(stdout);
    director().setViewFactory([](const std::string& name) -> engine::View* {
        view().name_ = name;
        return &view();
    });
}

JNIEXPORT void JNICALL HARNESS(launch)(JNIEnv*, jclass, jint width, jint height) {
    // The size is set before the launch call, so start-up code that asks the view for its frame
    // size gets the new one.
    view().size_ = {float(width), float(height)};
    director().setView(nullptr);
    InstallSceneTable();
    if (engine::Application* app = engine::Application::getInstance()) app->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL HARNESS(step)(JNIEnv*, jclass, jdouble seconds) {
    // Time is counted in frames of 1/60 second and rounded to the nearest: 0.5 gives 30 frames,
    // 0.01 gives 1 and 0.008 gives none. Nothing waits for real time to pass.
    const long frames = std::lround(seconds * 60);
    for (long i = 0; i < frames; ++i) director().stepFrame();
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

// A native method runs on the Java thread that calls it, so the test picks the thread by where it
// makes this call.
JNIEXPORT void JNICALL HARNESS(bindGameThread)(JNIEnv*, jclass) { joyjni::bindGameThread(); }

JNIEXPORT void JNICALL HARNESS(unbindGameThread)(JNIEnv*, jclass) { joyjni::unbindGameThread(); }

}  // extern "C"
