/*
 * Shows the kept photos as pages of six frames, or one photo large in their place. Reload() reads
 * the album into `photos`, and ShowPage() builds the frames of `page`. `largeIndex_`, -1 when no
 * photo is large, decides whether the arrows, swipes, taps and the back key act on pages or on
 * photos. A touch is judged when the finger lifts, and only while the home button's opacity is
 * 255. Export and removal pass through AskGrownUp(), and a successful removal ends in a fresh
 * Reload().
 */
#include "screens/album_screen.h"

#include <algorithm>
#include <cmath>

#include "app/activity_scene.h"
#include "app/album.h"
#include "app/game_state.h"
#include "app/grown_up_gate.h"
#include "app/helpers.h"
#include "app/routes.h"
#include "bridge/bridge_class.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/input/input.h"
#include "screens/loading_screen.h"

using engine::director;
using engine::Vec2;

namespace {

// An arrow's opacity is also its switch: onTouchEnded() takes a tap on an arrow only at kActive.
constexpr uint8_t kActive = 255;
constexpr uint8_t kDimmed = 150;
constexpr int kFrameZ = 1;
constexpr int kThumbnailZ = 2;
constexpr int kLargeZ = 20;
constexpr int kButtonZ = 30;
// A swipe: this far sideways (layer points), more than it went up or down.
constexpr float kSwipeDistance = 80;
// How much of its frame, on screen, a thumbnail leaves white around it.
constexpr float kFrameMarginX = 44, kFrameMarginY = 52;

// Where frame i of a page stands (layer points).
Vec2 FramePosition(int i) {
    // Rows fill from the left and go down. Frame 4 stands in column 1, row 1 in landscape, at
    // (512, 190), and in column 0, row 2 in portrait, at (214, 270).
    if (IsLandscape()) return {250.0f + 262.0f * float(i % 3), 440.0f - 250.0f * float(i / 3)};
    return {214.0f + 340.0f * float(i % 2), 800.0f - 265.0f * float(i / 2)};
}

Vec2 LargeCentre() { return ByOrientation(Vec2{512, 370}, Vec2{384, 590}); }
// The large photo's box on screen.
engine::Size LargeBox() { return ByOrientation(engine::Size{620, 430}, engine::Size{660, 520}); }

}  // namespace

engine::Scene* AlbumScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (AlbumScreen* layer = create()) scene->addChild(layer);
    return scene;
}

AlbumScreen* AlbumScreen::create() {
    AlbumScreen* layer = new AlbumScreen();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

AlbumScreen::~AlbumScreen() = default;

bool AlbumScreen::init() {
    if (!Layer::init()) return false;
    keyBackPopupAction = 0;
    ApplyScreenFit(this);
    AddBlackPartAtBottom(this);

    background = createSprite(this, "Album_Board.png", DesignCentre(), 0, 1, 1);
    homeButton = createSprite(this, "home.png", ByOrientation(Vec2{62, 606}, Vec2{55, 969}), kButtonZ, 1, 1);
    nextArrow = createSprite(this, "LevelNext.png", ByOrientation(Vec2{955, 320}, Vec2{690, 86}), kButtonZ, 1, 1);
    previousArrow = createSprite(this, "LevelNext.png", ByOrientation(Vec2{69, 320}, Vec2{78, 86}), kButtonZ, 1, 1);
    previousArrow->setFlippedX(true);
    // The empty album's camera, hidden while there are pictures.
    emptyPicture = createSprite(this, "Album_Empty.png", ByOrientation(Vec2{512, 340}, Vec2{384, 520}), 5, 1, 1);
    emptyPicture->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1.2f, 1.06f), engine::ScaleTo::create(1.2f, 1.0f)})));

    // Comes after the sprites and the screen fit: ShowPage() sets the arrows and measures the
    // frames with the layer's scale.
    Reload();
    RegisterTouchAfter(1.0f);
    return true;
}

// Only the photos whose thumbnail can be had (made now where it was
// missing) show: a damaged one is skipped, and said in the log.
void AlbumScreen::Reload() {
    photos.clear();
    for (const AlbumPhoto& photo : ReadAlbum())
        if (!LoadAlbumThumbnail(photo).empty()) photos.push_back(photo);
    engine::eventLog().eventf("album show %zu", photos.size());
    emptyPicture->setVisible(photos.empty());
    // `page` may now lie past the end, as when the only photo of the last page was removed;
    // ShowPage() clamps it.
    ShowPage(page);
}

