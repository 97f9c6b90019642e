// The page side of the host transport in the browser: calls go to the script
// host `Module.joyfulHost` of the page (web/host.js), and the page reports
// back through the exported `joyful_host_report`.
#include <emscripten.h>

#include "bridge/web/page_script.h"

namespace web {

namespace {
PageHost* reportTarget = nullptr;
}

bool BrowserPageScript::call(const std::string& method, const std::string& signature, const std::string* argument) {
    const int handled = EM_ASM_INT(
        {
            var host = Module["joyfulHost"];
            var name = UTF8ToString($0);
            if (!host || typeof host[name] !== "function") return 0;
            try {
                host[name]($2 ? UTF8ToString($1) : undefined, UTF8ToString($3));
            } catch (e) {
                console.error("host " + name + ": " + e);
            }
            return 1;
        },
        method.c_str(), argument ? argument->c_str() : "", argument ? 1 : 0, signature.c_str());
    return handled != 0;
}

void setReportTarget(PageHost* host) { reportTarget = host; }

void setPageStatus(const char* status, int code, const std::string& detail) {
    EM_ASM(
        {
            if (Module["joyfulStatus"]) Module["joyfulStatus"](UTF8ToString($0), $1, UTF8ToString($2));
        },
        status, code, detail.c_str());
}

void syncStoreToPage() {
    EM_ASM({
        if (Module["joyfulSyncStore"]) Module["joyfulSyncStore"]();
    });
}

}  // namespace web

// Called by the page: `entry` after `delay` seconds of driver time (negative:
// never). Returns 0 for an unknown entry point or when no game runs.
extern "C" EMSCRIPTEN_KEEPALIVE int joyful_host_report(const char* entry, double argument, double delay) {
    if (!web::reportTarget || !entry) return 0;
    return web::reportTarget->report(entry, argument, delay) ? 1 : 0;
}
