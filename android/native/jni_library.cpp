// The native library's set-up: JNI_OnLoad makes the JNI transport for the
// game's host class, installs it as the game's host, the routes of the
// scene table (so an entry point the host calls before the launch, a
// confirmed exit, finds its way) and the one application object.
#include <jni.h>

#include "android/native/android_game.h"
#include "app/game_application.h"
#include "app/game_state.h"
#include "app/routes.h"
#include "bridge/host_calls.h"
#include "bridge/jni/jni_host_calls.h"
#include "screens/scene_table.h"

namespace joyandroid {

namespace {
joyjni::JniHostCalls* gTransport = nullptr;
}

joyjni::JniHostCalls* transport() { return gTransport; }

}  // namespace joyandroid

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // The host class is the game's AppActivityClassName, asked at each call.
    static joyjni::JniHostCalls transport([] { return AppActivityClassName; });
    transport.attach(vm, static_cast<JNIEnv*>(env));
    joyandroid::gTransport = &transport;
    bridge::setHostCalls(&transport);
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
    joyjni::JniHostCalls* transport = joyandroid::transport();
    if (!transport) return;
    if (bridge::hostCalls() == transport) bridge::setHostCalls(nullptr);
    transport->detach(static_cast<JNIEnv*>(env));
    joyandroid::gTransport = nullptr;
}

}  // extern "C"