// Rounds up: 6 photos make 11 / 6 = 1 page, 7 make 12 / 6 = 2. An empty album still counts one
// page, which keeps the range of the clamp in ShowPage() valid.
int AlbumScreen::PageCount() const { return std::max(1, int((photos.size() + kPerPage - 1) / kPerPage)); }

// The thumbnails are children of the frames and go with them; both lists are emptied together
// because they share their indices.
void AlbumScreen::ClearPage() {
    for (engine::Sprite* frame : frames) frame->removeFromParent();
    frames.clear();
    thumbnails.clear();
}

void AlbumScreen::ShowPage(int wanted) {
    // Done first, so that largeIndex_ is -1 and SetArrows() at the end counts pages, not photos.
    CloseLarge();
    page = std::clamp(wanted, 0, PageCount() - 1);
    ClearPage();
    const int first = page * kPerPage;
    for (int i = 0; i < kPerPage && first + i < int(photos.size()); ++i) {
        engine::Sprite* frame = createSprite(this, "Album_Frame.png", FramePosition(i), kFrameZ, 1, 1);
        // Laid on the page a little askew, as photos are.
        frame->setRotation(i % 2 == 0 ? -3.0f : 2.5f);
        frame->setScale(0);
        frame->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f * float(i)),
                                                   engine::EaseElasticOut::create(engine::ScaleTo::create(0.6f, 1.0f), 0.8f)}));
        engine::Sprite* thumbnail = nullptr;
        const std::string key = LoadAlbumThumbnail(photos[first + i]);
        if (!key.empty()) {
            const engine::Size frameSize = frame->getContentSize();
            thumbnail = createSprite(frame, key, {frameSize.width / 2, frameSize.height / 2 + 8}, kThumbnailZ, 1, 1);
            // Inside the frame as the screen shows it (the layer's fit
            // stretches the frame), keeping the picture's own shape.
            const engine::Size size = thumbnail->getContentSize();
            // The box is measured on screen, so the layer's scale goes in here and is divided out
            // again below. With a layer scale of 1.25 by 1 and a frame of 240 by 200, the box is
            // 256 by 148; a picture of 400 by 300 gets min(0.64, 0.493) = 0.493, set as 0.395 by
            // 0.493.
            const float boxWidth = frameSize.width * getScaleX() - kFrameMarginX;
            const float boxHeight = frameSize.height * getScaleY() - kFrameMarginY;
            if (size.width > 0 && size.height > 0) {
                const float scale = std::min(boxWidth / size.width, boxHeight / size.height);
                thumbnail->setScale(scale / getScaleX(), scale / getScaleY());
            }
        }
        frames.push_back(frame);
        // Added even when null, so that thumbnails[i] belongs to frames[i].
        thumbnails.push_back(thumbnail);
    }
    SetArrows();
}

// Turning stops at both ends: with 7 photos, page 0 has next bright and previous dimmed, page 1
// the reverse. With a single page or photo both arrows are hidden.
void AlbumScreen::SetArrows() {
    const int count = ShowsLarge() ? int(photos.size()) : PageCount();
    const int at = ShowsLarge() ? largeIndex_ : page;
    const bool several = count > 1;
    nextArrow->setVisible(several);
    previousArrow->setVisible(several);
    nextArrow->setOpacity(at < count - 1 ? kActive : kDimmed);
    previousArrow->setOpacity(at > 0 ? kActive : kDimmed);
}

