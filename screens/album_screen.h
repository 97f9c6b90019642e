// The album screen: the pictures the child kept (app/album.h), a page of
// large thumbnails at a time, on an album page. A tap on a thumbnail shows
// its photo large; the arrows (or a swipe) turn to the next page, or in the
// large view to the next photo; a tap on the large photo, or the back key,
// goes back to the page. Home, or the back key on a page, returns to the
// title screen. An empty album shows a friendly camera. In the large view a
// grown-up can export the photo (the host saves it: saveToGallary) or
// remove it, each behind the grown-ups' gate (app/grown_up_gate.h).
//
// The screen holds only the current page's thumbnails, and the one photo
// it shows large. The event log says "album show N" with the number of
// pictures shown, when the screen is built and after a removal. The home
// button's opacity is the latch.
#pragma once

#include <vector>

#include "app/album.h"
#include "engine/scene/node.h"
#include "screens/navigation_screen.h"

class AlbumScreen : public NavigationScreen {
public:
    static engine::Scene* createScene();
    static AlbumScreen* create();
    ~AlbumScreen() override;
    bool init() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onKeyReleased(int keyCode) override;
    bool IsAcceptingInput() const override;
    // The first thumbnail of the page; home when the album is empty.
    HintTarget WhatNext() override;
    // Home, the arrows that lead somewhere, and the page's photos or the
    // large photo's export and remove buttons, in reading order.
    std::vector<const engine::Sprite*> FocusTargets() override;

    // Thumbnails a page: 3 × 2 in landscape, 2 × 3 in portrait.
    static constexpr int kPerPage = 6;
    int PageCount() const;
    // Shows page `page` (clamped); the large view closes.
    void ShowPage(int page);
    // Shows photo `index` of the album large.
    void ShowLarge(int index);
    void CloseLarge();
    bool ShowsLarge() const { return largeIndex_ >= 0; }

    std::vector<AlbumPhoto> photos;  // what the album shows, oldest first
    int page = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* previousArrow = nullptr;
    engine::Sprite* emptyPicture = nullptr;
    // The page's frames and their thumbnails (a thumbnail null when it could
    // not be had), photo `page * kPerPage + i` in frame i.
    std::vector<engine::Sprite*> frames;
    std::vector<engine::Sprite*> thumbnails;
    // The large view: its frame, the photo, and the export and remove buttons.
    engine::Sprite* largeFrame = nullptr;
    engine::Sprite* largePhoto = nullptr;
    engine::Sprite* exportButton = nullptr;
    engine::Sprite* removeButton = nullptr;

protected:
    AlbumScreen() = default;

private:
    void Reload();
    void ClearPage();
    void SetArrows();
    void Turn(int by);
    void LeaveToTitle();
    void Export();
    void Remove();
    // Closes the latch and reopens it after `seconds`.
    void BusyFor(float seconds);

    int largeIndex_ = -1;
    engine::Vec2 touchStart_;
};
