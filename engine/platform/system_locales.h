// The system's preferred languages, most preferred first, as SDL reads them
// on each platform (the locale settings on the desktop, the device's
// languages on Android, the browser's on the page): "hi_IN", "en", ... An
// empty list when the system says nothing (or SDL cannot tell).
//
// Threads: main thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {

std::vector<std::string> systemLocales();

}  // namespace engine
