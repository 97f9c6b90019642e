// Transforms, bounding boxes, draw order and ownership of the node tree.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/action.h"

#include "engine/app/director.h"
#include "engine/render/renderer.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/node_context.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Compares the lower-left corner and the size within 1e-3, since a turn by 90 degrees leaves small
// float errors that an exact compare would reject.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// A node with a given content size (no picture needed).
Node* sizedNode(float w, float h) {
    // The new node is held only by the autorelease pool, so a caller that needs it past the
    // frame's end must attach or retain it.
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

}  // namespace

using NodeTest = EngineTest;

TEST_F(NodeTest, BoundingBoxHonouringOrIgnoringTheAnchor) {
    // The anchor is the fraction of the node that sits at its position. For a 40 × 40 node at
    // (100, 200), anchor (0.5, 0.5) gives a corner at 100 − 20 = 80 and 200 − 20 = 180, and anchor
    // (0.5, 1) gives y = 200 − 40 = 160. With the anchor ignored, the corner itself sits at (100,
    // 200).
    struct Case {
        bool ignoreAnchor;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    } cases[] = {
        {false, {0.5f, 0.5f}, 1, 1, 0, {80, 180, 40, 40}},
        {true, {0.5f, 0.5f}, 1, 1, 0, {100, 200, 40, 40}},
        {false, {0, 0}, 2, 2, 0, {100, 200, 80, 80}},
        {false, {0.5f, 0.5f}, -1, 1, 0, {80, 180, 40, 40}},  // mirrored: same box
        {false, {0.5f, 0.5f}, 1, 1, 90, {80, 180, 40, 40}},
        {false, {0.5f, 0.5f}, 0, 0, 0, {100, 200, 0, 0}},  // scale 0: a point
        {false, {0.5f, 1.0f}, 1, 1, 0, {80, 160, 40, 40}},
    };
    for (const Case& c : cases) {
        Node* n = sizedNode(40, 40);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setPosition(100, 200);
        layer->addChild(n);
        SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << " rot " << c.rotation);
        const Rect& e = c.expected;
        expectRect(n->getBoundingBox(), e.minX(), e.minY(), e.size.width, e.size.height);
    }
}

TEST_F(NodeTest, RotationTurnsClockwise) {
    Node* n = sizedNode(10, 0);
    // With the anchor at the corner, the turn is about the node's own origin, so the tip's new
    // place depends on the rotation alone.
    n->setAnchorPoint({0, 0});
    n->setRotation(90);
    Vec2 tip = n->nodeToParentTransform().apply({10, 0});
    EXPECT_NEAR(tip.x, 0, 1e-4);
    EXPECT_NEAR(tip.y, -10, 1e-4);  // +x turned clockwise points down
}

TEST_F(NodeTest, ContainerScalesAboutTheDesignCentre) {
    // The rule of the screen fit: a layer at P with scale s maps p to
    // P + C + s·(p − C).
    layer->setScaleX(0.8f);
    // The centre C is (512, 384), so x becomes 512 + 0.8 · (55 − 512) = 146.4, while y keeps its
    // value because only x is scaled.
    Vec2 world = layer->convertToWorldSpace({55, 713});
    EXPECT_NEAR(world.x, 512 + 0.8f * (55 - 512), 1e-3);
    EXPECT_NEAR(world.y, 713, 1e-3);
    // This also puts the x scale back to 1. With the layer moved down by 102, y = 1024 maps to
    // −102 + 384 + 0.8 · 640 = 794.
    layer->setScale(1, 0.8f);
    layer->setPositionY(-102);
    world = layer->convertToWorldSpace({384, 1024});
    EXPECT_NEAR(world.y, -102 + 384 + 0.8f * (1024 - 384), 1e-3);
    // The inverse must undo both the scale and the shift to give back the starting point.
    Vec2 back = layer->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 384, 1e-3);
    EXPECT_NEAR(back.y, 1024, 1e-3);
}

TEST_F(NodeTest, MirroringScaleFlipsChildrenToo) {
    Node* parent = sizedNode(100, 100);
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(200, 200);
    parent->setScaleX(-1);
    Node* child = sizedNode(0, 0);
    // The child is 40 right of the parent's centre at 50, so the mirror puts it 40 left of the
    // parent's position: 200 − 40 = 160.
    child->setPosition(90, 50);  // right side of the parent
    parent->addChild(child);
    layer->addChild(parent);
    Vec2 world = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 160, 1e-3);  // now on the left side
}

TEST_F(NodeTest, DrawOrderFollowsLocalAndGlobalZ) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* behind = Node::create();
    Node* onTop = Node::create();
    layer->addChild(a, 1);
    layer->addChild(b, 0);
    layer->addChild(c, 1);       // ties keep the order of insertion
    layer->addChild(behind, -1); // negative z draws before the parent
    b->addChild(onTop);
    // Global z outranks the tree: this node is a child of b, yet it leaves b's place and draws
    // after everything with global z 0.
    onTop->setGlobalZOrder(10000);
    auto order = drawOrder(scene, false);
    std::vector<Node*> expected = {scene, behind, layer, b, a, c, onTop};
    EXPECT_EQ(order, expected);

    // Re-ordering a child's z puts it after the others of that z.
    a->setLocalZOrder(1);
    order = drawOrder(scene, false);
    expected = {scene, behind, layer, b, c, a, onTop};
    EXPECT_EQ(order, expected);

    c->setVisible(false);
    order = drawOrder(scene, false);
    EXPECT_EQ(std::count(order.begin(), order.end(), c), 0);
}

