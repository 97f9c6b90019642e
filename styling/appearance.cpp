/*
 * Composes the bride and the groom from stacked sprites and turns their stored selections into
 * picture names. The selection globals link the scenes: ApplyChoice writes them, and InitMaintain
 * and BuildGroom read them back, so a look survives the nodes that showed it. A bride needs
 * BuildBride first and InitMaintain after it, while BuildGroom does both steps for the groom.
 * BridePictures and GroomPictures follow the same table and globals as the builders, so a change
 * to what is built has to be matched there, and their result holds only for the selections at the
 * time of the call.
 */
#include "styling/appearance.h"

#include <cstdio>

#include "app/game_state.h"
#include "app/helpers.h"
#include "engine/scene/node.h"

namespace {

// One head layer as it is created; the necklace's position depends on the form.
struct HeadLayer {
    // The field of BrideFigure that receives the sprite. It also identifies the layer, so
    // FixedPart and the necklace case don't depend on the row order.
    engine::Sprite* BrideFigure::*member;
    const char* image;
    engine::Vec2 position;
    int zOrder;
    bool shown;
};

// Both positions are in head units. The difference of (2, 12) becomes (0.5, 3) in the bride
// container at the full figure's head scale of 0.25.
constexpr engine::Vec2 kNecklaceInBust{398, 82};
constexpr engine::Vec2 kNecklaceInFullFigure{400, 94};

// The thirteen head layers in creation order: within one z-order a later
// layer draws over an earlier one.
const HeadLayer kHeadLayers[] = {
    {&BrideFigure::eyeWhites, "MV_EyeWhitePart.png", {401, 614}, 1, true},
    {&BrideFigure::eyeBalls, "MV_EyeballUsed1.png", {402, 617}, 1, true},
    {&BrideFigure::face, "SV_Character5.png", {396, 629}, 1, true},
    {&BrideFigure::eyeShadow, "MV_EyeShadow5.png", {400, 614}, 1, false},
    {&BrideFigure::eyeLash, "MV_EyeLash1.png", {402, 620}, 1, true},
    {&BrideFigure::lips, "MV_Lips1.png", {401, 461}, 1, true},
    {&BrideFigure::blush, "MV_Blush1.png", {400, 491}, 1, false},
    {&BrideFigure::necklace, "MV_Necklace1.png", kNecklaceInBust, 2, false},
    {&BrideFigure::bindi, "MV_Bindi1.png", {400, 679}, 2, false},
    {&BrideFigure::hair, "MV_Hair1.png", {403, 468}, 2, true},
    {&BrideFigure::earings, "MV_Earing1.png", {396, 481}, 2, false},
    {&BrideFigure::noseRing, "MV_Nosering1.png", {487, 567}, 2, false},
    {&BrideFigure::tikka, "MV_Tikka1.png", {398, 810}, 2, false},
};

// The head layers that belong to no category: every form shows them as
// built, whatever is chosen.
bool FixedPart(const HeadLayer& layer) {
    return layer.member == &BrideFigure::eyeWhites || layer.member == &BrideFigure::face;
}

constexpr const char* kDressImage = "DV_Dress1.png";
// The groom's outfit without a choice.
constexpr int kBareOutfit = 0;

// A character container: design-window sized, placed by its lower-left
// corner, scaling about the design centre.
engine::Layer* CreateContainer(engine::Node* parent, engine::Vec2 position, engine::Vec2 scale) {
    engine::Layer* container = engine::Layer::create();
    parent->addChild(container, 0);
    container->setPosition(position);
    container->setScale(scale.x, scale.y);
    return container;
}

// Shows `layer` with the category's picture for `item`. The hair is always
// visible, so its visibility is left alone.
void ShowItem(engine::Sprite* layer, BrideCategory category, int item) {
    // The bust has no dress layer, so a stored dress choice is passed over there.
    if (!layer) return;
    if (category != BrideCategory::Hair) layer->setVisible(true);
    layer->setTexture(BrideImage(category, item));
}

}  // namespace

// Returns the global itself by reference, so assigning to the result stores a choice.
int& BrideSelection(BrideCategory category) { return *BrideSelectionOf(category).selection; }

