/*
 * Lets the player rub a leaf over the bride and then a sponge, and measures progress by which
 * checkpoints the strokes reach. A touch on a tool sets its mode; each move then places the tool,
 * sweeps the hidden probe and compares it with the checkpoints. Every new hit changes that
 * checkpoint's opacity, the overlay's opacity and coverageCounter. The counter decides which step
 * is active, and reaching the end of a step starts the slide to the next tool or completes the
 * activity. The probe has to be moved before the hit tests, since they read its position.
 */
#include "ceremony/haldi.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"

using engine::Vec2;

namespace {

// Spots over the bride's face, neck, arms and hands (the same in both
// orientations, laid over "H_girl.png" at (373, 612)).
constexpr Vec2 kCheckpointPositions[Haldi::kCheckpointCount] = {
    {419, 885}, {358, 950}, {387, 941}, {413, 942}, {275, 640}, {292, 593}, {308, 567}, {313, 531},
    {498, 651}, {486, 613}, {479, 587}, {470, 560}, {456, 530}, {447, 516}, {444, 482}, {357, 298},
    {360, 277}, {362, 264}, {358, 247}, {355, 230}, {416, 226}, {415, 261}, {413, 282}, {415, 304},
    {309, 548}, {279, 599}, {274, 642}, {459, 534}, {484, 601}, {498, 644}, {361, 882},
};

constexpr Vec2 kLeafPanelHome{464, 190};
// Probe and checkpoints use the same picture, so at 2.0 against 0.2 the probe is ten times as wide
// and high as a spot, and a stroke need not pass exactly over it.
constexpr float kProbeScale = 2.0f;
constexpr float kCheckpointScale = 0.2f;
// Covering 31 spots brings the overlay to 31 * 5 = 155, and wiping them takes it from 255 down to
// 100. The two step-complete methods set the final 255 and 0, so the opacity stays within its
// range.
constexpr unsigned char kOverlayStep = 5;
// Seconds that must pass before another rub or wipe sound may start.
constexpr float kRubGap = 0.73f;
constexpr float kWipeGap = 0.86f;
// How far the leaf and the bowl travel sideways when the leaf step ends.
constexpr float kOffScreen = 2000;

}  // namespace

engine::Scene* Haldi::createScene() { return WrapInScene(create()); }

Haldi* Haldi::create() { return CreateLayer(new Haldi()); }

FrameLayout Haldi::Layout() const { return StandardFrame(3); }

void Haldi::CreateContent() {
    verticalOffset = 0;
    leafMode = false;
    // Applied to the panel, bowl, leaf and sponge only. The bride, the overlay and the checkpoints
    // keep fixed positions, so the spots stay aligned with her picture.
    const Vec2 lift{0, verticalOffset};

    background = createSprite(this, "H_bg.png", DesignCentre(), 0, 1, 1);
    panel = createSprite(this, "Panel.png", ByOrientation(Vec2{512, 0}, Vec2{384, 0}) - lift, 6, 1, 1);
    panel->setAnchorPoint({0.5f, 0.0f});
    bowl = createSprite(this, "HMK_MainHaldiBowl.png", ByOrientation(Vec2{512, 132}, Vec2{384, 132}) - lift, 6, 0.8f,
                        0.8f);
    mixture = createSprite(this, "HMK_Mixture4.png", ByOrientation(Vec2{512, 151}, Vec2{384, 151}) - lift, 9, 0.8f,
                           0.8f);
    bowlFront = createSprite(this, "HMK_MainHaldiBowlUpper.png", ByOrientation(Vec2{512, 132}, Vec2{384, 132}) - lift,
                             9, 0.8f, 0.8f);
    leafPanel = createSprite(this, "H_PanelLeaf.png", kLeafPanelHome - lift, 10, 1, 1);
    // Waits off-screen until the haldi is on.
    spongePanel = createSprite(this, "H_SpongePanel.png", Vec2{1632, 103} - lift, 8, 1, 1);
    bride = createSprite(this, "H_girl.png", {373, 612}, 0, 1, 1);

    // Never seen: behind the background and far away until the first stroke.
    brushProbe = engine::Sprite::create("brush.png");
    addChild(brushProbe, -100);
    brushProbe->setPosition(100000, 100000);
    brushProbe->setScale(kProbeScale);

    haldiOverlay = createSprite(this, "H_haldi.png", {386, 601}, 0, 1, 1);
    haldiOverlay->setOpacity(0);
    // Stands in for the leaf of the panel during a stroke: ApplyHaldi shows this one and hides the
    // other, and ending the stroke swaps them back.
    handLeaf = createSprite(this, "H_lefe.png", {393, 549}, 9, 1, 1);
    handLeaf->setVisible(false);
    handLeaf->setRotation(30);

    for (int i = 0; i < kCheckpointCount; ++i) {
        checkpoints[i] = createSprite(this, "brush.png", kCheckpointPositions[i], 0, kCheckpointScale, kCheckpointScale);
        checkpoints[i]->setOpacity(kPlain);
    }
}

// --- touches ------------------------------------------------------------------------

