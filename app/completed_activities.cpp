/*
 * Keeps one boolean per level, such as "CompletedActivity3"; a key not yet stored reads as false,
 * and marking checks it first, so only a new completion costs a write and a flush.
 */
#include "app/completed_activities.h"

#include "engine/app/director.h"
#include "engine/store/key_value_store.h"

using engine::director;

std::string CompletedActivityKey(int level) { return "CompletedActivity" + std::to_string(level); }

bool IsActivityCompleted(int level) { return director().store().getBoolForKey(CompletedActivityKey(level), false); }

void MarkActivityCompleted(int level) {
    if (IsActivityCompleted(level)) return;
    director().store().setBoolForKey(CompletedActivityKey(level), true);
    director().store().flush();
}