const char* BrideImagePattern(BrideCategory category) { return BrideSelectionOf(category).pattern; }

std::string BrideImage(BrideCategory category, int item) {
    // The longest pattern, "MV_EyeballUsed%d.png", gives 20 characters for item 10, well within
    // the buffer.
    char file[64];
    std::snprintf(file, sizeof file, BrideImagePattern(category), item);
    return file;
}

// Changes only the bride's globals: the groom's selections stay, and figures already built keep
// their pictures until they are built anew.
void ResetBrideSelections() {
    for (const BrideSelectionEntry& entry : kBrideSelections) *entry.selection = 0;
}

engine::Sprite* BrideFigure::LayerOf(BrideCategory category) const {
    // There is no default case; a value outside the enum falls through to null, which ShowItem
    // ignores.
    switch (category) {
        case BrideCategory::Hair: return hair;
        case BrideCategory::Bindi: return bindi;
        case BrideCategory::Tikka: return tikka;
        case BrideCategory::NoseRing: return noseRing;
        case BrideCategory::Earing: return earings;
        case BrideCategory::Necklace: return necklace;
        case BrideCategory::EyeBall: return eyeBalls;
        case BrideCategory::EyeLash: return eyeLash;
        case BrideCategory::EyeShadow: return eyeShadow;
        case BrideCategory::Blush: return blush;
        case BrideCategory::Lipstick: return lips;
        case BrideCategory::Dress: return dress;
    }
    return nullptr;
}

void BrideFigure::InitMaintain() const {
    // The cast relies on the category numbers running from 1 to 12 without a gap.
    for (int number = 1; number <= kBrideCategoryCount; ++number) {
        const BrideCategory category = static_cast<BrideCategory>(number);
        // With WhichBindiTouch at 4, the bindi appears as "MV_Bindi4.png". A selection of 0 is
        // skipped, which doesn't hide a layer that is already showing, so this belongs on a
        // freshly built figure.
        const int item = BrideSelection(category);
        if (item > 0) ShowItem(LayerOf(category), category, item);
    }
}

void BrideFigure::ApplyChoice(BrideCategory category, int item) const {
    // Stored even when this form has no such layer, so a full figure built later can show it. Pass
    // an item of 1 or more, since a stored 0 reads as no choice.
    BrideSelection(category) = item;
    ShowItem(LayerOf(category), category, item);
}

BrideFigure BuildBride(engine::Node* parent, BrideForm form, engine::Vec2 position, engine::Vec2 scale) {
    BrideFigure bride;
    bride.form = form;
    bride.container = CreateContainer(parent, position, scale);
    if (form == BrideForm::Bust) {
        // The body shares z-order 1 with the face and makeup, so it has to be created before the
        // head layers to lie beneath them.
        bride.body = createSprite(bride.container, "SV_Character1.png", {400, 180}, 1, 1, 1);
        bride.head = bride.container;
    } else {
        // The dress and the head container share z-order 0, so the dress must come first to stay
        // underneath. A head point p lands in the bride container at (-30, 278) + 0.75·C + 0.25·p,
        // with C the design centre; for the eye whites at (401, 614) that is (70.25, 431.5) +
        // 0.75·C.
        bride.dress = createSprite(bride.container, kDressImage, {406, 412}, 0, 1, 1);
        // Drawn over the dress; it scales about the design centre like every
        // container, so its place relative to the dress follows the orientation.
        bride.head = CreateContainer(bride.container, {-30, 278}, {0.25f, 0.25f});
    }
    for (const HeadLayer& layer : kHeadLayers) {
        engine::Vec2 at = layer.position;
        if (layer.member == &BrideFigure::necklace && form == BrideForm::FullFigure) at = kNecklaceInFullFigure;
        engine::Sprite* sprite = createSprite(bride.head, layer.image, at, layer.zOrder, 1, 1);
        sprite->setVisible(layer.shown);
        // Fills the field named by the row; LayerOf would return null for a category whose layer
        // was not set here.
        bride.*layer.member = sprite;
    }
    return bride;
}