void AlbumScreen::ShowLarge(int index) {
    // A wrong index leaves the present view as it is. After this check the old large view closes,
    // and a photo that cannot be loaded leaves the page showing.
    if (index < 0 || index >= int(photos.size())) return;
    CloseLarge();
    // The photo itself; where it cannot be had, its thumbnail enlarged.
    std::string key = LoadAlbumPhoto(photos[index]);
    if (key.empty()) key = LoadAlbumThumbnail(photos[index]);
    if (key.empty()) return;
    largeIndex_ = index;
    for (engine::Sprite* frame : frames) frame->setVisible(false);

    const Vec2 centre = LargeCentre();
    const engine::Size box = LargeBox();
    largeFrame = createSprite(this, "Album_Large.png", centre, kLargeZ, 1, 1);
    const engine::Size frameSize = largeFrame->getContentSize();
    largePhoto = createSprite(largeFrame, key, {frameSize.width / 2, frameSize.height / 2}, 1, 1, 1);
    const engine::Size size = largePhoto->getContentSize();
    if (size.width > 0 && size.height > 0 && frameSize.width > 0 && frameSize.height > 0) {
        // The frame wraps the photo with a margin; the photo keeps its shape on screen.
        const float scale = std::min(box.width / size.width, box.height / size.height);
        // A photo of 1240 by 860 in the landscape box gets scale 0.5 and shows as 620 by 430, in a
        // frame shown as 656 by 466: a margin of 18 on each side.
        const float shownWidth = size.width * scale, shownHeight = size.height * scale;
        largeFrame->setScale((shownWidth + 36) / frameSize.width / getScaleX(),
                             (shownHeight + 36) / frameSize.height / getScaleY());
        // The photo is a child of the frame, so both the frame's and the layer's scale are divided
        // out. This needs the frame's final scale and so comes before the shrinking below.
        largePhoto->setScale(shownWidth / size.width / (largeFrame->getScaleX() * getScaleX()),
                             shownHeight / size.height / (largeFrame->getScaleY() * getScaleY()));
    }
    const float below = ByOrientation(92.0f, 196.0f);
    exportButton = createSprite(this, "Album_Export.png", {centre.x - 90, below}, kButtonZ, 1, 1);
    removeButton = createSprite(this, "Album_Remove.png", {centre.x + 90, below}, kButtonZ, 1, 1);
    // Pops out of the page.
    const float sx = largeFrame->getScaleX(), sy = largeFrame->getScaleY();
    largeFrame->setScale(sx * 0.5f, sy * 0.5f);
    largeFrame->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, sx, sy), 0.8f));
    SetArrows();
}

// With nothing large, the pointers are null and the frames and arrows stay untouched. The two
// buttons are children of the layer, not of the large frame, so they need their own removal.
void AlbumScreen::CloseLarge() {
    if (largeFrame) largeFrame->removeFromParent();
    if (exportButton) exportButton->removeFromParent();
    if (removeButton) removeButton->removeFromParent();
    largeFrame = largePhoto = exportButton = removeButton = nullptr;
    const bool wasLarge = largeIndex_ >= 0;
    largeIndex_ = -1;
    if (!wasLarge) return;
    for (engine::Sprite* frame : frames) frame->setVisible(true);
    SetArrows();
}

bool AlbumScreen::IsAcceptingInput() const { return homeButton && homeButton->getOpacity() == 255; }

HintTarget AlbumScreen::WhatNext() {
    if (ShowsLarge() || thumbnails.empty() || !thumbnails.front()) return TapHint(this, homeButton);
    return TapHint(this, frames.front());
}

std::vector<const engine::Sprite*> AlbumScreen::FocusTargets() {
    std::vector<const engine::Sprite*> targets = {homeButton};
    auto shown = [](const engine::Sprite* sprite) { return sprite && sprite->isVisible(); };
    if (shown(previousArrow)) targets.push_back(previousArrow);
    if (ShowsLarge()) {
        for (const engine::Sprite* button : {exportButton, removeButton})
            if (shown(button)) targets.push_back(button);
    } else {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (i < thumbnails.size() && thumbnails[i] && shown(frames[i])) targets.push_back(frames[i]);
    }
    if (shown(nextArrow)) targets.push_back(nextArrow);
    return targets;
}

void AlbumScreen::BusyFor(float seconds) {
    // 254 looks the same as 255 but closes the latch; the fade ends at 255 and so reopens it.
    homeButton->setOpacity(254);
    homeButton->runAction(engine::FadeIn::create(seconds));
}

void AlbumScreen::LeaveToTitle() {
    homeButton->setOpacity(254);  // for good: the screen is leaving
    director().replaceScene(LoadingScreen::createScene(kTitleLevel, false), 1.0f);
}

