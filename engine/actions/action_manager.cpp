/*
 * Tracks actions in entries that two containers share: entries_ owns them, byTarget_ finds them by
 * node. An entry waits until its node runs, is started by add or targetEntered, is advanced by
 * step, and is marked done when it finishes or is cancelled. Done entries stay allocated until
 * compact frees them, so a callback inside step can remove actions while step still holds the
 * entry.
 */
#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/scene/node.h"

namespace engine {

ActionManager::~ActionManager() { clear(); }

void ActionManager::add(Action* action, Node* target, double now) {
    // Held until compact releases it. The target is a bare pointer, so its actions must be removed
    // before the node is destroyed.
    action->retain();
    auto* entry = new Entry{action, target, now, false, false};
    entries_.push_back(entry);
    byTarget_[target].push_back(entry);
    if (target->isRunning()) {
        entry->started = true;
        action->start(target);
    }
}

void ActionManager::targetEntered(Node* target, double now) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Entry* e : it->second) {
        if (e->done || e->started) continue;
        e->started = true;
        // Waiting does not count: added at 10 and entered at 12, an action is given 0.5 by
        // step(12.5).
        e->startTime = now;
        e->action->start(target);
    }
}

void ActionManager::removeAllFromTarget(const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Entry* e : it->second) {
        e->done = true;
        e->action->cancel();
    }
    byTarget_.erase(it);
    if (!stepping_) compact();
}

int ActionManager::runningCount(const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return 0;
    int n = 0;
    for (const Entry* e : it->second)
        if (!e->done) ++n;
    return n;
}

int ActionManager::step(double now) {
    stepping_ = true;
    int stepped = 0;
    // Entries added by callbacks during this step wait for the next frame;
    // their start time is already `now`.
    size_t count = entries_.size();
    // Indexed, because an add from a callback may reallocate entries_.
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i];
        if (e->done || !e->started || !e->target->isRunning()) continue;
        RefGuard keepTarget(e->target);
        RefGuard keepAction(e->action);
        ++stepped;
        bool finished = e->action->advance(now - e->startTime);
        // A callback inside advance may have removed this action; it is already cancelled then, so
        // stop is skipped.
        if (finished && !e->done) {
            e->done = true;
            e->action->stop();
            auto it = byTarget_.find(e->target);
            if (it != byTarget_.end()) {
                auto& list = it->second;
                list.erase(std::remove(list.begin(), list.end(), e), list.end());
                if (list.empty()) byTarget_.erase(it);
            }
        }
    }
    stepping_ = false;
    compact();
    return stepped;
}

void ActionManager::compact() {
    // partition swaps elements, so the done pointers survive at the tail to be freed. They leave
    // entries_ before any release runs.
    auto keep = std::partition(entries_.begin(), entries_.end(), [](Entry* e) { return !e->done; });
    std::vector<Entry*> dead(keep, entries_.end());
    entries_.erase(keep, entries_.end());
    for (Entry* e : dead) {
        e->action->release();
        delete e;
    }
}

void ActionManager::clear() {
    for (Entry* e : entries_) {
        e->done = true;
        e->action->cancel();
    }
    byTarget_.clear();
    compact();
}

}  // namespace engine
