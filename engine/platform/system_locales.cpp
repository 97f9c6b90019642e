/*
 * Copies SDL's locale array, which ends at an entry without a language, into strings such as
 * "en_US", then frees the array.
 */
#include "engine/platform/system_locales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> systemLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string locale = l->language;
        if (l->country) locale += std::string("_") + l->country;
        out.push_back(locale);
    }
    SDL_free(locales);
    return out;
}

}  // namespace engine
