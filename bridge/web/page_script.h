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

}  // namespace web
