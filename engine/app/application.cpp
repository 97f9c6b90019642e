/*
 * Keeps a pointer to the most recently constructed Application and provides the default openURL,
 * which writes to the event log.
 */
#include "engine/app/application.h"

#include <string>

#include "engine/core/event_log.h"

namespace engine {

namespace {
Application* current = nullptr;
}

Application::Application() { current = this; }

Application::~Application() {
    // Destroying an older instance leaves a newer one registered.
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

bool Application::openURL(const char* url) {
    if (!url || !*url) return false;
    eventLog().event(std::string("log open ") + url);
    return true;
}

}  // namespace engine
