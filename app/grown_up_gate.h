// The grown-ups' gate: before anything that leaves the game or changes what
// it keeps (share, more apps, a photo's export or removal), a question that a
// grown-up reads and a young child does not: "tap the number forty-two" in
// words, over four numbers in digits. It is asked anew every time (never the
// same number twice in a row, the four numbers in a new order).
//
// It is the director's overlay while it is up (engine/app/director.h): the
// scene goes on behind a veil and hears none of the input. A tap on a
// number (pressed and released on it) answers; a tap on the close button or
// beside the board, or the back key, dismisses it; the two digits typed on a
// keyboard answer too. A wrong answer closes it just as a dismissal does.
// Only the right answer runs what was asked for; then the gate is down
// already, so a host's dialog or a new scene may follow at once.
//
// The event log: "gate asked" when it comes up, "gate passed" on the right
// answer, "gate refused" on a wrong answer or a dismissal.
#pragma once

#include <functional>

#include "engine/core/geometry.h"

// Shows the gate (in place of one already up, which then counts as refused);
// `passed` runs once it is answered rightly.
void AskGrownUp(std::function<void()> passed);
bool GrownUpGateShowing();
// The number asked and the four offered (while it shows; 0 otherwise).
int GrownUpGateNumber();
int GrownUpGateChoice(int button);
// Which button (0 to 3) answers rightly, or (right false) one that does not;
// -1 while no gate shows.
int GrownUpGateAnswerButton(bool right);
// The on-screen centre of a number button, in design points.
engine::Vec2 GrownUpGateButtonCentre(int button);
// Takes the gate down unanswered and without a log line, and forgets the
// number asked last (the launch; a test's reset).
void DropGrownUpGate();
