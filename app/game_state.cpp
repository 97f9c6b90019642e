/*
 * Defines the game's process-wide variables with their starting values, and a function that puts
 * those same values back. Each value stands twice, once in its definition and once in the reset,
 * so a new variable or a changed default must be entered in both places.
 */
#include "app/game_state.h"

#include <algorithm>

#include "app/grown_up_gate.h"

// Every variable starts from a constant; nothing initialises them at start-up.
int Music = 1;
unsigned int SFX = 0;
int whichLevel = 1;
int keyBackPopupAction = -1;
bool isIphone5 = false;
bool isAmazonApp = false;
const char* AppActivityClassName = JOYFUL_HOST_CLASS;

int WhichHairTouch = 0;
int WhichBlushTouch = 0;
int WhichBindiTouch = 0;
int WhichNoseRingTouch = 0;
int WhichEyeBallTouch = 0;
int WhichEyeLashTouch = 0;
int WhichEyeShadowTouch = 0;
int WhichLipstickTouch = 0;
int WhichEaringTouch = 0;
int WhichNecklaceTouch = 0;
int WhichTikkaTouch = 0;
int WhichDressTouch = 0;
int WhichMenDressTouch[kMenDressSlots] = {};

void ResetGameStateForTests() {
    DropGrownUpGate();
    Music = 1;
    SFX = 0;
    whichLevel = 1;
    keyBackPopupAction = -1;
    isIphone5 = false;
    isAmazonApp = false;
    AppActivityClassName = JOYFUL_HOST_CLASS;

    WhichHairTouch = 0;
    WhichBlushTouch = 0;
    WhichBindiTouch = 0;
    WhichNoseRingTouch = 0;
    WhichEyeBallTouch = 0;
    WhichEyeLashTouch = 0;
    WhichEyeShadowTouch = 0;
    WhichLipstickTouch = 0;
    WhichEaringTouch = 0;
    WhichNecklaceTouch = 0;
    WhichTikkaTouch = 0;
    WhichDressTouch = 0;
    // Covers slots 0 to 29 and gives the same zeros that the empty braces give at load.
    std::fill(WhichMenDressTouch, WhichMenDressTouch + kMenDressSlots, 0);
}
