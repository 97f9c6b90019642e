// Timed callbacks on the game clock, owned by a node and named by a key.
//
// Threads: main thread only; step() calls the callbacks on the calling
// thread, inside the director's frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    // First call once `delay` has passed, then every `interval` (0 = every
    // frame); `once` fires a single time. Re-using a key replaces the entry.
    void schedule(Node* target, const std::string& key, std::function<void()> callback, double interval,
                  double delay, bool once, double now);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAll(const Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void targetEntered(Node* target, double now);
    // Fires the due callbacks; returns how many fired.
    int step(double now);
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Node* target;
        std::string key;
        std::function<void()> callback;
        double interval;
        double delay;
        bool once;
        bool started;
        double due;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
