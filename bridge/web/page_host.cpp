/*
 * Passes each host call to the page under the name and signature of its table row and queues the
 * timed replies that three of the methods call for. Both public calls go through hand; report is
 * the way back, turning an entry name into its id and queueing it in the same replies_ that tick
 * runs.
 */
#include "bridge/web/page_host.h"

#include "bridge/entry_points.h"
#include "engine/core/event_log.h"

namespace web {

bool PageHost::call(HostMethodId method) { return hand(method, nullptr); }

bool PageHost::callWithString(HostMethodId method, const std::string& argument) { return hand(method, &argument); }

bool PageHost::hand(HostMethodId method, const std::string* argument) {
    // Logged before the page is asked, so a call it turns down is in the log too.
    engine::eventLog().event(bridge::hostCallEvent(method, argument));
    const HostMethod& row = hostMethod(method);
    // A method the page lacks is a call that was not answered.
    if (!page_.call(row.name, row.signature, argument)) return false;
    // Reached only when the page took the call, so a request it lacks gets no reply.
    switch (method) {
    case HostMethodId::RequestNewInterstitial:
        replies_.interstitialRequested();
        break;
    case HostMethodId::RequestNewRewardedVideo:
        replies_.rewardedVideoRequested();
        break;
    case HostMethodId::ShowRewardedVideo:
        replies_.rewardedVideoShown();
        break;
    case HostMethodId::RequestBannerAd:
    case HostMethodId::ShowBannerAd:
    case HostMethodId::HideBannerAd:
    case HostMethodId::ShowFullScreenAd:
    case HostMethodId::OpenShare:
    case HostMethodId::SaveToGallary:
    case HostMethodId::MoreApps:
    case HostMethodId::RateUs:
    case HostMethodId::ExitGamePopup:
    case HostMethodId::ExitGameAdPopup:
        // The page shows these itself (web/host.js).
        break;
    }
    return true;
}

bool PageHost::report(const std::string& entry, double argument, double delay) {
    const EntryPoint* row = findEntryPoint(entry);
    if (!row) return false;
    replies_.report(row->id, argument, delay);
    return true;
}

}  // namespace web
