#include "app/activity_scene.h"

#include "app/album.h"
#include "app/completed_activities.h"
#include "app/focus.h"
#include "app/game_state.h"
#include "app/kept_settings.h"
#include "app/routes.h"
#include "bridge/bridge_class.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/input/input.h"

using engine::director;

namespace {

constexpr const char* kRegisterKey = "setTouchRegister";
constexpr const char* kFinishedPictureKey = "KeepFinishedPicture";
constexpr const char* kAlbumIcon = "MS_Album.png";
// The flight of a camera photo: it shrinks and flies into the album icon,
// which then bounces and goes; all of it is over before a second has passed.
constexpr float kFlightSeconds = 0.55f;
constexpr int kFlightZ = 1001;
// The timer has a name so that HoldTouchOFF can cancel a pending one before it starts another.
constexpr const char* kEnableTouchKey = "EnableTouch";
constexpr int kTopBarZ = 100;
constexpr int kFlashZ = 1000;
constexpr float kFadeSeconds = 1.0f;
// How far outside a node's box (in design points) a touch still counts as on
// its edge: float noise of the transforms, far below anything a finger does.
constexpr float kTouchRounding = 0.001f;

// The press animation of every top-bar button: 0.9, then back to 1.0.
engine::Action* PressPulse() {
    return engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.2f, 1.0f)});
}

}  // namespace

engine::Vec2 DesignCentre() { return ByOrientation(engine::Vec2{512, 384}, engine::Vec2{384, 512}); }

// The edges count, also after the round trip of a touch through the layers'
// transforms: a picture that failed to load (content size 0) is a single
// point, which a touch on it must still reach whatever the rotation or the
// screen fit's scale make of the last bits.
bool BoxHoldsPoint(const engine::Rect& box, engine::Vec2 point) {
    // The margin is added on both sides, hence twice in the size. An empty box at x 100 becomes
    // 99.999 to 100.001, so a touch at 100.0005 still hits it.
    const engine::Rect edged(box.origin.x - kTouchRounding, box.origin.y - kTouchRounding,
                             box.size.width + 2 * kTouchRounding, box.size.height + 2 * kTouchRounding);
    return edged.containsPoint(point);
}

bool IsTouchOnNode(const engine::Node* node, engine::Vec2 point) {
    // The scale test cannot be left to the box: at scale 0 the box shrinks to a point, and
    // BoxHoldsPoint accepts a touch on a point.
    if (!node || node->getScaleX() == 0 || node->getScaleY() == 0) return false;
    return BoxHoldsPoint(node->getBoundingBox(), point);
}

void StartPulse(engine::Node* button, CompletionPulse pulse) {
    engine::Action* pass = engine::Sequence::create(
        {engine::ScaleTo::create(pulse.seconds, pulse.scale), engine::ScaleTo::create(pulse.seconds, 1.0f)});
    if (pulse.counted) {
        // The count is the largest 32-bit unsigned value. With kPulseQuickCounted a pass lasts 0.4
        // s, so the repeats run for about 54 years, in practice as endless as the other branch.
        button->runAction(engine::Sequence::create({engine::DelayTime::create(0), engine::Repeat::create(pass, 4294967295u)}));
    } else {
        button->runAction(engine::RepeatForever::create(pass));
    }
}

FrameLayout StandardFrame(int level) {
    FrameLayout layout;
    layout.level = level;
    layout.nextLevel = NextLevel(level);
    layout.touchRegisterDelay = 2.0f;
    layout.home = ByOrientation(engine::Vec2{55, 713}, engine::Vec2{55, 969});
    // This x lies far outside a design 1024 or 768 points wide, so the button exists but stays out
    // of reach unless a scene's Layout moves it. The camera is parked the same way.
    layout.video = ByOrientation(engine::Vec2{160000, 713}, engine::Vec2{160000, 969});
    layout.camera = {100000, 100000};
    layout.next = ByOrientation(engine::Vec2{969, 713}, engine::Vec2{713, 969});
    return layout;
}

// --- set-up -------------------------------------------------------------------------

ActivityScene::~ActivityScene() = default;