std::vector<std::string> BridePictures(BrideForm form) {
    std::vector<std::string> pictures;
    // Hidden layers are listed too, because their sprites are created with these pictures.
    // Thirteen layers less the two fixed ones give eleven names.
    for (const HeadLayer& layer : kHeadLayers)
        if (!FixedPart(layer)) pictures.emplace_back(layer.image);
    if (form == BrideForm::FullFigure) pictures.emplace_back(kDressImage);
    for (int number = 1; number <= kBrideCategoryCount; ++number) {
        const auto category = static_cast<BrideCategory>(number);
        if (category == BrideCategory::Dress && form != BrideForm::FullFigure) continue;
        // A bust with hair 3 and dress 2 stored adds only "MV_Hair3.png", twelve names in all.
        // Choosing an item a layer is built with, such as hair 1, lists that name twice.
        const int chosen = BrideSelection(category);
        if (chosen > 0) pictures.push_back(BrideImage(category, chosen));
    }
    return pictures;
}

// Category 2 with item 7 gives "MDV_Panel2_UI7.png".
std::string GroomPartImage(int category, int item) {
    char file[64];
    std::snprintf(file, sizeof file, "MDV_Panel%d_UI%d.png", category, item);
    return file;
}

void GroomFigure::ApplyChoice(int category, int item) const {
    // The category must be 1 to 3: it indexes both the global array and parts, whose entry 0 stays
    // null.
    WhichMenDressTouch[category] = item;
    // This test has to run before the part is made visible below, or the head would never count as
    // bare. Once a head piece shows, the face is already swapped and later picks skip it.
    if (category == 1 && !parts[1]->isVisible()) face->setTexture("MD_Face2.png");
    parts[category]->setVisible(true);
    parts[category]->setTexture(GroomPartImage(category, item));
}

GroomFigure BuildGroom(engine::Node* parent, engine::Vec2 position, engine::Vec2 scale) {
    GroomFigure groom;
    groom.container = CreateContainer(parent, position, scale);
    groom.face = createSprite(groom.container, "MD_Face1.png", {356, 845}, 2, 1, 1);
    for (int k = 1; k <= kGroomCategoryCount; ++k) {
        // Each part starts with its item 1 picture at the origin and hidden; the lines after the
        // loop place it.
        groom.parts[k] = createSprite(groom.container, GroomPartImage(k, 1), {0, 0}, 3, 1, 1);
        groom.parts[k]->setVisible(false);
    }
    groom.parts[1]->setPosition(371, 949);
    groom.parts[2]->setPosition(363, 728);
    groom.parts[3]->setPosition(366, 449);
    groom.parts[3]->setVisible(true);
    // The piece below the face draws above every other groom layer.
    groom.parts[2]->setLocalZOrder(4);
    // Set before the stored selections are applied, so that a chosen outfit replaces the bare one.
    groom.parts[3]->setTexture(GroomPartImage(3, kBareOutfit));
    for (int k = 1; k <= kGroomCategoryCount; ++k) {
        // Categories at 0 keep the state set above: parts 1 and 2 hidden, the outfit bare.
        const int item = WhichMenDressTouch[k];
        if (item > 0) {
            groom.parts[k]->setVisible(true);
            groom.parts[k]->setTexture(GroomPartImage(k, item));
        }
    }
    // The face variant worn under a head piece.
    if (WhichMenDressTouch[1] > 0) groom.face->setTexture("MD_Face2.png");
    return groom;
}

std::vector<std::string> GroomPictures() {
    std::vector<std::string> pictures;
    // Item 1 is listed even for parts that stay hidden, since BuildGroom creates every part with
    // it.
    for (int k = 1; k <= kGroomCategoryCount; ++k) pictures.push_back(GroomPartImage(k, 1));
    pictures.push_back(GroomPartImage(3, kBareOutfit));
    for (int k = 1; k <= kGroomCategoryCount; ++k)
        if (WhichMenDressTouch[k] > 0) pictures.push_back(GroomPartImage(k, WhichMenDressTouch[k]));
    return pictures;
}
