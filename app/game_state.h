// Process-wide game state: the sound switch, the level being played, where
// the host's back-key callback leads, two flags and the appearance
// selections of the bride and groom. The sound switch and the level played
// last are kept between runs (app/kept_settings.h); the rest starts afresh.
#pragma once

extern int Music;                // 1 = sound audible, 0 = volumes held near zero
extern unsigned int SFX;         // id of the last effect started by playSFX
extern int whichLevel;           // the activity being played or last played
extern int keyBackPopupAction;   // -1 quit, 0 title screen, other: level screen
extern bool isIphone5;           // turns on the screen fit (set at launch)
extern bool isAmazonApp;         // store flavour reported by the host
extern const char* AppActivityClassName;  // JNI class path of the host activity

// Appearance selections: 0 = nothing chosen, otherwise the item number.
extern int WhichHairTouch;
extern int WhichBlushTouch;
extern int WhichBindiTouch;
extern int WhichNoseRingTouch;
extern int WhichEyeBallTouch;
extern int WhichEyeLashTouch;
extern int WhichEyeShadowTouch;
extern int WhichLipstickTouch;
extern int WhichEaringTouch;
extern int WhichNecklaceTouch;
extern int WhichTikkaTouch;
extern int WhichDressTouch;
constexpr int kMenDressSlots = 30;
extern int WhichMenDressTouch[kMenDressSlots];

// Restores every variable to its load-time value (tests start each case
// from a fresh process state).
void ResetGameStateForTests();
