#include "bridge/web/page_host.h"

#include "bridge/entry_points.h"
#include "engine/core/event_log.h"

namespace web {

bool PageHost::call(HostMethodId method) { return hand(method, nullptr); }

bool PageHost::callWithString(HostMethodId method, const std::string& argument) { return hand(method, &argument); }

bool PageHost::hand(HostMethodId method, const std::string* argument) {
    engine::eventLog().event(bridge::hostCallEvent(method, argument));
    const HostMethod& row = hostMethod(method);
    // A method the page lacks is a call that was not answered.
    if (!page_.call(row.name, row.signature, argument)) return false;
    // The advertisements are faked here (the page shows none); the page's
    // script shows the dialogs itself (web/host.js).
    replies_.answer(method);
    return true;
}

bool PageHost::report(const std::string& entry, double argument, double delay) {
    const EntryPoint* row = findEntryPoint(entry);
    if (!row) return false;
    replies_.report(row->id, argument, delay);
    return true;
}

}  // namespace web
