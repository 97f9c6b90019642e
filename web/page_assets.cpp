/*
 * Passes the names of needed files to the page's script and then polls it, with one ticket
 * carrying the state from request() to arrived() and awaited().
 */
#include "web/page_assets.h"

#include <emscripten.h>

namespace web {

void PageAssets::request(const std::vector<std::string>& files) {
    std::string names;
    for (const std::string& file : files) {
        if (!names.empty()) names += '\n';
        names += file;
    }
    // The page answers with a ticket to ask about, or 0 when it has them all.
    ticket_ = EM_ASM_INT(
        {
            var assets = Module["joyfulAssets"];
            return assets ? assets.request(UTF8ToString($0)) : 0;
        },
        names.c_str());
}

bool PageAssets::arrived() {
    if (ticket_ == 0) return true;
    const int there = EM_ASM_INT(
        {
            var assets = Module["joyfulAssets"];
            return !assets || assets.arrived($0) ? 1 : 0;
        },
        ticket_);
    // Once the files are there, later polls return at once without asking the page, and awaited()
    // does nothing until a request() brings a new ticket.
    if (there) ticket_ = 0;
    return there != 0;
}

void PageAssets::awaited() {
    if (ticket_ == 0) return;
    EM_ASM(
        {
            var assets = Module["joyfulAssets"];
            if (assets && assets.awaited) assets.awaited($0);
        },
        ticket_);
}

}  // namespace web
