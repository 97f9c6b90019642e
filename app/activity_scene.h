// The frame every activity scene is built on: the set-up order, the screen
// fit, the top bar (home, rewarded video, camera, next), the delayed touch
// registration, the touch hold, the back key and the latch (the home
// button's opacity: 255 while the scene accepts input, 254 once a top-bar
// action has started).
//
// An activity derives from ActivityScene (directly, or through one of the
// shared bases DecorationScene, BrideStylingScene and PujaDragScene), says
// where it departs from the standard layout, builds its content and answers
// the touches that reach it. A scene built straight on the frame, here with
// the doli's numbers:
//
//   class DoliDecoration : public ActivityScene {
//   public:
//       static engine::Scene* createScene() { return WrapInScene(create()); }
//       static DoliDecoration* create() { return CreateLayer(new DoliDecoration()); }
//
//   protected:
//       // whichLevel := 1; the next button leads to the loading screen of
//       // level 2. The video button is parked at x 55000 in this scene.
//       FrameLayout Layout() const override {
//           FrameLayout layout = StandardFrame(1);
//           layout.video = ByOrientation(engine::Vec2{55000, 608}, engine::Vec2{55000, 864});
//           return layout;
//       }
//       // Runs between "whichLevel := level" and the top bar.
//       void CreateContent() override { background = createSprite(this, "D_Bg.png", DesignCentre(), 0, 1, 1); }
//       // Runs after the frame's top-bar tests, inside the latch, whether or
//       // not a top-bar button was hit; touchPoint holds the touch in layer
//       // coordinates.
//       bool ContentTouchBegan(bool topBarHit) override {
//           if (IsTouchOnNode(tool, touchPoint)) { ...; CompleteActivity(kPulseSlowGrow); }
//           return true;  // the touch is taken, moved and ended follow
//       }
//       void ContentTouchMoved() override { ... }
//       void ContentTouchEnded() override { ... }
//       // Only scenes that continue without a loading screen override this:
//       engine::Scene* NextScene() override { return Haldi::createScene(); }
//   };
//
// Departures such as the makeup scene's 1-second registration or the photo
// shoot's on-screen camera are fields of FrameLayout; nodes that belong to
// the top bar but are the scene's own (a second parked next button, a fifth
// button) are built in CreateContent or CreateAfterTopBar.
//
// The frame owns the scene's idle hint (app/idle_hint.h): from the touch
// registration on, a player who waits is shown the next step. A scene says
// what that is in WhatNext; once the scene is complete the hint points at
// the button that leads on, and the activity is recorded as completed
// (app/completed_activities.h) when the scene is its last stage.
//
// The album (app/album.h): the last stage of an activity keeps its finished
// picture a moment after it is complete (kFinishedPictureDelay), or when
// its home or next button or the back key leaves it before then; the camera button, where a scene shows one, keeps a
// photo of the scene and sends a small copy of it flying into an album
// that pops up by the camera button. Neither shows the top bar, the idle
// hint's hand, particle effects or the nodes the scene names in
// NodesOutOfPictures.
// The frame also attaches the scene to the focus (app/focus.h): the top bar's
// buttons and the targets the scene names in FocusTargets; and it gives
// every item dragged to a place a tap of its own (app/tap_to_place.h): a tap
// on the item the idle hint would drag glides it there through the scene's
// own drag handlers, so the hint shows that tap. Of two fingers on the
// screen the scene follows the one put down last: a finger resting on it
// keeps no tap away.
#pragma once

#include <string>
#include <vector>

#include "app/helpers.h"
#include "app/idle_hint.h"
#include "app/tap_to_place.h"
#include "engine/core/geometry.h"
#include "engine/scene/node.h"

namespace engine {
class KeyboardListener;
class TouchListener;
struct Touch;
}  // namespace engine

// The design centre: (512, 384) landscape, (384, 512) portrait.
engine::Vec2 DesignCentre();

