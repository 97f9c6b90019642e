/*
 * Changes node properties over time by mapping elapsed seconds to a fraction t and letting each
 * action compute its value from t. A run begins with start(), which stores the target and reads
 * start values; advance() then calls update(t) until it returns true. Composites retain their
 * members, pass them a local t, and call their start() and stop() as their turns come and go.
 * Members link to their parent, so cancelling a composite is seen by what it is running, and
 * composites check for it after each member update.
 */
#include "engine/actions/action.h"

#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace engine {

namespace {
// Elapsed time summed from frame steps can fall just short of a duration; within this margin it
// counts as reached.
constexpr double kTimeEpsilon = 1e-6;
constexpr float kPi = 3.14159265358979323846f;

// Hands a freshly made action to the autorelease pool, as every create() does.
template <class A>
A* autoreleased(A* action) {
    action->autorelease();
    return action;
}
}  // namespace

// Durations of 0 or less are complete at once, and time before the start gives 0. With duration 2,
// elapsed 0.5 gives 0.25 and elapsed 1.9999995 already gives exactly 1.
float fractionOf(double elapsed, double duration) {
    if (duration <= 0) return 1.0f;
    if (elapsed >= duration - kTimeEpsilon) return 1.0f;
    return static_cast<float>(std::max(0.0, elapsed / duration));
}

// Overrides call this first, since update() works through target_.
void Action::start(Node* target) { target_ = target; }

// The final update(1) has already run when this returns true, so the end value is in place.
bool Action::advance(double elapsed) {
    float t = fractionOf(elapsed, duration_);
    update(t);
    return t >= 1.0f;
}

// Walks up the parents, so an action nested in a cancelled sequence counts as cancelled although
// its own flag is unset.
bool Action::isCancelled() const {
    for (const Action* a = this; a; a = a->parent_)
        if (a->cancelled_) return true;
    return false;
}

// The retain is paired with the release in each composite's destructor. The link to the parent is
// a plain pointer without a retain, so parent and child do not keep each other alive. An action
// has room for one parent only.
void Action::adopt(Action* child) {
    child->retain();
    child->parent_ = this;
}

// --- position actions -------------------------------------------------------------

void PositionAction::start(Node* target) {
    Action::start(target);
    startPosition_ = target->getPosition();
    baseX_ = startPosition_.x;
    baseY_ = startPosition_.y;
    lastSet_ = startPosition_;
}

