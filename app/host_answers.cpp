#include "app/host_answers.h"

#include "app/game_state.h"
#include "app/routes.h"
#include "bridge/game_answers.h"
#include "engine/app/director.h"

using engine::director;

namespace {

class HostAnswers : public bridge::GameAnswers {
public:
    void setAppType(int appType) override {
        if (appType == 1) isAmazonApp = true;
    }

    // Where the confirmed exit dialog leads: -1 (asked on the title screen)
    // ends the game, 0 opens the title screen, any other value the level
    // screen with an interstitial, both through a loading screen.
    void backOnKeyBack() override {
        if (keyBackPopupAction == -1) {
            director().end(0);
        } else if (keyBackPopupAction == 0) {
            director().replaceScene(LoadingScene(kTitleLevel, false), 1.0f);
        } else {
            director().replaceScene(LoadingScene(kLevelScreenLevel, true), 1.0f);
        }
    }
};

}  // namespace

void InstallHostAnswers() {
    static HostAnswers answers;
    bridge::setGameAnswers(&answers);
}
