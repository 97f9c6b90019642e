// Touch and keyboard input: listeners belong to a node and are asked in
// scene-graph order (the node drawn on top first).
//
// Threads: main thread only. Listeners are called on the main thread, inside
// the director's frame or its dispatchInput(); input that arrives on another
// thread reaches the game through the director's runOnMainThread.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Node;

// Key code of the back key (Android back; Escape or the system's back key in
// the window and the page).
constexpr int kKeyBack = 6;
// Key code of Enter (the window's Enter keys); the game's screens answer
// only the back key, a dialog over them answers both.
constexpr int kKeyEnter = 35;
// Key codes of the digit keys 0 to 9 (the row above the letters and the
// keypad's), kKeyDigit0 + the digit; a grown-ups' gate takes a typed answer.
constexpr int kKeyDigit0 = 76;
constexpr int kKeyDigit9 = kKeyDigit0 + 9;
// The keys a keyboard player moves and acts with (the window's arrows, Tab,
// Shift+Tab and Space); screens hear them like any key release.
constexpr int kKeyTab = 8;
constexpr int kKeyBackTab = 9;
constexpr int kKeyLeft = 26;
constexpr int kKeyRight = 27;
constexpr int kKeyUp = 28;
constexpr int kKeyDown = 29;
constexpr int kKeySpace = 59;
// A game controller's buttons, released (its left stick pushed past half
// way counts as the D-pad's button of that direction). They arrive as key
// events with codes of their own, beyond every keyboard code.
constexpr int kButtonUp = 1001;
constexpr int kButtonDown = 1002;
constexpr int kButtonLeft = 1003;
constexpr int kButtonRight = 1004;
constexpr int kButtonA = 1005;
constexpr int kButtonB = 1006;
constexpr int kButtonStart = 1007;

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    // Design coordinates, origin bottom-left.
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
};

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }
    bool registered() const { return node_ != nullptr; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    Node* node_ = nullptr;
};

class TouchListener : public EventListener {
public:
    static TouchListener* create();
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    bool swallowTouches = false;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    std::function<void(int keyCode)> onKeyReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct InputEvent {
    enum class Kind { Touch, Key } kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int touchId = 0;
    Vec2 location;  // design coordinates
    int keyCode = 0;
};

class EventDispatcher {
public:
    ~EventDispatcher();
    void addTouchListener(TouchListener* listener, Node* node);
    void addKeyboardListener(KeyboardListener* listener, Node* node);
    void removeListenersForNode(const Node* node);
    void clear();

    // The global switch: while off every event is dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Delivers one event to the running scene now (dropped while blocked,
    // e.g. during a scene transition).
    void dispatch(const InputEvent& event, Node* runningScene, bool blocked);
    // Ends every touch a listener holds as cancelled where it last was:
    // input is about to go elsewhere, and the touch's end would never come.
    void cancelTouches();

    struct ListenerInfo {
        const Node* node;
        bool touch;
        bool enabled;
    };
    std::vector<ListenerInfo> listeners() const;

private:
    void dispatchTouch(const InputEvent& event, Node* scene);
    void dispatchKey(const InputEvent& event, Node* scene);
    std::vector<EventListener*> byPriority(Node* scene, bool touch) const;
    // Unregisters and releases the listeners of `list` that match.
    template <typename L, typename Match>
    static void dropWhere(std::vector<L*>& list, Match match);

    bool enabled_ = true;
    std::vector<TouchListener*> touchListeners_;
    std::vector<KeyboardListener*> keyListeners_;
    struct ActiveTouch {
        Touch touch;
        std::vector<TouchListener*> claimedBy;
    };
    std::map<int, ActiveTouch> active_;
};

}  // namespace engine