void PositionAction::update(float t) {
    // Whatever moved the node since our last step (another position action,
    // or a position set by hand) moves the base our path is measured from.
    // Keeping the base instead of adding per-frame steps lets a lone move
    // land exactly on its target.
    Vec2 current = target_->getPosition();
    // Say a move by 100 from x = 0 has set 50 and something else then shifts the node to 57. The
    // base becomes 7, and t = 0.6 puts the node at 67, so both changes survive. The base is a
    // double to keep rounding from piling up.
    baseX_ += static_cast<double>(current.x) - lastSet_.x;
    baseY_ += static_cast<double>(current.y) - lastSet_.y;
    Vec2 displacement = path(t);
    Vec2 next{static_cast<float>(baseX_ + displacement.x), static_cast<float>(baseY_ + displacement.y)};
    target_->setPosition(next);
    lastSet_ = next;
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

// The base start must come first because it reads startPosition_. With the target at 100 and the
// node at 30 when its turn comes, delta_ becomes 70.
void MoveTo::start(Node* target) {
    MoveBy::start(target);
    delta_ = end_ - startPosition_;
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

Vec2 JumpBy::path(float t) const {
    float f = t * jumps_;
    f -= std::floor(f);
    // Also holds for an ease that passes t above 1, where f would otherwise begin another jump.
    if (t >= 1.0f) f = 0;  // every jump lands
    return {delta_.x * t, delta_.y * t + 4 * height_ * f * (1 - f)};
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

// As in MoveTo, the distance is measured when the jump starts, not when it is created.
void JumpTo::start(Node* target) {
    JumpBy::start(target);
    delta_ = end_ - startPosition_;
}

BezierTo* BezierTo::create(float duration, Vec2 control1, Vec2 control2, Vec2 end) {
    return autoreleased(new BezierTo(duration, control1, control2, end));
}

// A cubic Bezier curve from the start position, with control points and end in absolute
// coordinates. The start is subtracted because PositionAction adds the result to its base; at t =
// 0 the displacement is zero.
Vec2 BezierTo::path(float t) const {
    auto bezier = [t](float a, float b, float c, float d) {
        float u = 1 - t;
        return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
    };
    Vec2 s = startPosition_;
    Vec2 p{bezier(s.x, c1_.x, c2_.x, end_.x), bezier(s.y, c1_.y, c2_.y, end_.y)};
    return p - s;
}

CardinalSplineTo* CardinalSplineTo::create(float duration, std::vector<Vec2> points, float tension) {
    return autoreleased(new CardinalSplineTo(duration, std::move(points), tension));
}

// Each stretch between neighbouring points takes the same share of time, whatever its length. With
// 5 points, t = 0.6 gives 0.6 * 4 = 2.4, so k = 2 and u = 0.4, between points 2 and 3.
Vec2 CardinalSplineTo::pointAt(const std::vector<Vec2>& points, float tension, float t) {
    if (points.empty()) return {};
    int n = static_cast<int>(points.size());
    if (n == 1) return points[0];
    t = std::clamp(t, 0.0f, 1.0f);
    // At t = 1 the last stretch is used with u = 1, which makes b2 equal 1 and the other weights
    // 0, so the curve ends exactly on the last point.
    int k = t >= 1.0f ? n - 2 : static_cast<int>(std::floor(t * (n - 1)));
    float u = t * (n - 1) - k;
    // Clamping the index repeats the first and last points as the missing neighbours at the ends.
    auto at = [&](int i) { return points[std::clamp(i, 0, n - 1)]; };
    Vec2 q0 = at(k - 1), q1 = at(k), q2 = at(k + 1), q3 = at(k + 2);
    // Scales the tangents: tension 0 gives 0.5, tension 1 gives 0. The four weights below add up
    // to 1 for any s.
    float s = (1 - tension) / 2;
    float u2 = u * u, u3 = u2 * u;
    float b0 = s * (-u3 + 2 * u2 - u);
    float b1 = s * (-u3 + u2) + 2 * u3 - 3 * u2 + 1;
    float b2 = s * (u3 - 2 * u2 + u) - 2 * u3 + 3 * u2;
    float b3 = s * (u3 - u2);
    return q0 * b0 + q1 * b1 + q2 * b2 + q3 * b3;
}

// Sets the position outright, so a move made by something else is overwritten, and the node goes
// to the first point at t = 0.
void CardinalSplineTo::update(float t) { target_->setPosition(pointAt(points_, tension_, t)); }

// --- absolute property actions ------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::start(Node* target) {
    Action::start(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::start(Node* target) {
    Action::start(target);
    start_ = target->getRotation();
    // Picks the shorter way round, keeping diff_ above -180 and up to 180. From 10 to 350 the
    // difference 340 becomes -20, so the node ends at -10, the same angle as 350. An exact half
    // turn goes in the positive direction.
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ <= -180) diff_ += 360;
}

void RotateTo::update(float t) { target_->setRotation(start_ + diff_ * t); }

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::start(Node* target) {
    Action::start(target);
    start_ = target->getRotation();
}

// The angle is not reduced, so 720 degrees makes two full turns.
void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::start(Node* target) {
    Action::start(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    float value = from_ + (static_cast<float>(to_) - from_) * t;
    // An overshooting ease can leave the byte range: from 0 to 255 at t = 1.1 the value is 280.5.
    // Clamping before the cast keeps it at 255.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::trunc(value), 0.0f, 255.0f)));
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    return autoreleased(new ProgressTo(duration, percent));
}

void ProgressTo::start(Node* target) {
    Action::start(target);
    // The kind check guards the static_cast here and in update(); on another kind of node the
    // action just lets its time pass.
    if (target->kind() == NodeKind::Progress) from_ = static_cast<ProgressTimer*>(target)->getPercentage();
}

void ProgressTo::update(float t) {
    if (target_->kind() == NodeKind::Progress)
        static_cast<ProgressTimer*>(target_)->setPercentage(from_ + (to_ - from_) * t);
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

Animate::Animate(std::vector<std::string> f, float delay)
    : Action(static_cast<double>(delay) * f.size()), files_(std::move(f)) {}

Animate* Animate::create(std::vector<std::string> files, float delayPerFrame) {
    return autoreleased(new Animate(std::move(files), delayPerFrame));
}

Animate::~Animate() {
    // Gives back one hold per serial, matching the single hold update() takes for each distinct
    // picture.
    for (uint64_t serial : held_) TextureCache::drop(serial);
}

void Animate::update(float t) {
    if (files_.empty() || target_->kind() != NodeKind::Image) return;
    int n = static_cast<int>(files_.size());
    // The small addition keeps a t that rounds just under a frame boundary from showing the
    // previous frame. With 4 frames t = 0.5 gives frame 2, and t = 1 would give 4, which the clamp
    // turns into 3.
    int frame = std::clamp(static_cast<int>(std::floor(t * n + 1e-4f)), 0, n - 1);
    if (frame == shown_) return;
    shown_ = frame;
    auto* sprite = static_cast<Sprite*>(target_);
    sprite->setTexture(files_[frame]);
    if (const Texture* texture = sprite->texture()) {
        // A picture that appears in several frames is held once, as the destructor drops each
        // serial once.
        if (std::find(held_.begin(), held_.end(), texture->serial()) == held_.end()) {
            TextureCache::hold(texture);
            held_.push_back(texture->serial());
        }
    }
}

// --- instant actions ------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

void CallFunc::start(Node* target) {
    Action::start(target);
    // Cleared on each start, so a repeated sequence calls the function again on every pass.
    done_ = false;
}

void CallFunc::update(float t) {
    if (done_ || t < 1.0f) return;
    // Set before the call, so an update reached from inside the function does not call it a second
    // time.
    done_ = true;
    if (fn_) fn_();
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::start(Node* target) {
    Action::start(target);
    done_ = false;
}

void RemoveSelf::update(float t) {
    if (done_ || t < 1.0f) return;
    done_ = true;
    // Removal may cancel the actions of the node, which is why composites test isCancelled()
    // straight after a member's update.
    target_->removeFromParent();
}

Place* Place::create(Vec2 position) {
    return autoreleased(new Place(position));
}

void Place::update(float t) {
    if (t >= 1.0f) target_->setPosition(position_);
}

// --- Sequence ---------------------------------------------------------------------------

static double totalDuration(const std::vector<Action*>& actions) {
    double sum = 0;
    // Negative durations count as 0, the same rule the constructor uses for ends_.
    for (Action* a : actions) sum += std::max(0.0, a->duration());
    return sum;
}

// Records when each member ends, counted from the start of the sequence: durations 1, 0 and 2 give
// ends 1, 1 and 3.
Sequence::Sequence(const std::vector<Action*>& actions) : Action(totalDuration(actions)) {
    double end = 0;
    for (Action* a : actions) {
        if (!a) continue;
        adopt(a);
        actions_.push_back(a);
        end += std::max(0.0, a->duration());
        ends_.push_back(end);
    }
}

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return autoreleased(new Sequence(actions));
}

Sequence::~Sequence() {
    for (Action* a : actions_) a->release();
}

// Members are not started here but in update() when their turn comes, so a "to" action reads the
// value its predecessors left.
void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    currentStarted_ = false;
}

// One call may run several members. With durations 1, 0 and 2, t = 0.5 is 1.5 seconds: the first
// two each get their final update(1) and stop(), and the third starts and gets 0.25. A long frame
// therefore skips no member.
void Sequence::update(float t) {
    double elapsed = static_cast<double>(t) * duration_;
    // The extra second lets every remaining member count as finished, whatever rounding did to the
    // sums.
    if (t >= 1.0f) elapsed = duration_ + 1.0;
    while (current_ < actions_.size()) {
        Action* a = actions_[current_];
        double begin = ends_[current_] - std::max(0.0, a->duration());
        // current_ does not move back during a run, so an ease that swings to an earlier time
        // waits here instead of replaying finished members.
        if (elapsed < begin - kTimeEpsilon) return;
        if (!currentStarted_) {
            currentStarted_ = true;
            a->start(target_);
        }
        bool finished = elapsed >= ends_[current_] - kTimeEpsilon;
        a->update(finished ? 1.0f : fractionOf(elapsed - begin, a->duration()));
        if (isCancelled()) return;
        if (!finished) return;
        a->stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    // Finished members got their stop() in update(), so just the running one is left.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
}

// --- Spawn ------------------------------------------------------------------------------

static double longestDuration(const std::vector<Action*>& actions) {
    double longest = 0;
    // Starting from 0, a negative duration never becomes the result.
    for (Action* a : actions) longest = std::max(longest, a->duration());
    return longest;
}

Spawn::Spawn(const std::vector<Action*>& actions) : Action(longestDuration(actions)) {
    for (Action* a : actions) {
        if (!a) continue;
        adopt(a);
        actions_.push_back(a);
    }
    finished_.assign(actions_.size(), false);
}

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    return autoreleased(new Spawn(std::vector<Action*>(actions)));
}

Spawn::~Spawn() {
    for (Action* a : actions_) a->release();
}

void Spawn::start(Node* target) {
    Action::start(target);
    finished_.assign(actions_.size(), false);
    // Members start together, before any has been updated.
    for (Action* a : actions_) a->start(target);
}

void Spawn::update(float t) {
    double elapsed = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        // Converts shared time to each member's own. With members of 1 and 4 seconds, t = 0.5 is 2
        // seconds: the first gets 1 and is stopped, the second gets 0.5. At t = 1 rounding cannot
        // leave one unfinished.
        float local = t >= 1.0f ? 1.0f : fractionOf(elapsed, actions_[i]->duration());
        actions_[i]->update(local);
        if (isCancelled()) return;
        if (local >= 1.0f) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
}

// --- Repeat -------------------------------------------------------------------------------

Repeat::Repeat(Action* a, unsigned int n)
    : Action(std::max(0.0, a->duration()) * n), inner_(a), times_(n) {
    adopt(a);
}

// The action must not be null, since the constructor reads its duration. 3 passes of 0.5 seconds
// make 1.5 in total.
Repeat* Repeat::create(Action* action, unsigned int times) {
    return autoreleased(new Repeat(action, times));
}

Repeat::~Repeat() { inner_->release(); }

void Repeat::start(Node* target) {
    Action::start(target);
    passesDone_ = 0;
    if (times_ > 0) inner_->start(target);
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    double d = std::max(0.0, inner_->duration());
    double elapsed = t >= 1.0f ? duration_ + 1.0 : static_cast<double>(t) * duration_;
    // Passes that have fully elapsed are finished and the next one restarted,
    // re-reading its start values.
    int guard = 0;
    while (passesDone_ < times_) {
        // Multiplying, instead of adding d after each pass, avoids a growing rounding error. With
        // d = 0.5 and 1.2 seconds elapsed, two passes are completed and the third gets 0.2 / 0.5 =
        // 0.4.
        double passStart = passesDone_ * d;
        double local = elapsed - passStart;
        bool passEnds = d <= 0 ? true : local >= d - kTimeEpsilon;
        if (!passEnds) {
            inner_->update(fractionOf(local, d));
            return;
        }
        inner_->update(1.0f);
        if (isCancelled()) return;
        inner_->stop();
        ++passesDone_;
        if (passesDone_ < times_) inner_->start(target_);
        // A pass of zero length runs once per frame; otherwise catch up.
        if (d <= 0 && t < 1.0f) return;
        // Bounds how many passes one call can run.
        if (++guard > 100000) return;
    }
}

void Repeat::stop() {
    // After the last pass the inner action has been stopped and not started again.
    if (passesDone_ < times_) inner_->stop();
}

// The duration of -1 means without end. update() does nothing, so passes move forward through
// advance(), which gets seconds instead of a fraction.
RepeatForever::RepeatForever(Action* a) : Action(-1), inner_(a) { adopt(a); }

RepeatForever* RepeatForever::create(Action* action) {
    return autoreleased(new RepeatForever(action));
}

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::start(Node* target) {
    Action::start(target);
    passStart_ = 0;
    inner_->start(target);
}

bool RepeatForever::advance(double elapsed) {
    double d = std::max(0.0, inner_->duration());
    // Limits the catching up in one call; passStart_ keeps its place, so the next call goes on
    // from there.
    for (int guard = 0; guard < 1000; ++guard) {
        double local = elapsed - passStart_;
        if (d > 0 && local < d - kTimeEpsilon) {
            inner_->update(fractionOf(local, d));
            return false;
        }
        inner_->update(1.0f);
        if (isCancelled()) return false;
        inner_->stop();
        // Adds the pass length instead of taking the current time, so a late frame does not shift
        // the rhythm.
        passStart_ += d;
        inner_->start(target_);
        // With zero length passStart_ stands still, and the loop would otherwise run to its limit
        // in every frame.
        if (d <= 0) return false;  // one pass per frame
    }
    return false;
}

void RepeatForever::stop() { inner_->stop(); }

// --- elastic eases ------------------------------------------------------------------------

EaseElastic::EaseElastic(Action* inner, float period, bool in)
    : Action(inner->duration()), inner_(inner), period_(period), in_(in) {
    adopt(inner);
}

EaseElastic::~EaseElastic() { inner_->release(); }

void EaseElastic::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}

// The mirror image of easeOut: easeIn(t) equals 1 - easeOut(1 - t). It swings with growing force
// before the end and dips below 0 on the way.
float EaseElastic::easeIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    float s = period / 4;
    float u = t - 1;
    return -std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / period);
}

// A swing around 1 that dies away as 2^(-10t); the quarter-period shift makes it begin at 0. With
// period 0.3, t = 0.15 gives about 1.35. The formula does not end exactly on 1, so both ends are
// returned as fixed values.
float EaseElastic::easeOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

// The inner action may get values outside 0..1, but the end is judged on the plain t, and t = 1
// passes on exactly 1.
void EaseElastic::update(float t) { inner_->update(in_ ? easeIn(t, period_) : easeOut(t, period_)); }

void EaseElastic::stop() { inner_->stop(); }

EaseElastic* EaseElasticIn::create(Action* inner, float period) {
    // The constructor of EaseElastic is protected, so a local subclass opens it and fixes the
    // direction.
    struct Made : EaseElastic {
        Made(Action* a, float p) : EaseElastic(a, p, true) {}
    };
    return autoreleased(new Made(inner, period));
}

EaseElastic* EaseElasticOut::create(Action* inner, float period) {
    struct Made : EaseElastic {
        Made(Action* a, float p) : EaseElastic(a, p, false) {}
    };
    return autoreleased(new Made(inner, period));
}

}  // namespace engine
