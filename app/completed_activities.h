// The activities the player has played to their end at least once. They
// are kept in the key-value store, one boolean a level ("CompletedActivity"
// and the level number), so the level screen shows them after a restart on
// every front end. These keys are the game's own: every other entry of the
// store stays as it is.
#pragma once

#include <string>

// The store key of activity `level`.
std::string CompletedActivityKey(int level);
bool IsActivityCompleted(int level);
// Records the activity in the store and flushes it; an activity already
// recorded writes nothing.
void MarkActivityCompleted(int level);
