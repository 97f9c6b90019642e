// The bride's and the groom's looks: what each appearance selection means,
// which picture it picks, and how a character is composed from its layers.
// Every scene that shows a character builds it here and only says where and
// how large:
//
//   Scene         bride form    bride container      groom container
//   MakeupView    Bust          (0, 0), 1            -
//   DressupView   FullFigure    (0, 0), 1            -
//   MenDressup    -             -                    (0, 0), 1
//   PhotoShoot    FullFigure    (-100, 30), 1        (140, 30), 1
//   WeddingView   FullFigure    (110, 110), 0.65     (-100, 100), (-0.65, 0.65)
//
//   bride = BuildBride(this, BrideForm::FullFigure, {-100, 30});
//   bride.InitMaintain();                        // the stored selections
//   groom = BuildGroom(this, {140, 30});         // applies his selections itself
//   ...
//   bride.ApplyChoice(BrideCategory::Dress, 4);  // a styling scene's pick
//
// A character container is a plain layer the size of the design window,
// placed by its lower-left corner, scaling (and mirroring, with a negative
// x scale) about the design centre C: a point p of the container lands in
// its parent at P + C + s·(p − C). Its image nodes keep the centre anchor.
#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/core/geometry.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

// The twelve bride categories. The numbers of the first eleven are the
// makeup scene's tool numbers.
enum class BrideCategory {
    Hair = 1,
    Bindi = 2,
    Tikka = 3,
    NoseRing = 4,
    Earing = 5,
    Necklace = 6,
    EyeBall = 7,
    EyeLash = 8,
    EyeShadow = 9,
    Blush = 10,
    Lipstick = 11,
    Dress = 12,  // full figure only
};
constexpr int kBrideCategoryCount = 12;
// Items offered per category by the styling panels (selections 1 to 10).
constexpr int kItemsPerCategory = 10;

// One bride selection: its category, the global that holds it (and its name,
// as the QA driver's dump shows it) and the picture pattern of its items.
struct BrideSelectionEntry {
    BrideCategory category;
    const char* name;
    int* selection;
    const char* pattern;
};

// The one list of the bride's selections, in the order the globals are
// declared (the dump's order). Everything that goes through the selections
// one by one reads it.
#define JOYFUL_SELECTION(global) #global, &global
inline constexpr BrideSelectionEntry kBrideSelections[] = {
    {BrideCategory::Hair, JOYFUL_SELECTION(WhichHairTouch), "MV_Hair%d.png"},
    {BrideCategory::Blush, JOYFUL_SELECTION(WhichBlushTouch), "MV_Blush%d.png"},
    {BrideCategory::Bindi, JOYFUL_SELECTION(WhichBindiTouch), "MV_Bindi%d.png"},
    {BrideCategory::NoseRing, JOYFUL_SELECTION(WhichNoseRingTouch), "MV_Nosering%d.png"},
    {BrideCategory::EyeBall, JOYFUL_SELECTION(WhichEyeBallTouch), "MV_EyeballUsed%d.png"},
    {BrideCategory::EyeLash, JOYFUL_SELECTION(WhichEyeLashTouch), "MV_EyeLash%d.png"},
    {BrideCategory::EyeShadow, JOYFUL_SELECTION(WhichEyeShadowTouch), "MV_EyeShadow%d.png"},
    {BrideCategory::Lipstick, JOYFUL_SELECTION(WhichLipstickTouch), "MV_Lips%d.png"},
    {BrideCategory::Earing, JOYFUL_SELECTION(WhichEaringTouch), "MV_Earing%d.png"},
    {BrideCategory::Necklace, JOYFUL_SELECTION(WhichNecklaceTouch), "MV_Necklace%d.png"},
    {BrideCategory::Tikka, JOYFUL_SELECTION(WhichTikkaTouch), "MV_Tikka%d.png"},
    {BrideCategory::Dress, JOYFUL_SELECTION(WhichDressTouch), "DV_Dress%d.png"},
};
#undef JOYFUL_SELECTION

// The entry of a category.
constexpr const BrideSelectionEntry& BrideSelectionOf(BrideCategory category) {
    for (const BrideSelectionEntry& entry : kBrideSelections)
        if (entry.category == category) return entry;
    return kBrideSelections[0];  // not reached: every category has its entry (checked below)
}

constexpr bool EveryBrideCategoryOnce() {
    if (std::size(kBrideSelections) != kBrideCategoryCount) return false;
    for (int number = 1; number <= kBrideCategoryCount; ++number)
        if (static_cast<int>(BrideSelectionOf(static_cast<BrideCategory>(number)).category) != number) return false;
    return true;
}
static_assert(EveryBrideCategoryOnce(), "kBrideSelections needs one entry per bride category");

