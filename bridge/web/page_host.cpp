#include "bridge/web/page_host.h"

#include <algorithm>
#include <iterator>

#include "bridge/entry_points.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"

namespace web {

namespace {
// Reports due within this much of a frame's time run in that frame.
constexpr double kTimeEpsilon = 1e-6;

struct EntryPoint {
    const char* name;
    void (*call)(double argument);
};

const EntryPoint kEntries[] = {
    {"callSetAppType", [](double a) { entry::callSetAppType(static_cast<int>(a)); }},
    {"callScaleMyView", [](double a) { entry::callScaleMyView(static_cast<float>(a)); }},
    {"callCheckFullScreenAdStatus", [](double) { entry::callCheckFullScreenAdStatus(); }},
    {"callCheckRewardedVideoAdStatus", [](double) { entry::callCheckRewardedVideoAdStatus(); }},
    {"callSetRewardedVideoClosed", [](double a) { entry::callSetRewardedVideoClosed(a != 0); }},
    {"callSetRewardedVideoCompleted", [](double a) { entry::callSetRewardedVideoCompleted(a != 0); }},
    {"callBackOnKeyBack", [](double) { entry::callBackOnKeyBack(); }},
};

const EntryPoint* findEntry(const std::string& name) {
    for (const EntryPoint& e : kEntries)
        if (name == e.name) return &e;
    return nullptr;
}
}  // namespace

bool PageHost::callStaticVoid(const char*, const char* method, const char* signature) {
    const std::string m = method ? method : "", s = signature ? signature : "";
    engine::eventLog().event("host " + m + " " + s);
    return page_.call(m, s, nullptr);
}

bool PageHost::callStaticVoidWithString(const char*, const char* method, const char* signature,
                                        const std::string& argument) {
    const std::string m = method ? method : "", s = signature ? signature : "";
    engine::eventLog().event("host " + m + " " + s + " " + argument);
    return page_.call(m, s, &argument);
}

bool PageHost::report(const std::string& entry, double argument, double delay) {
    if (!findEntry(entry)) return false;
    if (delay < 0) return true;
    reports_.push_back({engine::director().clockTime() + delay, entry, argument});
    return true;
}

void PageHost::tick(double clock) {
    // An entry point may call the host again, which may report again: take
    // the due reports out first, then run them in the order they came.
    std::vector<Report> due;
    auto it = std::stable_partition(reports_.begin(), reports_.end(),
                                    [clock](const Report& r) { return r.due > clock + kTimeEpsilon; });
    std::move(it, reports_.end(), std::back_inserter(due));
    reports_.erase(it, reports_.end());
    for (const Report& r : due) callEntry(r.entry, r.argument);
}

bool PageHost::callEntry(const std::string& entry, double argument) {
    const EntryPoint* e = findEntry(entry);
    if (!e) return false;
    e->call(argument);
    return true;
}

}  // namespace web