bool Haldi::ContentTouchBegan(bool topBarHit) {
    if (background->getNumberOfRunningActions() > 0) return true;
    // Each new touch may glide to any waiting spot again, including those an earlier stroke headed
    // for.
    glidedTo_.clear();
    // The leaf is tested first, so one touch sets one mode at most.
    if (IsTouchOnNode(leafPanel, touchPoint)) {
        leafPanel->setTexture("H_lefe.png");
        TapItem();
        leafMode = true;
    } else if (IsTouchOnNode(spongePanel, touchPoint)) {
        TapItem();
        spongeMode = true;
        spongePanel->setTexture("H_haldiremover.png");
    }
    return true;
}

// ContentTouchMoved takes no argument, so the touch is kept here for the length of the base class
// call. The stroke methods need its current and previous locations; the pointer is dropped
// afterwards so it is not used beyond this event.
void Haldi::onTouchMoved(engine::Touch* touch) {
    movingTouch_ = touch;
    ActivityScene::onTouchMoved(touch);
    movingTouch_ = nullptr;
}

void Haldi::ContentTouchMoved() {
    if (leafMode) {
        ApplyHaldi();
    } else if (spongeMode) {
        WipeHaldi();
    }
}

// If a step completed during the stroke, its mode is already off and nothing happens here.
// Otherwise the reset of picture and position would disturb a tool that is sliding away.
void Haldi::ContentTouchEnded() {
    if (leafMode) {
        // Covered spots stay covered; the leaf can be picked up again.
        leafPanel->setTexture("H_PanelLeaf.png");
        leafMode = false;
        leafPanel->setVisible(true);
        handLeaf->setVisible(false);
    } else if (spongeMode) {
        spongePanel->setTexture("H_SpongePanel.png");
        spongePanel->setPosition(ByOrientation(Vec2{512, 103}, Vec2{384, 103}) - Vec2{0, verticalOffset});
        spongeMode = false;
    }
}

// A layer point pulled inside the screen by a few points.
Vec2 Haldi::OnTheScreen(Vec2 at) const {
    // The screen corners are converted into layer space, so the limits hold even when the layer is
    // shifted. With low.x at 0 and high.x at 768, an x of 800 becomes 764.
    const engine::Size design = engine::director().getDesignSize();
    const Vec2 low = convertToNodeSpace({0, 0});
    const Vec2 high = convertToNodeSpace({design.width, design.height});
    constexpr float kMargin = 4;
    return {std::clamp(at.x, low.x + kMargin, high.x - kMargin), std::clamp(at.y, low.y + kMargin, high.y - kMargin)};
}

// The finger ends where the probe (which rides at the tool's offset from
// the finger) meets the spot, pulled onto the screen: in landscape the face
// stands above the screen's top, which the probe still reaches from the
// edge (it meets spots up to its own half size away).
HintTarget Haldi::WhatNext() {
    if (background->getNumberOfRunningActions() > 0 || leafMode || spongeMode) return {};
    // The leaf step covers counts 0 to 30 and the sponge step 32 to 62. At 64 neither applies, so
    // no tool is chosen and no hint is given.
    const bool leafStep = coverageCounter < kAllCovered;
    const bool spongeStep = coverageCounter >= kWipingStart && coverageCounter < kAllWiped;
    engine::Sprite* tool = leafStep ? leafPanel : spongeStep ? spongePanel : nullptr;
    // A tool still sliding in or out gives no hint, as its starting point would be out of date at
    // once.
    if (!tool || tool->getNumberOfRunningActions() > 0) return {};
    const int waiting = leafStep ? kPlain : kCovered;
    for (engine::Sprite* spot : checkpoints) {
        if (spot->getOpacity() != waiting) continue;
        return DragHint(SpotOn(this, tool), SpotAt(bride, OnTheScreen(spot->getPosition() - ProbeOffset(leafStep))),
                        spot->getPosition());
    }
    return {};
}

// These numbers must match the offsets that ApplyHaldi and WipeHaldi pass to drawTexture, or hints
// and glides would steer the finger to the wrong place. A leaf picture of 200 by 200 gives (-10,
// 40).
Vec2 Haldi::ProbeOffset(bool leaf) const {
    const engine::Size size = leaf ? handLeaf->getContentSize() : spongePanel->getContentSize();
    return leaf ? Vec2{size.width / 2 - 110, size.height / 2 - 60} : Vec2{size.width / 2 - 80, size.height / 2 + 80};
}

// The nearest spot is searched from where the probe would be, not from the finger; the offset is
// taken off again to get a finger position. `finger` is left unchanged when false is returned.
bool Haldi::GlideOnward(Vec2& finger) {
    if (!leafMode && !spongeMode) return false;
    const int waiting = leafMode ? kPlain : kCovered;
    const Vec2 offset = ProbeOffset(leafMode);
    const engine::Sprite* next = NextSpotOfGlide(
        checkpoints, touchPoint + offset, [waiting](const engine::Sprite* spot) { return spot->getOpacity() == waiting; },
        glidedTo_);
    if (!next) return false;
    finger = next->getPosition() - offset;
    return true;
}

std::vector<const engine::Sprite*> Haldi::FocusTargets() { return {leafPanel, spongePanel}; }

