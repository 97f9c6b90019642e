/*
 * Delivers key and touch events to listeners tied to running nodes, topmost node first. A touch's
 * Began phase records in active_ which listeners claimed it, and its later phases go only to
 * those, without ranking again. Callbacks may remove listeners or change the dispatcher, so each
 * dispatch works on a copied list, retains its listeners and checks each again before calling it.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/draw_order.h"
#include "engine/scene/node.h"

namespace engine {

// The creator's reference goes to the pool, so the listener must be added or retained before the
// next drain to survive.
TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

EventDispatcher::~EventDispatcher() { clear(); }

void EventDispatcher::addTouchListener(TouchListener* listener, Node* node) {
    // A listener serves one node at a time; adding it twice would overwrite node_ and list it
    // twice.
    if (!listener || !node || listener->node_) return;
    listener->retain();
    listener->node_ = node;
    touchListeners_.push_back(listener);
}

void EventDispatcher::addKeyboardListener(KeyboardListener* listener, Node* node) {
    if (!listener || !node || listener->node_) return;
    listener->retain();
    listener->node_ = node;
    keyListeners_.push_back(listener);
}

// Matches leave the list before any release, so a destructor that runs here finds the list already
// consistent. The stable partition keeps the remaining listeners in registration order, which
// decides ties in byPriority(). Clearing node_ lets a dropped listener be added again.
template <typename L, typename Match>
void EventDispatcher::dropWhere(std::vector<L*>& list, Match match) {
    std::vector<L*> dropped;
    auto keep = std::stable_partition(list.begin(), list.end(), [&](L* l) { return !match(l); });
    dropped.assign(keep, list.end());
    list.erase(keep, list.end());
    for (L* l : dropped) {
        l->node_ = nullptr;
        l->release();
    }
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    // Claims hold no reference of their own, so they must go before dropWhere() releases the
    // listeners. The match also needs node_, which dropWhere() clears.
    for (auto& [id, active] : active_) {
        auto& c = active.claimedBy;
        c.erase(std::remove_if(c.begin(), c.end(), [&](TouchListener* l) { return l->node_ == node; }), c.end());
    }
    dropWhere(touchListeners_, [&](TouchListener* l) { return l->node_ == node; });
    dropWhere(keyListeners_, [&](KeyboardListener* l) { return l->node_ == node; });
}

void EventDispatcher::clear() {
    active_.clear();
    dropWhere(touchListeners_, [](TouchListener*) { return true; });
    dropWhere(keyListeners_, [](KeyboardListener*) { return true; });
    enabled_ = true;
}

// Ranks nodes by their place in the draw order and leaves out listeners whose node is absent from
// it or not running. For an order of root, panel, button the ranks are 0, 1, 2, and the button's
// listener comes first. Listeners on one node keep their registration order.
std::vector<EventListener*> EventDispatcher::byPriority(Node* scene, bool touch) const {
    std::vector<EventListener*> result;
    if (!scene) return result;
    std::vector<Node*> order = drawOrder(scene, true);
    std::unordered_map<const Node*, size_t> rank;
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    std::vector<std::pair<size_t, EventListener*>> ranked;
    auto collect = [&](EventListener* l) {
        auto it = rank.find(l->node_);
        if (it != rank.end() && l->node_->isRunning()) ranked.push_back({it->second, l});
    };
    if (touch)
        for (auto* l : touchListeners_) collect(l);
    else
        for (auto* l : keyListeners_) collect(l);
    // The node drawn last (on top) is asked first.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [r, l] : ranked) result.push_back(l);
    return result;
}

void EventDispatcher::dispatch(const InputEvent& event, Node* runningScene, bool blocked) {
    if (!enabled_ || blocked || !runningScene) {
        // An undelivered end still forgets the touch, or its claims would linger after the finger
        // lifted. Its claimants get no callback.
        if (event.kind == InputEvent::Kind::Touch &&
            (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled))
            active_.erase(event.touchId);
        return;
    }
    // A callback may drop the last other reference to the scene during dispatch.
    RefGuard keepScene(runningScene);
    if (event.kind == InputEvent::Kind::Key)
        dispatchKey(event, runningScene);
    else
        dispatchTouch(event, runningScene);
}

void EventDispatcher::cancelTouches() {
    // Collected first because dispatchTouch() erases from active_, which would break a loop over
    // it.
    std::vector<InputEvent> held;
    for (const auto& [id, active] : active_) {
        InputEvent cancel;
        cancel.kind = InputEvent::Kind::Touch;
        cancel.phase = TouchPhase::Cancelled;
        cancel.touchId = id;
        cancel.location = active.touch.location;
        held.push_back(cancel);
    }
    // The touch's own last scene is not needed: only its claimants hear it.
    for (const InputEvent& cancel : held) dispatchTouch(cancel, nullptr);
}

void EventDispatcher::dispatchKey(const InputEvent& event, Node* scene) {
    std::vector<EventListener*> listeners = byPriority(scene, false);
    // All are retained before the first callback, since one callback may remove a listener that
    // comes later in this list.
    for (EventListener* l : listeners) l->retain();
    for (EventListener* l : listeners) {
        auto* k = static_cast<KeyboardListener*>(l);
        if (k->registered() && k->isEnabled() && enabled_ && k->onKeyReleased) k->onKeyReleased(event.keyCode);
    }
    for (EventListener* l : listeners) l->release();
}

void EventDispatcher::dispatchTouch(const InputEvent& event, Node* scene) {
    if (event.phase == TouchPhase::Began) {
        // A repeated Began for the same id starts over and drops earlier claims without cancelling
        // them.
        ActiveTouch& active = active_[event.touchId];
        active.touch = Touch{event.touchId, event.location, event.location};
        active.claimedBy.clear();
        std::vector<EventListener*> listeners = byPriority(scene, true);
        for (EventListener* l : listeners) l->retain();
        for (EventListener* l : listeners) {
            auto* t = static_cast<TouchListener*>(l);
            if (!t->registered() || !t->isEnabled() || !enabled_ || !t->onTouchBegan) continue;
            Touch touch = active_[event.touchId].touch;
            if (t->onTouchBegan(&touch)) {
                // Looked up again because the callback may have erased the touch, as clear() does;
                // nobody else is asked then.
                auto it = active_.find(event.touchId);
                if (it == active_.end()) break;
                // A listener that removed itself in its callback must not be stored, as the
                // dispatcher no longer holds a reference to it. It can still swallow the touch.
                if (t->registered()) it->second.claimedBy.push_back(t);
                if (t->swallowTouches) break;
            }
        }
        for (EventListener* l : listeners) l->release();
        return;
    }
    auto it = active_.find(event.touchId);
    if (it == active_.end()) return;
    // After Began at (5, 5), a move to (8, 9) reports (5, 5) as the previous location.
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = event.location;
    Touch touch = it->second.touch;
    std::vector<TouchListener*> claimed = it->second.claimedBy;
    // Erased before the callbacks, so a new touch begun from one of them under the same id is
    // kept. The copies of the touch and its claims stay usable.
    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) active_.erase(it);
    for (TouchListener* l : claimed) l->retain();
    for (TouchListener* t : claimed) {
        if (!t->registered() || !t->isEnabled() || !enabled_) continue;
        switch (event.phase) {
            case TouchPhase::Moved: if (t->onTouchMoved) t->onTouchMoved(&touch); break;
            case TouchPhase::Ended: if (t->onTouchEnded) t->onTouchEnded(&touch); break;
            case TouchPhase::Cancelled: if (t->onTouchCancelled) t->onTouchCancelled(&touch); break;
            case TouchPhase::Began: break;
        }
    }
    for (TouchListener* l : claimed) l->release();
}

std::vector<EventDispatcher::ListenerInfo> EventDispatcher::listeners() const {
    std::vector<ListenerInfo> out;
    for (auto* l : touchListeners_) out.push_back({l->node_, true, l->isEnabled()});
    for (auto* l : keyListeners_) out.push_back({l->node_, false, l->isEnabled()});
    return out;
}

}  // namespace engine