// True when `point` lies in `box`, edges included, give or take the float
// noise of the transforms a touch goes through (a thousandth of a point), so
// an empty box (a picture of content size 0) holds the point it sits on.
bool BoxHoldsPoint(const engine::Rect& box, engine::Vec2 point);

// True when `point` (in the node's parent's coordinates) lies in the node's
// bounding box as BoxHoldsPoint has it. A node shrunk to nothing (either
// scale 0) is never hit: a button waiting at scale 0 cannot be pressed at
// its centre.
bool IsTouchOnNode(const engine::Node* node, engine::Vec2 point);

// How a button pulses once an activity is complete: scale-to `scale` and
// back to 1 over `seconds` each, for good. `counted` builds it as the
// scenes that write "delay 0 s, then repeat 4294967295 times" do.
struct CompletionPulse {
    float scale;
    float seconds;
    bool counted;
};
constexpr CompletionPulse kPulseSlowGrow{1.1f, 1.0f, false};    // 1.1 / 1.0, 1 s each
constexpr CompletionPulse kPulseSlowShrink{0.9f, 1.0f, false};  // 0.9 / 1.0, 1 s each
constexpr CompletionPulse kPulseQuick{0.9f, 0.2f, false};       // 0.9 / 1.0, 0.2 s each
constexpr CompletionPulse kPulseQuickCounted{0.9f, 0.2f, true};

// Starts the pulse on `button`; from scale 0 it grows in on the first pass.
void StartPulse(engine::Node* button, CompletionPulse pulse);

// Positions and timings of the frame that a scene may change.
struct FrameLayout {
    int level = 0;       // written into whichLevel at set-up
    int nextLevel = 20;  // loading-screen level of the next button (see NextScene)
    float touchRegisterDelay = 2.0f;
    engine::Vec2 home;
    engine::Vec2 video;
    engine::Vec2 camera;
    engine::Vec2 next;
    // Played when the camera button is pressed.
    std::string cameraSound = "TapButton.mp3";
};

// The standard frame for an activity of `level`: next level in the chain
// (the routes' NextLevel: level + 1, the level screen after the last
// activity), registration after 2 s,
// home (55, 713) / (55, 969), video (160000, 713) / (160000, 969), camera
// (100000, 100000), next (969, 713) / (713, 969).
FrameLayout StandardFrame(int level);

class ActivityScene : public engine::Layer {
public:
    ~ActivityScene() override;

    // Set-up: base layer, the scene's layout, screen fit, black band,
    // whichLevel, content, top bar, the scene's nodes after the top bar, then
    // setTouchRegister after the layout's delay.
    bool init() override;

    // The touch handlers, bound by setTouchRegister. Each converts the touch
    // into the layer's coordinates and stores it in touchPoint first.
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    virtual void onTouchCancelled(engine::Touch* touch);
    // The back key leads to the level screen (inside the latch).
    virtual void onKeyReleased(int keyCode);
    void onExit() override;

    // Installs the touch listener (not swallowing) and the keyboard listener.
    void setTouchRegister();
    // Touch listener off now, on again after `seconds`; a second call
    // restarts the wait.
    void HoldTouchOFF(float seconds);
    void DisableTouch();
    void EnableTouch();

    // The phase-complete burst, then `button` (the next button unless
    // given) pulses as the scene asks; MarkComplete(button).
    void CompleteActivity(CompletionPulse pulse, engine::Sprite* button = nullptr);
    // The scene is complete and `button` leads on: the idle hint points at it
    // from now on, and the last stage of an activity records the activity as
    // completed. Scenes that start their button's pulse themselves call it.
    void MarkComplete(engine::Sprite* button);
    // True while the latch is open (home button at opacity 255).
    bool IsAcceptingInput() const;
    // The finished picture goes into the album this long after the scene is
    // complete (the last item has settled, the burst is hidden anyway).
    static constexpr float kFinishedPictureDelay = 1.0f;
    // Whether the finished picture is still to be kept.
    bool KeepsFinishedPicture() const { return finishedPicturePending_; }
    // The scene's idle hint (it runs from setTouchRegister on).
    const IdleHint& idleHint() const { return idleHint_; }
    // What the focus moves among, in reading order: the top bar's buttons,
    // then the scene's own FocusTargets.
    std::vector<const engine::Sprite*> ScreenTargets();
    // True while a tapped item glides to its place.
    bool IsGliding() const { return tapToPlace_.Gliding(); }

