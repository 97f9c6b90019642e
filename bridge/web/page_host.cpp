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
}  // namespace

bool PageHost::call(HostMethodId method) { return hand(method, nullptr); }

bool PageHost::callWithString(HostMethodId method, const std::string& argument) { return hand(method, &argument); }

bool PageHost::hand(HostMethodId method, const std::string* argument) {
    engine::eventLog().event(bridge::hostCallEvent(method, argument));
    const HostMethod& row = hostMethod(method);
    switch (method) {
    case HostMethodId::RequestBannerAd:
    case HostMethodId::ShowBannerAd:
    case HostMethodId::HideBannerAd:
    case HostMethodId::RequestNewInterstitial:
    case HostMethodId::ShowFullScreenAd:
    case HostMethodId::RequestNewRewardedVideo:
    case HostMethodId::ShowRewardedVideo:
    case HostMethodId::OpenShare:
    case HostMethodId::SaveToGallary:
    case HostMethodId::MoreApps:
    case HostMethodId::RateUs:
    case HostMethodId::ExitGamePopup:
    case HostMethodId::ExitGameAdPopup:
        // The page answers each itself (web/host.js); one it lacks is a call
        // that was not answered.
        break;
    }
    return page_.call(row.name, row.signature, argument);
}

bool PageHost::report(const std::string& entry, double argument, double delay) {
    const EntryPoint* row = findEntryPoint(entry);
    if (!row) return false;
    if (delay < 0) return true;
    reports_.push_back({engine::director().clockTime() + delay, row->id, argument});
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
    for (const Report& r : due) callEntryPoint(r.entry, r.argument);
}

bool PageHost::callEntry(const std::string& entry, double argument) {
    const EntryPoint* row = findEntryPoint(entry);
    if (!row) return false;
    callEntryPoint(row->id, argument);
    return true;
}

}  // namespace web