// --- strokes ----------------------------------------------------------------------------

void Haldi::drawTexture(engine::Touch* touch, Vec2 offset) {
    const Vec2 current = convertToNodeSpace(touch->getLocation());
    const Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    const float dx = previous.x - current.x;
    const float dy = previous.y - current.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= 1) return;
    // Only the last step's position counts, for the hit tests that follow.
    for (int i = 0; i < distance; ++i) {
        // For a stroke of 10 points the last `i` is 9, so the probe ends nine tenths of the way
        // back to the previous location.
        const float along = i / distance;
        brushProbe->setPosition(current.x + along * dx + offset.x, current.y + along * dy + offset.y);
    }
}

// Both sprites are children of this layer, so their bounding boxes are in the same space and can
// be compared directly.
bool Haldi::ProbeMeets(int index) const {
    return brushProbe->getBoundingBox().intersectsRect(checkpoints[index]->getBoundingBox());
}

void Haldi::PlayStrokeSound(const char* file, float gap) {
    // The delay run on the bowl serves as the timer. The bowl's slide off the screen also counts
    // as a running action, so no stroke sound starts during it.
    if (bowl->getNumberOfRunningActions() > 0) return;
    bowl->runAction(engine::DelayTime::create(gap));
    playSFX(file);
}

void Haldi::ApplyHaldi() {
    leafPanel->setVisible(false);
    handLeaf->setVisible(true);
    handLeaf->setPosition(touchPoint.x - 20, touchPoint.y);
    const engine::Size leaf = handLeaf->getContentSize();
    if (movingTouch_) drawTexture(movingTouch_, {leaf.width / 2 - 110, leaf.height / 2 - 60});

    for (int i = 0; i < kCheckpointCount; ++i) {
        // Only plain spots count, so rubbing a covered one again adds nothing. One move can cover
        // several spots.
        if (checkpoints[i]->getOpacity() != kPlain || !ProbeMeets(i)) continue;
        PlayStrokeSound("wax liquid rub.mp3", kRubGap);
        haldiOverlay->setOpacity(haldiOverlay->getOpacity() + kOverlayStep);
        checkpoints[i]->setOpacity(kCovered);
        // Each spot adds one, so 31 is reached with the last plain spot, and the rest of the loop
        // finds nothing more to cover.
        if (++coverageCounter == kAllCovered) LeafStepComplete();
    }
}

void Haldi::WipeHaldi() {
    spongePanel->setPosition(touchPoint.x, touchPoint.y + 100);
    const engine::Size sponge = spongePanel->getContentSize();
    if (movingTouch_) drawTexture(movingTouch_, {sponge.width / 2 - 80, sponge.height / 2 + 80});

    for (int i = 0; i < kCheckpointCount; ++i) {
        // Only covered spots can be wiped, each once, which takes the counter from 32 to 63 in 31
        // hits.
        if (checkpoints[i]->getOpacity() != kCovered || !ProbeMeets(i)) continue;
        PlayStrokeSound("applying_mask.mp3", kWipeGap);
        haldiOverlay->setOpacity(haldiOverlay->getOpacity() - kOverlayStep);
        checkpoints[i]->setOpacity(kWiped);
        if (++coverageCounter == kAllWiped) SpongeStepComplete();
    }
}

// The leaf and the bowl leave, the sponge slides in.
void Haldi::LeafStepComplete() {
    // Closes the gap between the 155 reached by rubbing and a fully opaque overlay.
    haldiOverlay->setOpacity(255);
    leafPanel->setTexture("H_PanelLeaf.png");
    setParticle(this, {384, 512}, false);
    // Ends the stroke while the finger may still be down; the sponge needs a new touch of its own.
    leafMode = false;
    coverageCounter = kWipingStart;
    handLeaf->setVisible(false);
    leafPanel->setVisible(true);
    // Read before the slides start, as both targets derive from it: with no offset the leaf goes
    // from 464 to 2464, and the three bowl parts share the target (-1536, 190).
    const Vec2 leafAt = leafPanel->getPosition();
    leafPanel->runAction(engine::MoveTo::create(1.0f, {leafAt.x + kOffScreen, leafAt.y}));
    const Vec2 bowlsTo{leafAt.x - kOffScreen, leafAt.y};
    bowl->runAction(engine::MoveTo::create(1.0f, bowlsTo));
    mixture->runAction(engine::MoveTo::create(1.0f, bowlsTo));
    bowlFront->runAction(engine::MoveTo::create(1.0f, bowlsTo));
    spongePanel->runAction(
        engine::MoveTo::create(1.0f, ByOrientation(Vec2{512, 153}, Vec2{384, 153}) - Vec2{0, verticalOffset}));
}

void Haldi::SpongeStepComplete() {
    haldiOverlay->setOpacity(0);
    CompleteActivity(kPulseQuickCounted);
    // Cleared here so that lifting the finger does not put the sponge back on the panel in the
    // middle of its exit.
    spongeMode = false;
    coverageCounter = kDone;
    spongePanel->runAction(engine::MoveTo::create(1.0f, {1672, 223}));
}
