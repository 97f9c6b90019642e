// Timed changes of a node's properties. An action runs on one target node;
// composite actions (sequence, spawn, repeat, eases) drive their members with
// a local time fraction. All formulas follow the engine's documented
// behaviour: "to" actions read their start value when their turn comes,
// position actions add up by applying their own change per frame.
//
// Threads: main thread only. Actions change their nodes (which mark the node
// context's redraw) and a frame animation holds its pictures in the texture
// cache; none of these takes a lock.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Duration in seconds; 0 for instant actions. Negative = without end.
    double duration() const { return duration_; }
    Node* target() const { return target_; }

    // Begins a run on the target (reads start values).
    virtual void start(Node* target);
    // Moves the action to local fraction t (normally 0..1; eases may overshoot).
    virtual void update(float t) = 0;
    virtual void stop() {}

    // Advances a top-level run to `elapsed` seconds since its start; true
    // once the action has reached its end.
    virtual bool advance(double elapsed);

    // Set when the action was stopped from outside (stopAllActions, removal);
    // composites check it between members since a member may cause it.
    bool isCancelled() const;
    void cancel() { cancelled_ = true; }

protected:
    explicit Action(double duration) : duration_(duration) {}
    void adopt(Action* child);  // retains, links for cancellation
    double duration_;
    Node* target_ = nullptr;

private:
    Action* parent_ = nullptr;
    bool cancelled_ = false;
};

// Fraction of an action of duration d after `elapsed` seconds, with the small
// tolerance that keeps frame-multiple durations exact.
float fractionOf(double elapsed, double duration);

// --- position actions (add up; apply their own change each frame) ---------

class PositionAction : public Action {
public:
    void start(Node* target) override;
    void update(float t) override;

protected:
    explicit PositionAction(double d) : Action(d) {}
    // Displacement from the start position at fraction t.
    virtual Vec2 path(float t) const = 0;
    Vec2 startPosition_;

private:
    double baseX_ = 0, baseY_ = 0;
    Vec2 lastSet_;
};

class MoveBy : public PositionAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
protected:
    MoveBy(float d, Vec2 v) : PositionAction(d), delta_(v) {}
    Vec2 path(float t) const override { return delta_ * t; }
    Vec2 delta_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    void start(Node* target) override;
private:
    MoveTo(float d, Vec2 p) : MoveBy(d, {}), end_(p) {}
    Vec2 end_;
};

class JumpBy : public PositionAction {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
protected:
    JumpBy(float d, Vec2 v, float h, int n) : PositionAction(d), delta_(v), height_(h), jumps_(n) {}
    Vec2 path(float t) const override;
    Vec2 delta_;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void start(Node* target) override;
private:
    JumpTo(float d, Vec2 p, float h, int n) : JumpBy(d, {}, h, n), end_(p) {}
    Vec2 end_;
};

class BezierTo : public PositionAction {
public:
    static BezierTo* create(float duration, Vec2 control1, Vec2 control2, Vec2 end);
private:
    BezierTo(float d, Vec2 c1, Vec2 c2, Vec2 e) : PositionAction(d), c1_(c1), c2_(c2), end_(e) {}
    Vec2 path(float t) const override;
    Vec2 c1_, c2_, end_;
};

// Sets the position absolutely along a cardinal spline through the points.
class CardinalSplineTo : public Action {
public:
    static CardinalSplineTo* create(float duration, std::vector<Vec2> points, float tension);
    void update(float t) override;
    static Vec2 pointAt(const std::vector<Vec2>& points, float tension, float t);
private:
    CardinalSplineTo(float d, std::vector<Vec2> p, float tension)
        : Action(d), points_(std::move(p)), tension_(tension) {}
    std::vector<Vec2> points_;
    float tension_;
};

// --- absolute property actions ---------------------------------------------

class ScaleTo : public Action {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void start(Node* target) override;
    void update(float t) override;
private:
    ScaleTo(float d, float sx, float sy) : Action(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class RotateTo : public Action {
public:
    static RotateTo* create(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;
private:
    RotateTo(float d, float a) : Action(d), end_(a) {}
    float start_ = 0, diff_ = 0, end_;
};

class RotateBy : public Action {
public:
    static RotateBy* create(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;
private:
    RotateBy(float d, float a) : Action(d), delta_(a) {}
    float start_ = 0, delta_;
};

class FadeTo : public Action {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void start(Node* target) override;
    void update(float t) override;
protected:
    FadeTo(float d, uint8_t o) : Action(d), to_(o) {}
private:
    uint8_t from_ = 0, to_;
};

struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

// Target must be a ProgressTimer.
class ProgressTo : public Action {
public:
    static ProgressTo* create(float duration, float percent);
    void start(Node* target) override;
    void update(float t) override;
private:
    ProgressTo(float d, float p) : Action(d), to_(p) {}
    float from_ = 0, to_;
};

class DelayTime : public Action {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
private:
    explicit DelayTime(float d) : Action(d) {}
};

// Target must be a Sprite: shows the files one after another.
// Holds each frame's picture from the first time it shows it until the
// action goes, so a repeating animation does not decode its frames again.
class Animate : public Action {
public:
    static Animate* create(std::vector<std::string> files, float delayPerFrame);
    ~Animate() override;
    void update(float t) override;
private:
    Animate(std::vector<std::string> f, float delay);
    std::vector<std::string> files_;
    std::vector<uint64_t> held_;  // serials of the frames' pictures held
    int shown_ = -1;
};

// --- instant actions --------------------------------------------------------

class CallFunc : public Action {
public:
    static CallFunc* create(std::function<void()> fn);
    void start(Node* target) override;
    void update(float t) override;
private:
    explicit CallFunc(std::function<void()> fn) : Action(0), fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool done_ = false;
};

class RemoveSelf : public Action {
public:
    static RemoveSelf* create();
    void start(Node* target) override;
    void update(float t) override;
private:
    RemoveSelf() : Action(0) {}
    bool done_ = false;
};

// Sets visibility / position at its point in time.
class Place : public Action {
public:
    static Place* create(Vec2 position);
    void update(float t) override;
private:
    explicit Place(Vec2 p) : Action(0), position_(p) {}
    Vec2 position_;
};

// --- composites -------------------------------------------------------------

class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    ~Sequence() override;
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    explicit Sequence(const std::vector<Action*>& actions);
    std::vector<Action*> actions_;
    std::vector<double> ends_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    ~Spawn() override;
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    explicit Spawn(const std::vector<Action*>& actions);
    std::vector<Action*> actions_;
    std::vector<bool> finished_;
};

class Repeat : public Action {
public:
    static Repeat* create(Action* action, unsigned int times);
    ~Repeat() override;
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    Repeat(Action* a, unsigned int n);
    Action* inner_;
    unsigned int times_;
    unsigned int passesDone_ = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    ~RepeatForever() override;
    void start(Node* target) override;
    void update(float) override {}
    bool advance(double elapsed) override;
    void stop() override;
private:
    explicit RepeatForever(Action* a);
    Action* inner_;
    double passStart_ = 0;
};

class EaseElastic : public Action {
public:
    ~EaseElastic() override;
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    static float easeIn(float t, float period);
    static float easeOut(float t, float period);
protected:
    EaseElastic(Action* inner, float period, bool in);
private:
    Action* inner_;
    float period_;
    bool in_;
};

struct EaseElasticIn {
    static EaseElastic* create(Action* inner, float period = 0.3f);
};
struct EaseElasticOut {
    static EaseElastic* create(Action* inner, float period = 0.3f);
};

}  // namespace engine