TEST_F(NodeTest, UnattachedNodesAreFreedAtFrameEnd) {
    Node* kept = Node::create();
    layer->addChild(kept);
    Node* loose = Node::create();
    // The extra reference keeps the pointer valid after the pool lets go, so the count can still
    // be read.
    loose->retain();  // observe it
    EXPECT_EQ(loose->referenceCount(), 2);
    frames(1);
    EXPECT_EQ(loose->referenceCount(), 1);  // the pool's reference is gone
    loose->release();
    EXPECT_EQ(kept->getParent(), layer);
    // The one reference left is the parent's, which is what keeps an attached node alive across
    // frames.
    EXPECT_EQ(kept->referenceCount(), 1);
}

TEST_F(NodeTest, RemovalStopsActionsTimersAndListeners) {
    Node* n = Node::create();
    layer->addChild(n);
    n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    int calls = 0;
    // An interval of 0 fires once each frame, so two frames make two calls.
    n->schedule([&] { ++calls; }, "tick", 0);
    director().dispatcher().addTouchListener(TouchListener::create(), n);
    frames(2);
    EXPECT_EQ(calls, 2);
    // The pool's reference went with the frames above, so the parent holds the last one. Without
    // this retain, the removal would free the node and the checks below would read freed memory.
    n->retain();
    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_TRUE(director().dispatcher().listeners().empty());
    frames(2);
    EXPECT_EQ(calls, 2);
    n->release();
}

// A node lives in the context current when it was made: its size, its
// actions and its timers come from there, wait there until it enters a
// running scene, and the director's lists never see them.
TEST_F(NodeTest, ANodeRunsInTheContextItWasMadeIn) {
    // Declared outside the inner block so that it outlives the nodes made there, which refer to
    // it.
    NodeContext own;
    own.setDesignSize({200, 100});
    const size_t directorActions = director().actions().size();
    const size_t directorTimers = director().scheduler().size();
    {
        // Makes this context the current one until the block ends.
        NodeContext::Use use(own);
        Scene* s = Scene::create();
        Layer* l = Layer::create();
        Node* n = Node::create();
        EXPECT_EQ(&n->context(), &own);
        EXPECT_EQ(s->getContentSize(), Size(200, 100));
        EXPECT_EQ(ColorLayer::create({0, 0, 0, 255})->getContentSize(), Size(200, 100));
        int calls = 0;
        n->runAction(MoveBy::create(1, {60, 0}));
        n->scheduleOnce([&] { ++calls; }, "once", 0.25f);
        s->addChild(l);
        l->addChild(n);
        // Both are listed at once, though the node is not yet in a running scene.
        EXPECT_EQ(own.actions().size(), 1u);
        EXPECT_EQ(own.scheduler().size(), 1u);
        EXPECT_EQ(director().actions().size(), directorActions);
        EXPECT_EQ(director().scheduler().size(), directorTimers);

        for (int i = 0; i < 10; ++i) own.gameClock().tick();  // not shown yet: nothing runs
        s->setRunningRecursive(true);
        // Thirty ticks of 1/60 second are half of the one-second move, so x reaches 30, and the
        // 0.25 second timer fires once. Had the ten earlier ticks counted, x would be 40. The
        // clock ticks first so that both steps see the new time.
        for (int i = 0; i < 30; ++i) {
            own.gameClock().tick();
            own.actions().step(own.gameTime());
            own.scheduler().step(own.gameTime());
        }
        EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(director().gameTime(), 0.0);
        AutoreleasePool::instance().drain();  // the nodes go before their context
    }
    // With the scope closed, new nodes belong to the director's context again.
    EXPECT_EQ(&Node::create()->context(), &director().context());
}

TEST_F(NodeTest, ProgressTimerFillsFromItsMidpoint) {
    ProgressTimer* bar = ProgressTimer::create(nullptr);
    bar->setMidpoint({0.5f, 0});
    // Only the height follows the percentage, and the width stays whole. The midpoint's y of 0
    // makes it grow from the bottom, so 25 percent shows the lowest quarter.
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(25);
    Rect f = bar->visibleFraction();
    EXPECT_FLOAT_EQ(f.minX(), 0);
    EXPECT_FLOAT_EQ(f.size.width, 1);
    EXPECT_FLOAT_EQ(f.minY(), 0);
    EXPECT_FLOAT_EQ(f.size.height, 0.25f);
    bar->setPercentage(100);
    EXPECT_FLOAT_EQ(bar->visibleFraction().size.height, 1);
}

TEST_F(NodeTest, MissingPictureGivesAnEmptyNodeReportedOnce) {
    Sprite* s1 = Sprite::create("no-such-picture.png");
    // The same name is asked for twice so that a report for each sprite would show up as a count
    // of 2.
    Sprite* s2 = Sprite::create("no-such-picture.png");
    layer->addChild(s1);
    layer->addChild(s2);
    EXPECT_EQ(s1->getContentSize(), Size(0, 0));
    // Scaling and flipping a node of zero size must still leave it fit to go through a draw.
    s1->setScale(2);
    s1->setFlippedX(true);
    NullRenderer renderer;
    director().drawFrame(renderer);
    int reports = 0;
    for (const auto& line : logLines())
        if (line.find("missing no-such-picture.png") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}