// The category's selection global (WhichHairTouch, ..., WhichDressTouch).
int& BrideSelection(BrideCategory category);
// The category's picture pattern, e.g. "MV_Hair%d.png".
const char* BrideImagePattern(BrideCategory category);
// The pattern formatted with `item`.
std::string BrideImage(BrideCategory category, int item);
// Every bride selection back to 0 (nothing chosen), as the title screen does.
void ResetBrideSelections();

enum class BrideForm {
    Bust,        // body and head at full size (makeup)
    FullFigure,  // dress, and the head at a quarter size on top of it
};

// The nodes of one composed bride. The scene graph owns them.
struct BrideFigure {
    BrideForm form = BrideForm::Bust;
    engine::Layer* container = nullptr;  // added to the scene's layer at z-order 0
    // Holds the thirteen head layers: the bride container itself in the bust,
    // a container at (-30, 278), scale 0.25, inside it in the full figure.
    engine::Layer* head = nullptr;
    engine::Sprite* body = nullptr;   // "SV_Character1.png" (400, 180); bust only
    engine::Sprite* dress = nullptr;  // "DV_Dress1.png" (406, 412); full figure only

    // The head layers in creation (drawing) order; positions are in head
    // coordinates (z-order 1 for the face and makeup, 2 for hair and jewels).
    engine::Sprite* eyeWhites = nullptr;  // (401, 614)
    engine::Sprite* eyeBalls = nullptr;   // (402, 617)
    engine::Sprite* face = nullptr;       // "SV_Character5.png" (396, 629)
    engine::Sprite* eyeShadow = nullptr;  // (400, 614), hidden
    engine::Sprite* eyeLash = nullptr;    // (402, 620)
    engine::Sprite* lips = nullptr;       // (401, 461)
    engine::Sprite* blush = nullptr;      // (400, 491), hidden
    engine::Sprite* necklace = nullptr;   // (398, 82) bust, (400, 94) full figure, hidden
    engine::Sprite* bindi = nullptr;      // (400, 679), hidden
    engine::Sprite* hair = nullptr;       // (403, 468)
    engine::Sprite* earings = nullptr;    // (396, 481), hidden
    engine::Sprite* noseRing = nullptr;   // (487, 567), hidden
    engine::Sprite* tikka = nullptr;      // (398, 810), hidden

    // The layer a category changes (the dress is null in the bust).
    engine::Sprite* LayerOf(BrideCategory category) const;
    // Applies the stored selections: every category chosen (> 0) shows its
    // layer with the chosen picture; the rest stay as created.
    void InitMaintain() const;
    // One new choice: stores `item` in the category's selection, shows the
    // layer and gives it the chosen picture.
    void ApplyChoice(BrideCategory category, int item) const;
};

// Composes the bride in a new container added to `parent` (z-order 0, after
// what is already there), placed at `position` with `scale`. The stored
// selections are not applied yet: call InitMaintain once the scene is built.
BrideFigure BuildBride(engine::Node* parent, BrideForm form, engine::Vec2 position = {0, 0},
                       engine::Vec2 scale = {1, 1});

// The pictures of the bride's category layers in `form`: those they are
// built with, then those the stored selections give them (InitMaintain).
// The parts every form shares (body, face, eye whites) are not included.
std::vector<std::string> BridePictures(BrideForm form);

// Groom categories: entries 1 to 3 of WhichMenDressTouch.
constexpr int kGroomCategoryCount = 3;
// "MDV_Panel%d_UI%d.png" formatted with the category and the item.
std::string GroomPartImage(int category, int item);

// The nodes of one composed groom. The scene graph owns them.
struct GroomFigure {
    engine::Layer* container = nullptr;  // added to the scene's layer at z-order 0
    engine::Sprite* face = nullptr;      // "MD_Face1.png" (356, 845), z 2; "MD_Face2.png" with a head piece
    // parts[1] head piece (371, 949) z 3; parts[2] the piece below the face
    // (363, 728) z 4; parts[3] outfit (366, 449) z 3. parts[0] is unused.
    engine::Sprite* parts[kGroomCategoryCount + 1] = {};

    // One new choice: stores `item` in WhichMenDressTouch[category], shows
    // the part with its picture; the first head piece on a bare head also
    // swaps the face to "MD_Face2.png" (it never swaps back).
    void ApplyChoice(int category, int item) const;
};

// Composes the groom in a new container added to `parent` (z-order 0) at
// `position` with `scale` (a negative x scale mirrors him), his stored
// selections applied: a chosen part shows its picture; without a choice the
// head piece and the piece below the face stay hidden and the outfit shows
// "MDV_Panel3_UI0.png".
GroomFigure BuildGroom(engine::Node* parent, engine::Vec2 position = {0, 0}, engine::Vec2 scale = {1, 1});

// The pictures of the groom's three parts: those they are built with, then
// those his stored selections give them. His faces are not included.
std::vector<std::string> GroomPictures();
