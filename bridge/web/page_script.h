// The browser's page script (web builds only): hands host calls to the page's
// script host and takes its reports for one PageHost.
#pragma once

#include "bridge/web/page_host.h"

namespace web {

class BrowserPageScript : public PageScript {
public:
    bool call(const std::string& method, const std::string& signature, const std::string* argument) override;
};

// The host that the page's reports go to (null: reports are refused).
void setReportTarget(PageHost* host);

// Tells the page where the game is, for the player and for browser tests:
// "running", "finished" (the script ended; the player carries on), "ended"
// (the game ended, with its exit code), "failed" (a bad option or script
// line, with the message).
void setPageStatus(const char* status, int code, const std::string& detail);
// Asks the page to save the writable folder to the browser's storage.
void syncStoreToPage();

}  // namespace web
