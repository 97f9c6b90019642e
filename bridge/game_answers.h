// What two entry points need of the game itself, which the bridge does not
// reach: `callSetAppType` records the store flavour, `callBackOnKeyBack`
// leaves for where the exit dialog leads. The game installs its answers at
// start-up (app/host_answers.cpp); until then both entry points do nothing.
#pragma once

namespace bridge {

class GameAnswers {
public:
    virtual ~GameAnswers() = default;
    // The host reported its app type (1: the Amazon build).
    virtual void setAppType(int appType) = 0;
    // The player confirmed the exit dialog.
    virtual void backOnKeyBack() = 0;
};

void setGameAnswers(GameAnswers* answers);
GameAnswers* gameAnswers();

}  // namespace bridge