    engine::TouchListener* touchListener = nullptr;
    engine::KeyboardListener* keyboardListener = nullptr;
    engine::Vec2 touchPoint;  // last touch in the layer's coordinates
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* videoButton = nullptr;
    engine::Sprite* cameraButton = nullptr;
    engine::Sprite* nextButton = nullptr;

protected:
    ActivityScene() = default;

    // Wraps a freshly created layer in a new scene (an empty scene if the
    // layer's set-up failed).
    static engine::Scene* WrapInScene(engine::Layer* layer);
    // Runs the set-up of `layer`; on success hands it to the reference
    // counting, on failure deletes it and returns null.
    template <typename Screen>
    static Screen* CreateLayer(Screen* layer) {
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // --- what each activity supplies ----------------------------------------
    virtual FrameLayout Layout() const = 0;
    virtual void CreateContent() {}
    virtual void CreateAfterTopBar() {}
    // Return false to report the touch as not taken.
    virtual bool ContentTouchBegan(bool topBarHit) { return true; }
    virtual void ContentTouchMoved() {}
    virtual void ContentTouchEnded() {}
    // Where the next button leads: by default the loading screen of the
    // layout's next level, with an interstitial.
    virtual engine::Scene* NextScene();
    // What the player can do next, for the idle hint, while the scene is not
    // complete yet: empty while nothing can be done (the default).
    virtual HintTarget WhatNext() { return {}; }
    // The scene's own buttons that its pictures in the album leave out.
    virtual std::vector<engine::Node*> NodesOutOfPictures() { return {}; }
    // The scene's own focus targets (tools, items, places, arrows) in reading
    // order, WhatNext's among them; none by default.
    virtual std::vector<const engine::Sprite*> FocusTargets() { return {}; }
    // Where a tool rubbed over many spots, held now after a tap, goes on to
    // (layer coordinates, where the finger would go); false when it is done
    // or nothing is rubbed (the default).
    virtual bool GlideOnward(engine::Vec2& finger) { return false; }

    const FrameLayout& layout() const { return layout_; }

private:
    void CreateTopBar();
    // Home, video, next, camera: the first hit wins; true when one was hit.
    bool TopBarTouchBegan();
    void CameraFlash();
    // The photo's small copy flies from the scene into an album icon.
    void FlyToAlbum(const std::string& thumbnail);
    void KeepFinishedPicture();
    std::vector<engine::Node*> OutOfPictures();
    void LeaveToLevelScreen();
    void StoreTouchPoint(engine::Touch* touch);
    // The touch listener takes touches and the latch is open.
    bool AcceptsHint() const;
    HintTarget HintNow();
    // The listener's handlers: the scene follows the newest finger.
    bool FingerBegan(engine::Touch* touch);
    void FingerMoved(engine::Touch* touch);
    void FingerEnded(engine::Touch* touch, bool cancelled);
    // Where a finger ends the drag of the item at touchPoint, if the idle
    // hint `next` drags that item.
    std::optional<engine::Vec2> DragGoalAt(const HintTarget& next) const;

    FrameLayout layout_;
    IdleHint idleHint_;
    TapToPlace tapToPlace_;
    // The finger the scene follows, and where it last was (screen points).
    int followed_ = kNoFinger;
    engine::Vec2 followedAt_;
    static constexpr int kNoFinger = -1;
    engine::Sprite* completeButton_ = nullptr;  // set once the scene is complete
    bool finishedPicturePending_ = false;
};
