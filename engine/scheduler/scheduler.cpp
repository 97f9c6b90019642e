/*
 * Keeps timers in a list, in the order given, and fires the due ones on each step. A timer whose
 * node is not running waits until targetEntered starts its delay. Entries are shared pointers, so
 * a step's snapshot and the live list see the same removed flag.
 */
#include "engine/scheduler/scheduler.h"

#include <algorithm>

#include "engine/core/ref.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void()> callback, double interval,
                         double delay, bool once, double now) {
    unschedule(target, key);
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->interval = std::max(0.0, interval);
    entry->delay = std::max(0.0, delay);
    entry->once = once;
    // Without a target there is no entry to wait for, so the delay counts from now.
    entry->started = target == nullptr || target->isRunning();
    entry->due = now + entry->delay;
    entries_.push_back(std::move(entry));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    // Erasing alone would not stop a step under way, whose snapshot still holds the entry; the
    // flag does.
    for (auto& e : entries_)
        if (e->target == target && e->key == key) e->removed = true;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const auto& e) { return e->target == target && e->key == key; }),
                   entries_.end());
}

void Scheduler::unscheduleAll(const Node* target) {
    for (auto& e : entries_)
        if (e->target == target) e->removed = true;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const auto& e) { return e->target == target; }),
                   entries_.end());
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->target == target && e->key == key && !e->removed; });
}

void Scheduler::targetEntered(Node* target, double now) {
    for (auto& e : entries_) {
        if (e->target != target || e->started) continue;
        e->started = true;
        // Scheduled at 1 with delay 2 but entered at 5, it is due at 7, not 3.
        e->due = now + e->delay;
    }
}

int Scheduler::step(double now) {
    int fired = 0;
    // Work on a snapshot: callbacks may schedule, unschedule or free nodes.
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (auto& e : snapshot) {
        if (e->removed || !e->started) continue;
        if (e->target && !e->target->isRunning()) continue;
        if (now < e->due - kTimeEpsilon) continue;
        if (e->once) {
            e->removed = true;
            // Removed before the call, so the callback can schedule the same key again without
            // losing the new entry.
            unschedule(e->target, e->key);
        } else {
            // Keep the cadence fixed to the schedule, at most one call a frame.
            e->due += e->interval;
            // With interval 0.1 and due 1.0, a step at 1.35 gives 1.1, already past, so due
            // becomes 1.45 and the missed calls are dropped.
            if (e->due < now - kTimeEpsilon) e->due = now + e->interval;
        }
        ++fired;
        RefGuard keep(e->target);
        std::function<void()> callback = e->callback;
        callback();
    }
    return fired;
}

}  // namespace engine
