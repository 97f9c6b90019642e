// Actions on the virtual clock: end states, midpoints, eases, composites.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/action.h"
#include "support/engine_fixture.h"

using namespace engine;

// The tests count time in frames, 60 to a second: a one-second action is halfway after frames(30)
// and over after frames(60).
class ActionTest : public EngineTest {
protected:
    // The node is added to the layer at once, so its actions run, and the layer keeps it past the
    // end of the frame. Callers get a borrowed pointer.
    Node* node() {
        Node* n = Node::create();
        layer->addChild(n);
        return n;
    }
};

TEST_F(ActionTest, EachActionReachesItsEndStateWithTheRightMidpoint) {
    struct Case {
        // The first letter also picks the midpoint tolerance: 'f' allows 1.0, since 255 / 2 =
        // 127.5 is kept as 127. A new case whose name starts with f gets that tolerance too.
        const char* name;
        // A factory rather than a finished action: objects that nothing holds do not outlast a
        // frame, and the loop steps 60 frames per case.
        std::function<Action*()> make;
        std::function<float(Node*)> read;
        // Values at frames 0, 30 and 60. Rotating to 270 from 0 takes the short way, 270 - 360 =
        // -90, so it passes -45.
        float start, mid, end;
    } cases[] = {
        {"move-to", [] { return MoveTo::create(1, {100, 0}); }, [](Node* n) { return n->getPositionX(); }, 0, 50, 100},
        {"move-by", [] { return MoveBy::create(1, {0, -40}); }, [](Node* n) { return n->getPositionY(); }, 0, -20, -40},
        {"jump-by height", [] { return JumpBy::create(1, {0, 0}, 30, 1); }, [](Node* n) { return n->getPositionY(); }, 0, 30, 0},
        {"scale-to", [] { return ScaleTo::create(1, 3); }, [](Node* n) { return n->getScale(); }, 1, 2, 3},
        {"rotate-by", [] { return RotateBy::create(1, 360); }, [](Node* n) { return n->getRotation(); }, 0, 180, 360},
        {"rotate-to short way", [] { return RotateTo::create(1, 270); }, [](Node* n) { return n->getRotation(); }, 0, -45, -90},
        {"fade-out", [] { return FadeOut::create(1); }, [](Node* n) { return float(n->getOpacity()); }, 255, 127, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = node();
        n->runAction(c.make());
        EXPECT_NEAR(c.read(n), c.start, 1e-3);
        frames(30);
        // Opacity is truncated to an integer.
        EXPECT_NEAR(c.read(n), c.mid, c.name[0] == 'f' ? 1.0 : 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1);
        frames(30);
        EXPECT_NEAR(c.read(n), c.end, 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0) << "removed in the frame it ends";
    }
}

TEST_F(ActionTest, FadeInFrom254StaysUntilItsLastFrame) {
    Node* n = node();
    n->setOpacity(254);
    n->runAction(FadeIn::create(1));
    // After 59 of 60 frames the opacity is 254 + 59/60 = 254.98, which truncates to 254.
    frames(59);
    EXPECT_EQ(n->getOpacity(), 254);
    frames(1);
    EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(ActionTest, PositionActionsAddUpAndKeepHandSetPositions) {
    Node* n = node();
    n->setPosition(176, 1718);
    // The bounce has no net movement and repeats 2^32 - 1 times, the largest 32-bit count, so it
    // is still running at both checks below.
    n->runAction(Repeat::create(Sequence::create({JumpBy::create(1, {0, 0}, 30, 1)}), 4294967295u));
    n->runAction(MoveBy::create(1, {0, -1000}));
    frames(30);
    EXPECT_NEAR(n->getPositionY(), 1718 - 500 + 30, 1e-2);  // dropping while bouncing
    frames(30);
    EXPECT_NEAR(n->getPositionY(), 718, 1e-2);
    Node* m = node();
    m->runAction(MoveBy::create(1, {100, 0}));
    frames(30);
    m->setPosition(0, 10);  // a position set by hand is kept
    // The second half adds its remaining 50 to the new x of 0 instead of returning to the planned
    // path; y has no part in the move and stays 10.
    frames(30);
    EXPECT_NEAR(m->getPositionX(), 50, 1e-2);
    EXPECT_NEAR(m->getPositionY(), 10, 1e-2);
}

TEST_F(ActionTest, ALoneMoveLandsExactlyOnItsTarget) {
    Node* n = node();
    n->setPosition(1300, 0);
    n->runAction(MoveTo::create(1, {0, 0}));
    frames(60);
    // Compared without a tolerance: rounding errors from 60 small steps must not be left in the
    // final position.
    EXPECT_EQ(n->getPositionX(), 0.0f);
    Node* m = node();
    m->setPosition(0.1f, 7.3f);
    m->runAction(MoveBy::create(0.7f, {333.3f, -97.1f}));
    frames(42);
    // The sum is made in double and rounded to float once, so adding in float could miss this
    // value by a bit.
    EXPECT_EQ(m->getPositionX(), static_cast<float>(0.1f + double(333.3f)));
}

TEST_F(ActionTest, LaterScaleActionWinsEachFrame) {
    Node* n = node();
    n->runAction(ScaleTo::create(1, 5));
    // Both actions write the scale in the same frame, and the one started last is applied last, so
    // 1.5 replaces 5.
    n->runAction(ScaleTo::create(1, 1.5f));
    frames(60);
    EXPECT_FLOAT_EQ(n->getScale(), 1.5f);
}

TEST_F(ActionTest, ElasticEasesAtTheirEndsAndMiddle) {
    EXPECT_FLOAT_EQ(EaseElastic::easeIn(0, 0.3f), 0);
    EXPECT_FLOAT_EQ(EaseElastic::easeIn(1, 0.3f), 1);
    EXPECT_FLOAT_EQ(EaseElastic::easeOut(0, 0.3f), 0);
    EXPECT_FLOAT_EQ(EaseElastic::easeOut(1, 0.3f), 1);
    const float pi = 3.14159265f;
    float p = 0.8f, s = p / 4;
    // With p = 0.8, s is 0.2 and the sine argument is 0.3 * 2 * pi / 0.8 = 0.75 pi, giving about
    // 1.022, an overshoot past the end value.
    EXPECT_NEAR(EaseElastic::easeOut(0.5f, p), std::pow(2.0f, -5.0f) * std::sin((0.5f - s) * 2 * pi / p) + 1, 1e-5);
    EXPECT_NEAR(EaseElastic::easeIn(0.5f, 0.2f), -std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.05f) * 2 * pi / 0.2f),
                1e-5);
    Node* n = node();
    // Going from 0 to 1 makes the scale equal to the eased value itself. After 12 frames (0.2 s)
    // it has to be 1.
    n->setScale(0);
    n->runAction(EaseElasticIn::create(ScaleTo::create(0.2f, 1.0f), 0.2f));
    frames(12);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
}

