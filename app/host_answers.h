// The game's answers to the two entry points that reach past the bridge
// (bridge/game_answers.h): the store flavour and the confirmed exit dialog.
#pragma once

// Installs them; the game application does at its creation, before the host
// can call in. Calling it again changes nothing.
void InstallHostAnswers();