engine::Scene* ActivityScene::WrapInScene(engine::Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

bool ActivityScene::init() {
    if (!Layer::init()) return false;
    // Layout is virtual and needs the finished object, which is why it is called here and not in
    // the constructor. The later steps read the stored copy.
    layout_ = Layout();
    ApplyScreenFit(this);
    AddBlackPartAtBottom(this);
    whichLevel = layout_.level;
    KeepLastPlayedLevel();
    // The top-bar pointers are still null here; set-up that needs those buttons belongs in
    // CreateAfterTopBar.
    CreateContent();
    CreateTopBar();
    CreateAfterTopBar();
    // Until then the scene ignores touches and the back key.
    scheduleOnce([this] { setTouchRegister(); }, kRegisterKey, layout_.touchRegisterDelay);
    return true;
}

void ActivityScene::CreateTopBar() {
    homeButton = createSprite(this, "setting_Menu.png", layout_.home, kTopBarZ, 1, 1);
    videoButton = createSprite(this, "video ads.png", layout_.video, kTopBarZ, 1, 1);
    cameraButton = createSprite(this, "Setting_Camera.png", layout_.camera, kTopBarZ, 1, 1);
    // Invisible and out of reach until the activity is complete.
    nextButton = createSprite(this, "setting_next.png", layout_.next, kTopBarZ, 0, 0);
}

engine::Scene* ActivityScene::NextScene() { return LoadingScene(layout_.nextLevel, true); }

// --- input ---------------------------------------------------------------------------

// Every touch and key reaches the idle hint and the focus before the
// scene's handlers.
void ActivityScene::setTouchRegister() {
    touchListener = engine::TouchListener::create();
    touchListener->swallowTouches = false;
    touchListener->onTouchBegan = [this](engine::Touch* touch) {
        idleHint_.Touched(engine::TouchPhase::Began);
        Focus().Touched(touch->id);
        return FingerBegan(touch);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch) {
        idleHint_.Touched(engine::TouchPhase::Moved);
        FingerMoved(touch);
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch) {
        idleHint_.Touched(engine::TouchPhase::Ended);
        FingerEnded(touch, false);
    };
    touchListener->onTouchCancelled = [this](engine::Touch* touch) {
        idleHint_.Touched(engine::TouchPhase::Cancelled);
        FingerEnded(touch, true);
    };
    director().dispatcher().addTouchListener(touchListener, this);

    keyboardListener = engine::KeyboardListener::create();
    keyboardListener->onKeyReleased = [this](int keyCode) {
        idleHint_.KeyReleased();
        if (Focus().KeyReleased(keyCode)) return;
        onKeyReleased(keyCode);
    };
    director().dispatcher().addKeyboardListener(keyboardListener, this);

    idleHint_.Start(this, [this] { return AcceptsHint(); }, [this] { return HintNow(); });
    Focus().Attach(this, {[this] { return AcceptsHint() && !tapToPlace_.Gliding(); },
                          [this] { return ScreenTargets(); }, [this] { return HintNow(); },
                          [this] { onKeyReleased(engine::kKeyBack); }});
}

void ActivityScene::onExit() {
    Focus().Detach(this);
    Layer::onExit();
}

std::vector<const engine::Sprite*> ActivityScene::ScreenTargets() {
    std::vector<const engine::Sprite*> targets = {homeButton, videoButton, cameraButton, nextButton};
    for (const engine::Sprite* target : FocusTargets()) targets.push_back(target);
    return targets;
}

// A newer finger takes over from the one followed so far, whose gesture ends
// where it was, as if it had been lifted there (an item it held goes back);
// the followed finger's later moves and its end are not the scene's. A
// gliding item takes no finger.
bool ActivityScene::FingerBegan(engine::Touch* touch) {
    if (tapToPlace_.Gliding()) return false;
    if (followed_ != kNoFinger) {
        tapToPlace_.Forget();
        engine::Touch lifted;
        lifted.id = followed_;
        lifted.location = lifted.previousLocation = followedAt_;
        followed_ = kNoFinger;
        onTouchEnded(&lifted);
        // A release that holds touches off holds this one off too.
        if (!touchListener->isEnabled()) return false;
    }
    followed_ = touch->id;
    followedAt_ = touch->getLocation();
    return onTouchBegan(touch);
}

void ActivityScene::FingerMoved(engine::Touch* touch) {
    if (touch->id != followed_) return;
    followedAt_ = touch->getLocation();
    onTouchMoved(touch);
}

void ActivityScene::FingerEnded(engine::Touch* touch, bool cancelled) {
    if (touch->id != followed_) return;
    followed_ = kNoFinger;
    if (cancelled) onTouchCancelled(touch);
    else onTouchEnded(touch);
}

bool ActivityScene::AcceptsHint() const {
    return touchListener && touchListener->isEnabled() && IsAcceptingInput();
}

// A tap is enough for every item the scene drags to its place.
HintTarget ActivityScene::HintNow() {
    if (completeButton_) return TapHint(this, completeButton_);
    const HintTarget next = WhatNext();
    if (next.isDrag()) return {next.from, {}};
    return next;
}

std::optional<engine::Vec2> ActivityScene::DragGoalAt(const HintTarget& next) const {
    if (!next.isDrag()) return std::nullopt;
    const engine::Node* parent = next.from.node->getParent();
    const engine::Vec2 onParent = parent ? parent->convertToNodeSpace(convertToWorldSpace(touchPoint)) : touchPoint;
    if (!IsTouchOnNode(next.from.node, onParent)) return std::nullopt;
    return next.to.at;
}

void ActivityScene::HoldTouchOFF(float seconds) {
    DisableTouch();
    // Without this the first timer could end a later hold early. With HoldTouchOFF(3) called at 0
    // s and again at 2 s, touches return at 5 s, not at 3 s.
    unschedule(kEnableTouchKey);
    scheduleOnce([this] { EnableTouch(); }, kEnableTouchKey, seconds);
}

// Before registration there is no listener to switch; touches are not
// delivered then anyway.
void ActivityScene::DisableTouch() {
    // Only the touch listener is switched, so the back key keeps working during a hold.
    if (touchListener) touchListener->setEnabled(false);
}

void ActivityScene::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

bool ActivityScene::IsAcceptingInput() const { return homeButton && homeButton->getOpacity() == 255; }

// The layer is the parent of the top-bar buttons, so this point can be compared directly with
// their bounding boxes. For a node nested deeper the touch must first be converted to that node's
// parent.
void ActivityScene::StoreTouchPoint(engine::Touch* touch) { touchPoint = convertToNodeSpace(touch->getLocation()); }

// Where the item under the finger goes is read before the scene takes the
// touch (taking it lifts the item, and the hint then shows nothing).
bool ActivityScene::onTouchBegan(engine::Touch* touch) {
    StoreTouchPoint(touch);
    if (!IsAcceptingInput()) {
        tapToPlace_.Began(touchPoint, std::nullopt);
        return true;
    }
    tapToPlace_.Began(touchPoint, completeButton_ ? std::nullopt : DragGoalAt(WhatNext()));
    const bool topBarHit = TopBarTouchBegan();
    return ContentTouchBegan(topBarHit);
}

void ActivityScene::onTouchMoved(engine::Touch* touch) {
    StoreTouchPoint(touch);
    tapToPlace_.Moved(touchPoint);
    ContentTouchMoved();
}

void ActivityScene::onTouchEnded(engine::Touch* touch) {
    StoreTouchPoint(touch);
    const bool glides =
        tapToPlace_.Ended(touchPoint, this,
                          {[this](engine::Touch* t) { onTouchMoved(t); }, [this](engine::Touch* t) { onTouchEnded(t); },
                           [this](engine::Vec2& next) { return GlideOnward(next); }});
    if (!glides) ContentTouchEnded();
}

// A cancelled touch was no tap.
void ActivityScene::onTouchCancelled(engine::Touch* touch) {
    tapToPlace_.Forget();
    onTouchEnded(touch);
}

void ActivityScene::onKeyReleased(int keyCode) {
    if (keyCode != engine::kKeyBack || !IsAcceptingInput()) return;
    // With the latch closed first, a second back key or a button tap is ignored while the scene
    // changes.
    homeButton->setOpacity(254);
    LeaveToLevelScreen();
}

// A scene left before its finished picture was kept keeps it as it is left.
void ActivityScene::LeaveToLevelScreen() {
    KeepFinishedPicture();
    director().replaceScene(LoadingScene(kLevelScreenLevel, true), kFadeSeconds);
}

bool ActivityScene::TopBarTouchBegan() {
    if (IsTouchOnNode(homeButton, touchPoint)) {
        TapButton();
        homeButton->setOpacity(254);
        homeButton->runAction(engine::Sequence::create(
            {PressPulse(), engine::CallFunc::create([this] { LeaveToLevelScreen(); })}));
        return true;
    }
    if (IsTouchOnNode(videoButton, touchPoint)) {
        TapButton();
        homeButton->setOpacity(254);
        // Reopens the latch at the end of the second.
        homeButton->runAction(engine::FadeIn::create(1.0f));
        videoButton->runAction(PressPulse());
        BridgeClass::showRewardedVideo();
        return true;
    }
    if (IsTouchOnNode(nextButton, touchPoint)) {
        TapButton();
        homeButton->setOpacity(254);
        nextButton->runAction(engine::Sequence::create({PressPulse(), engine::CallFunc::create([this] {
                                                            KeepFinishedPicture();
                                                            director().replaceScene(NextScene(), kFadeSeconds);
                                                        })}));
        return true;
    }
    if (IsTouchOnNode(cameraButton, touchPoint)) {
        playSound(layout_.cameraSound);
        homeButton->setOpacity(254);
        homeButton->runAction(engine::FadeIn::create(1.0f));
        // The photo before the button pulses and the flash covers the scene.
        const AlbumPhoto photo = AddToAlbum(getParent(), OutOfPictures(), 0);
        cameraButton->runAction(PressPulse());
        CameraFlash();
        if (!photo.empty()) FlyToAlbum(LoadAlbumThumbnail(photo));
        return true;
    }
    return false;
}

// A white flash over the whole screen that flickers out and removes itself.
void ActivityScene::CameraFlash() {
    const engine::Size design = director().getDesignSize();
    engine::ColorLayer* flash = engine::ColorLayer::create({255, 255, 255, 255}, design.width, design.height);
    addChild(flash, kFlashZ);
    flash->setScale(5.0f);
    flash->runAction(engine::Sequence::create(
        {engine::FadeOut::create(0.1f), engine::FadeIn::create(0.05f), engine::FadeOut::create(0.09f),
         engine::FadeIn::create(0.11f), engine::FadeOut::create(0.07f), engine::FadeIn::create(0.1f),
         engine::RemoveSelf::create()}));
}

// --- completion ------------------------------------------------------------------------

void ActivityScene::CompleteActivity(CompletionPulse pulse, engine::Sprite* button) {
    // The phase burst places itself at the top centre.
    setParticle(this, DesignCentre(), true);
    // The next button waits at scale 0, where IsTouchOnNode rejects it; this pulse is what makes
    // it visible and tappable.
    StartPulse(button ? button : nextButton, pulse);
    MarkComplete(button ? button : nextButton);
}

void ActivityScene::MarkComplete(engine::Sprite* button) {
    const bool first = completeButton_ == nullptr;
    completeButton_ = button;
    if (!first) return;
    const engine::Node* scene = getParent();
    if (scene && scene->kind() == engine::NodeKind::Scene &&
        EndsActivity(static_cast<const engine::Scene*>(scene)->contentName())) {
        MarkActivityCompleted(layout_.level);
        finishedPicturePending_ = true;
        scheduleOnce([this] { KeepFinishedPicture(); }, kFinishedPictureKey, kFinishedPictureDelay);
    }
}

// --- the album -------------------------------------------------------------------------

std::vector<engine::Node*> ActivityScene::OutOfPictures() {
    std::vector<engine::Node*> out = {homeButton, videoButton, cameraButton, nextButton, idleHint_.hand()};
    for (engine::Node* node : NodesOutOfPictures()) out.push_back(node);
    return out;
}

void ActivityScene::KeepFinishedPicture() {
    if (!finishedPicturePending_) return;
    finishedPicturePending_ = false;
    unschedule(kFinishedPictureKey);
    AddToAlbum(getParent(), OutOfPictures(), layout_.level);
}

void ActivityScene::FlyToAlbum(const std::string& thumbnail) {
    if (thumbnail.empty()) return;
    // The album pops up beside the camera button, and the photo flies into it.
    const engine::Vec2 album = cameraButton->getPosition() + engine::Vec2{0, -110};
    engine::Sprite* icon = createSprite(this, kAlbumIcon, album, kFlightZ, 0, 0);
    icon->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.15f, 0.8f), engine::DelayTime::create(kFlightSeconds - 0.15f),
         engine::ScaleTo::create(0.1f, 1.0f), engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.15f, 0),
         engine::RemoveSelf::create()}));
    engine::Sprite* photo = createSprite(this, thumbnail, DesignCentre(), kFlightZ + 1, 1, 1);
    const engine::Size size = photo->getContentSize();
    const float start = size.width > 0 ? 360.0f / size.width : 1.0f;
    photo->setScale(start);
    photo->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(kFlightSeconds, album),
                                engine::ScaleTo::create(kFlightSeconds, start * 0.12f),
                                engine::RotateBy::create(kFlightSeconds, -20)}),
         engine::RemoveSelf::create()}));
}
