// Runs every action on the virtual game clock. An action started on a node
// that is not in a running scene waits and starts when its scene enters.
//
// Threads: main thread only; step() runs the actions, which change nodes.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();
    void add(Action* action, Node* target, double now);
    void removeAllFromTarget(const Node* target);
    int runningCount(const Node* target) const;
    // The target joined a running scene: start its waiting actions.
    void targetEntered(Node* target, double now);
    // Advances every running action; returns how many were stepped.
    int step(double now);
    void clear();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Action* action;
        Node* target;
        double startTime;
        bool started;
        bool done;
    };
    void compact();
    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, std::vector<Entry*>> byTarget_;
    bool stepping_ = false;
};

}  // namespace engine
