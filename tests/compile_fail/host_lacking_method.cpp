// A host that does not answer one host method (saveToGallary). It must not
// compile: with -Werror=switch the compiler stops at its switch and names
// the method. The test host_lacking_a_method_does_not_compile builds it on
// its own and expects exactly that; the normal build never does.
#include <string>

#include "bridge/host_calls.h"

namespace {

class ForgetfulHost : public bridge::HostCalls {
public:
    bool call(HostMethodId method) override { return answer(method); }
    bool callWithString(HostMethodId method, const std::string&) override { return answer(method); }

private:
    static bool answer(HostMethodId method) {
        switch (method) {
        case HostMethodId::RequestBannerAd:
        case HostMethodId::ShowBannerAd:
        case HostMethodId::HideBannerAd:
        case HostMethodId::RequestNewInterstitial:
        case HostMethodId::ShowFullScreenAd:
        case HostMethodId::RequestNewRewardedVideo:
        case HostMethodId::ShowRewardedVideo:
        case HostMethodId::OpenShare:
        case HostMethodId::MoreApps:
        case HostMethodId::RateUs:
        case HostMethodId::ExitGamePopup:
        case HostMethodId::ExitGameAdPopup:
            return true;
        }
        return false;
    }
};

}  // namespace

bridge::HostCalls* forgetfulHost() {
    static ForgetfulHost host;
    return &host;
}