TEST_F(ActionTest, CardinalSplineWithTensionOnePassesThroughItsPoints) {
    std::vector<Vec2> pts = {{0, 0}, {100, 0}, {100, 100}};
    for (float t : {0.0f, 0.5f, 1.0f}) {
        Vec2 p = CardinalSplineTo::pointAt(pts, 1, t);
        // Three points make two segments, so t = 0, 0.5 and 1 give indexes 0, 1 and 2.
        Vec2 expected = pts[static_cast<size_t>(t * 2)];
        EXPECT_NEAR(p.x, expected.x, 1e-3);
        EXPECT_NEAR(p.y, expected.y, 1e-3);
    }
    // Tension 1 makes the tangents zero, so the third point does not bend the first segment.
    // Halfway through it the easing gives 0.5, hence x = 50.
    Vec2 quarter = CardinalSplineTo::pointAt(pts, 1, 0.25f);  // straight line, eased
    EXPECT_NEAR(quarter.y, 0, 1e-3);
    EXPECT_NEAR(quarter.x, 50, 1e-3);
}

TEST_F(ActionTest, SequenceReadsStartValuesAtEachTurn) {
    Node* n = node();
    n->runAction(Sequence::create({ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.0f)}));
    frames(12);
    EXPECT_FLOAT_EQ(n->getScale(), 0.9f);
    frames(6);
    // Had the second step read its start when the sequence began, it would go from 1.0 to 1.0 and
    // show 1.0 here.
    EXPECT_NEAR(n->getScale(), 0.95f, 1e-4);  // second step starts from 0.9
    frames(6);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, RepeatRereadsItsStartEveryPass) {
    Node* n = node();
    n->runAction(Repeat::create(MoveBy::create(0.5f, {10, 0}), 3));
    frames(90);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    Node* m = node();
    m->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 2), ScaleTo::create(0.5f, 1)})));
    // A pass takes 60 frames, so 150 frames end halfway through the third, just as the scale
    // reaches 2.
    frames(150);
    EXPECT_NEAR(m->getScale(), 2, 1e-3);
    EXPECT_EQ(m->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, CallbacksMayStopRemoveAndRestart) {
    Node* n = node();
    int calls = 0;
    n->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                       ++calls;
                                       // This stops the very sequence whose callback is running,
                                       // then starts a new action from inside that call.
                                       n->stopAllActions();
                                       n->runAction(ScaleTo::create(0.5f, 2));
                                   }),
                                   ScaleTo::create(0.5f, 10)}));
    frames(30);
    EXPECT_EQ(calls, 1);
    frames(30);
    EXPECT_FLOAT_EQ(n->getScale(), 2);  // the rest of the sequence was stopped
    Node* gone = node();
    gone->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), ScaleTo::create(1, 3)}));
    frames(12);
    // Only n is left. The pointer in gone must not be used from here on.
    EXPECT_TRUE(layer->getChildren().size() == 1);
    frames(60);  // nothing steps the freed node
}

TEST_F(ActionTest, FrameAnimationShowsEachFileInTurn) {
    Sprite* s = Sprite::create("a.png");
    layer->addChild(s);
    s->runAction(Animate::create({"a.png", "b.png", "c.png"}, 0.1f));
    frames(1);
    EXPECT_EQ(s->getFile(), "a.png");
    // A picture lasts 0.1 s, or 6 frames: frame 7 shows b.png, and frame 19 is past the end at 18,
    // with c.png left showing.
    frames(6);
    EXPECT_EQ(s->getFile(), "b.png");
    frames(12);
    EXPECT_EQ(s->getFile(), "c.png");
    EXPECT_EQ(s->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ActionsOfAnUnshownSceneWaitForItToEnter) {
    Scene* next = Scene::create();
    next->retain();  // not attached anywhere yet: keep it past the frame end
    Node* n = Node::create();
    next->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    director().replaceScene(next, 1);
    // Balances the retain above. It has to follow replaceScene, because before that this reference
    // is what keeps the scene alive.
    next->release();
    frames(30);
    // Half of the 60 after 30 frames on show: the frames spent waiting did not count towards the
    // action.
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}