void AlbumScreen::Turn(int by) {
    const int count = ShowsLarge() ? int(photos.size()) : PageCount();
    const int at = ShowsLarge() ? largeIndex_ : page;
    const int to = at + by;
    // Also stops a swipe past either end, which does not look at the arrows.
    if (to < 0 || to >= count) return;
    TapButton();
    TapEffect(by > 0 ? nextArrow : previousArrow);
    if (ShowsLarge()) {
        // Brings up the page that holds the photo, so closing it lands there: going from photo 5
        // to photo 6 changes page 0 to page 1. ShowPage() resets largeIndex_, which is why `to` is
        // worked out beforehand.
        ShowPage(to / kPerPage);
        ShowLarge(to);
    } else {
        ShowPage(to);
    }
}

void AlbumScreen::Export() {
    if (!ShowsLarge()) return;
    // A copy, as the callback may run when largeIndex_ or `photos` has changed.
    const AlbumPhoto photo = photos[largeIndex_];
    AskGrownUp([photo] { BridgeClass::saveToGallary(AlbumPhotoPath(photo)); });
}

void AlbumScreen::Remove() {
    if (!ShowsLarge()) return;
    const AlbumPhoto photo = photos[largeIndex_];
    AskGrownUp([this, photo] {
        // When the removal fails, the photo stays large and nothing is reloaded.
        if (!RemoveFromAlbum(photo)) return;
        setParticle(this, LargeCentre(), false);
        CloseLarge();
        Reload();
    });
}

bool AlbumScreen::onTouchBegan(engine::Touch* touch) {
    StoreTouchPoint(touch);
    touchStart_ = touchPoint;
    return true;
}

// A swipe turns the page (or the photo); anything else is a tap where the
// finger went down.
void AlbumScreen::onTouchEnded(engine::Touch* touch) {
    StoreTouchPoint(touch);
    if (!IsAcceptingInput()) return;
    const Vec2 moved = touchPoint - touchStart_;
    // A move of (-100, 30) is a swipe to the next page; (-100, 120) went mostly up or down and
    // counts as a tap at its start.
    if (std::fabs(moved.x) >= kSwipeDistance && std::fabs(moved.x) > std::fabs(moved.y)) {
        Turn(moved.x < 0 ? 1 : -1);
        return;
    }
    const Vec2 at = touchStart_;
    if (IsTouchOnNode(homeButton, at)) {
        TapButton();
        // Closes the latch during the 0.4 s bounce, so a second tap cannot start another exit.
        homeButton->setOpacity(254);
        homeButton->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.9f),
                                                        engine::ScaleTo::create(0.2f, 1.0f),
                                                        engine::CallFunc::create([this] { LeaveToTitle(); })}));
        return;
    }
    if (nextArrow->isVisible() && nextArrow->getOpacity() == kActive && IsTouchOnNode(nextArrow, at)) {
        Turn(1);
        return;
    }
    if (previousArrow->isVisible() && previousArrow->getOpacity() == kActive && IsTouchOnNode(previousArrow, at)) {
        Turn(-1);
        return;
    }
    if (ShowsLarge()) {
        if (IsTouchOnNode(exportButton, at)) {
            TapButton();
            TapEffect(exportButton);
            // Half a second without input, so a double tap does not ask the grown-up twice.
            BusyFor(0.5f);
            Export();
        } else if (IsTouchOnNode(removeButton, at)) {
            TapButton();
            TapEffect(removeButton);
            BusyFor(0.5f);
            Remove();
        } else {
            TapItem();
            CloseLarge();
        }
        return;
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!IsTouchOnNode(frames[i], at) || !thumbnails[i]) continue;
        TapItem();
        setParticle(this, frames[i]->getPosition(), false);
        // Frame 2 of page 1 holds photo 1 * 6 + 2 = 8.
        ShowLarge(page * kPerPage + int(i));
        return;
    }
    if (emptyPicture->isVisible() && IsTouchOnNode(emptyPicture, at)) {
        TapItem();
        TapEffect(emptyPicture);
    }
}

void AlbumScreen::onKeyReleased(int keyCode) {
    if (keyCode != engine::kKeyBack || !IsAcceptingInput()) return;
    if (ShowsLarge()) {
        TapItem();
        CloseLarge();
        return;
    }
    LeaveToTitle();
}
