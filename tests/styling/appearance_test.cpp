// The character compositions: the bride's layers in both forms, where the
// full figure's head lands in each orientation, the stored selections applied
// to a new bride, one new choice, and the groom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/scene/node.h"
#include "styling/appearance.h"
#include "styling_fixture.h"

using engine::Vec2;

namespace {

// Builds the figures on a bare layer instead of in a styling scene, so a test sees just what
// BuildBride and BuildGroom put there.
class AppearanceTest : public stylingtest::StylingTest {
protected:
    // A running scene with one empty layer to build characters in.
    engine::Node* Stage(int width = 1024, int height = 768) {
        game.launchInto(
            [] {
                engine::Scene* scene = engine::Scene::create();
                scene->addChild(engine::Layer::create());
                return scene;
            },
            width, height);
        return game.layer();
    }
    // Visible image files of a subtree, in draw order.
    static std::vector<std::string> VisibleImages(engine::Node* root) {
        // The root's own file and visibility are not looked at; the list starts with its children,
        // in the order sortedChildren gives.
        std::vector<std::string> files;
        for (engine::Node* child : root->sortedChildren()) {
            // A hidden node drops its whole subtree, since its children are not drawn either,
            // whatever their own flags say.
            if (!child->isVisible()) continue;
            // The node's own file goes in before those of its children, so a layer with children
            // is listed beneath them. Container nodes add no entry but are still searched.
            if (child->kind() == engine::NodeKind::Image) files.push_back(static_cast<engine::Sprite*>(child)->getFile());
            for (const std::string& file : VisibleImages(child)) files.push_back(file);
        }
        return files;
    }
};

// What one head layer must look like straight after BuildBride, before InitMaintain has applied
// any stored choice.
struct HeadLayerRow {
    // A pointer to member, so that one table can be read against any figure: bride.*row.member
    // gives that bride's sprite.
    engine::Sprite* BrideFigure::*member;
    const char* image;
    Vec2 position;
    int z;
    bool shown;
};

// The rows stand in creation order, which the draw order check relies on: layers of equal z are
// expected to be drawn in row order. A new layer must therefore be inserted at its place in that
// order, not just appended.
const HeadLayerRow kHeadLayers[] = {
    {&BrideFigure::eyeWhites, "MV_EyeWhitePart.png", {401, 614}, 1, true},
    {&BrideFigure::eyeBalls, "MV_EyeballUsed1.png", {402, 617}, 1, true},
    {&BrideFigure::face, "SV_Character5.png", {396, 629}, 1, true},
    {&BrideFigure::eyeShadow, "MV_EyeShadow5.png", {400, 614}, 1, false},
    {&BrideFigure::eyeLash, "MV_EyeLash1.png", {402, 620}, 1, true},
    {&BrideFigure::lips, "MV_Lips1.png", {401, 461}, 1, true},
    {&BrideFigure::blush, "MV_Blush1.png", {400, 491}, 1, false},
    {&BrideFigure::necklace, "MV_Necklace1.png", {0, 0}, 2, false},  // position depends on the form
    {&BrideFigure::bindi, "MV_Bindi1.png", {400, 679}, 2, false},
    {&BrideFigure::hair, "MV_Hair1.png", {403, 468}, 2, true},
    {&BrideFigure::earings, "MV_Earing1.png", {396, 481}, 2, false},
    {&BrideFigure::noseRing, "MV_Nosering1.png", {487, 567}, 2, false},
    {&BrideFigure::tikka, "MV_Tikka1.png", {398, 810}, 2, false},
};

TEST_F(AppearanceTest, BothFormsHoldTheThirteenHeadLayersInOrder) {
    engine::Node* stage = Stage();
    // Both forms use the same stage one after the other, so the container is taken off at the end
    // of each round.
    for (BrideForm form : {BrideForm::Bust, BrideForm::FullFigure}) {
        SCOPED_TRACE(form == BrideForm::Bust ? "bust" : "full figure");
        const BrideFigure bride = BuildBride(stage, form);
        const bool bust = form == BrideForm::Bust;
        ASSERT_EQ(bride.container->getParent(), stage);
        EXPECT_EQ(bride.container->getPosition(), Vec2(0, 0));

        // The head layers follow the body or the dress in creation order.
        std::vector<engine::Node*> expected;
        if (bust) {
            ASSERT_NE(bride.body, nullptr);
            EXPECT_EQ(bride.dress, nullptr);
            // The bust has no separate head node: its head is the container itself, so body and
            // head layers are siblings there. The full figure has a scaled head node inside the
            // container, next to the dress.
            EXPECT_EQ(bride.head, bride.container);
            EXPECT_EQ(bride.body->getFile(), "SV_Character1.png");
            EXPECT_EQ(bride.body->getPosition(), Vec2(400, 180));
            EXPECT_EQ(bride.body->getLocalZOrder(), 1);
            expected.push_back(bride.body);
        } else {
            ASSERT_NE(bride.dress, nullptr);
            EXPECT_EQ(bride.body, nullptr);
            EXPECT_EQ(bride.dress->getFile(), "DV_Dress1.png");
            EXPECT_EQ(bride.dress->getPosition(), Vec2(406, 412));
            EXPECT_EQ(bride.dress->getLocalZOrder(), 0);
            ASSERT_EQ(bride.head->getParent(), bride.container);
            // This position is given before the scaling about the centre, so it is not where the
            // head's origin appears. On a 1024 × 768 stage the origin lands at -30 + 0.75 · 512 =
            // 354 and 278 + 0.75 · 384 = 566.
            EXPECT_EQ(bride.head->getPosition(), Vec2(-30, 278));
            EXPECT_FLOAT_EQ(bride.head->getScaleX(), 0.25f);
            EXPECT_FLOAT_EQ(bride.head->getScaleY(), 0.25f);
            // The head draws over the dress.
            EXPECT_EQ(bride.container->sortedChildren(), (std::vector<engine::Node*>{bride.dress, bride.head}));
        }
        for (const HeadLayerRow& row : kHeadLayers) {
            engine::Sprite* layer = bride.*row.member;
            ASSERT_NE(layer, nullptr) << row.image;
            SCOPED_TRACE(row.image);
            EXPECT_EQ(layer->getParent(), bride.head);
            EXPECT_EQ(layer->getFile(), row.image);
            Vec2 position = row.position;
            // The necklace is the one layer whose place differs between the forms, so its {0, 0}
            // in the table is replaced here and never compared.
            if (row.member == &BrideFigure::necklace) position = bust ? Vec2(398, 82) : Vec2(400, 94);
            EXPECT_EQ(layer->getPosition(), position);
            EXPECT_EQ(layer->getLocalZOrder(), row.z);
            EXPECT_EQ(layer->isVisible(), row.shown);
            // With the anchor in the middle, the positions in the table are the centres of the
            // pictures.
            EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
            EXPECT_FLOAT_EQ(layer->getScaleX(), 1.0f);
        }
        // Draw order inside each z-order is the creation order.
        std::vector<engine::Node*> heads;
        // Collects the rows of z 1 and then those of z 2, keeping the table order within each.
        // This is the order a stable sort by z must give.
        for (int z : {1, 2}) {
            for (const HeadLayerRow& row : kHeadLayers) {
                if (row.z == z) heads.push_back(bride.*row.member);
            }
        }
        std::vector<engine::Node*> drawn;
        for (engine::Node* child : bride.head->sortedChildren()) {
            // In the bust the body is a child of the same node and has no row in the table, so it
            // is left out. In the full figure body is null and nothing is filtered.
            if (child != bride.body) drawn.push_back(child);
        }
        EXPECT_EQ(drawn, heads);
        if (bust) {
            // The body shares z 1 with the first head layers, so it is drawn behind them only
            // because it was created before them.
            EXPECT_EQ(bride.head->sortedChildren().front(), bride.body);
        }
        bride.container->removeFromParent();
    }
}

// A head point p lands in the bride container at (354 + p.x/4, 566 + p.y/4)
// in landscape and (258 + p.x/4, 662 + p.y/4) in portrait: the head container
// scales about the screen centre, so in portrait the head sits 96 points
// further left and higher on the dress.
class FullFigureHeadTest : public AppearanceTest, public ::testing::WithParamInterface<int> {};

// The parameter is 0 for landscape and 1 for portrait. The eye whites at (401, 614) must land at
// (454.25, 719.5) in landscape and at (358.25, 815.5) in portrait.
TEST_P(FullFigureHeadTest, HeadLandsWhereTheContainerRulePutsIt) {
    const bool landscape = GetParam() == 0;
    // The offsets are the head's position plus three quarters of half the screen size: in portrait
    // -30 + 0.75 · 384 = 258 and 278 + 0.75 · 512 = 662.
    const Vec2 offset = landscape ? Vec2(354, 566) : Vec2(258, 662);
    const BrideFigure bride =
        BuildBride(landscape ? Stage(1024, 768) : Stage(768, 1024), BrideForm::FullFigure);
    for (const HeadLayerRow& row : kHeadLayers) {
        engine::Sprite* layer = bride.*row.member;
        const Vec2 p = layer->getPosition();
        // This transform goes up one level only, from the head to the bride container, so the
        // container's own placement has no part in the result.
        const Vec2 landed = bride.head->nodeToParentTransform().apply(p);
        EXPECT_NEAR(landed.x, offset.x + p.x / 4, 1e-3) << row.image;
        EXPECT_NEAR(landed.y, offset.y + p.y / 4, 1e-3) << row.image;
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, FullFigureHeadTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives the two runs readable names in the test output in place of
                             // their index.
                             return std::string(info.param == 0 ? "Landscape" : "Portrait");
                         });

// The scenes place the containers; a point of a container lands in the
// scene's layer at P + C + s·(p − C), mirrored with a negative x scale.
TEST_F(AppearanceTest, ScenesPlaceAndMirrorTheContainers) {
    engine::Node* stage = Stage();
    // Half of the 1024 × 768 stage, the point about which the containers scale. It has to change
    // if the stage size does.
    const Vec2 c{512, 384};
    const BrideFigure bride = BuildBride(stage, BrideForm::FullFigure, {110, 110}, {0.65f, 0.65f});
    const GroomFigure groom = BuildGroom(stage, {-100, 100}, {-0.65f, 0.65f});
    // The dress centre must land at x = 110 + 512 + 0.65 · (406 - 512) = 553.1 and y = 110 + 384 +
    // 0.65 · (412 - 384) = 512.2.
    const Vec2 dress = bride.container->nodeToParentTransform().apply({406, 412});
    EXPECT_NEAR(dress.x, 110 + c.x + 0.65f * (406 - c.x), 1e-3);
    EXPECT_NEAR(dress.y, 110 + c.y + 0.65f * (412 - c.y), 1e-3);
    // The negative x scale turns the sign of the distance from the centre. A point 156 left of it
    // lands 101.4 to the right, at x = -100 + 512 + 101.4 = 513.4, while y is scaled as usual to
    // 783.65.
    const Vec2 face = groom.container->nodeToParentTransform().apply({356, 845});
    EXPECT_NEAR(face.x, -100 + c.x - 0.65f * (356 - c.x), 1e-3);
    EXPECT_NEAR(face.y, 100 + c.y + 0.65f * (845 - c.y), 1e-3);
}

TEST_F(AppearanceTest, ANewBrideWithoutChoicesWearsTheFirstDressAndNoJewels) {
    const BrideFigure bride = BuildBride(Stage(), BrideForm::FullFigure);
    // With nothing chosen, InitMaintain must leave the look from creation: the dress and the six
    // head layers marked as shown in kHeadLayers.
    bride.InitMaintain();
    EXPECT_EQ(VisibleImages(bride.container),
              (std::vector<std::string>{"DV_Dress1.png", "MV_EyeWhitePart.png", "MV_EyeballUsed1.png",
                                        "SV_Character5.png", "MV_EyeLash1.png", "MV_Lips1.png", "MV_Hair1.png"}));
}

// Every category chosen earlier shows on a new bride of either form; the
// bust has no dress and ignores that choice.
TEST_F(AppearanceTest, StoredSelectionsDressANewBride) {
    engine::Node* stage = Stage();
    // Categories are numbered from 1, so the loop includes kBrideCategoryCount and casts the
    // number directly.
    for (int number = 1; number <= kBrideCategoryCount; ++number) {
        const BrideCategory category = static_cast<BrideCategory>(number);
        for (BrideForm form : {BrideForm::Bust, BrideForm::FullFigure}) {
            SCOPED_TRACE(BrideImagePattern(category));
            // Clears the choice of the previous round, so that exactly one category is set and any
            // other change on the bride stands out.
            ResetBrideSelections();
            BrideSelection(category) = 3;
            const BrideFigure bride = BuildBride(stage, form);
            // The layer is fetched before InitMaintain and examined after it, so the choice must
            // change the existing sprite and not replace it.
            engine::Sprite* layer = bride.LayerOf(category);
            bride.InitMaintain();
            if (form == BrideForm::Bust && category == BrideCategory::Dress) {
                EXPECT_EQ(layer, nullptr);
            } else {
                ASSERT_NE(layer, nullptr);
                EXPECT_EQ(layer->getFile(), BrideImage(category, 3));
                EXPECT_TRUE(layer->isVisible());
            }
            // The other categories keep their look from creation.
            const BrideFigure plain = BuildBride(stage, form);
            for (int other = 1; other <= kBrideCategoryCount; ++other) {
                if (other == number) continue;
                engine::Sprite* was = plain.LayerOf(static_cast<BrideCategory>(other));
                engine::Sprite* is = bride.LayerOf(static_cast<BrideCategory>(other));
                // The bust has no dress layer, so there is nothing to compare for that category.
                if (!was) continue;
                EXPECT_EQ(is->getFile(), was->getFile());
                EXPECT_EQ(is->isVisible(), was->isVisible());
            }
            bride.container->removeFromParent();
            plain.container->removeFromParent();
        }
    }
}

TEST_F(AppearanceTest, EyeShadowShowsOnlyTheChosenShade) {
    engine::Node* stage = Stage();
    const BrideFigure bride = BuildBride(stage, BrideForm::Bust);
    bride.InitMaintain();
    EXPECT_FALSE(bride.eyeShadow->isVisible());  // "MV_EyeShadow5.png" is never seen unchosen
    // Sets the stored choice directly, without ApplyChoice, as if it had been made on an earlier
    // bride. It takes effect on the next figure through InitMaintain.
    WhichEyeShadowTouch = 3;
    const BrideFigure later = BuildBride(stage, BrideForm::Bust);
    later.InitMaintain();
    EXPECT_TRUE(later.eyeShadow->isVisible());
    EXPECT_EQ(later.eyeShadow->getFile(), "MV_EyeShadow3.png");
}

TEST_F(AppearanceTest, OneChoiceIsStoredAndShown) {
    const BrideFigure bride = BuildBride(Stage(), BrideForm::FullFigure);
    // ApplyChoice does both halves at once: it stores the number for later brides and updates this
    // one without a call to InitMaintain. The necklace starts hidden, so it must also be made
    // visible.
    bride.ApplyChoice(BrideCategory::Necklace, 7);
    EXPECT_EQ(WhichNecklaceTouch, 7);
    EXPECT_TRUE(bride.necklace->isVisible());
    EXPECT_EQ(bride.necklace->getFile(), "MV_Necklace7.png");
    bride.ApplyChoice(BrideCategory::Dress, 4);
    EXPECT_EQ(WhichDressTouch, 4);
    EXPECT_EQ(bride.dress->getFile(), "DV_Dress4.png");
}

TEST_F(AppearanceTest, GroomWearsHisStoredChoices) {
    // Choices of 0 mean different things: no head piece and no neck piece are drawn, but the
    // outfit still shows its picture number 0. Any head piece also changes the face from
    // "MD_Face1.png" to "MD_Face2.png".
    struct Case {
        int head, neck, outfit;
        std::vector<std::string> visible;  // in draw order
    };
    const Case cases[] = {
        {0, 0, 0, {"MD_Face1.png", "MDV_Panel3_UI0.png"}},
        {2, 0, 0, {"MD_Face2.png", "MDV_Panel1_UI2.png", "MDV_Panel3_UI0.png"}},
        {0, 6, 9, {"MD_Face1.png", "MDV_Panel3_UI9.png", "MDV_Panel2_UI6.png"}},
        {10, 1, 3, {"MD_Face2.png", "MDV_Panel1_UI10.png", "MDV_Panel3_UI3.png", "MDV_Panel2_UI1.png"}},
    };
    engine::Node* stage = Stage();
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message, for example 69 for {0, 6, 9} and
        // 1013 for {10, 1, 3}.
        SCOPED_TRACE(c.head * 100 + c.neck * 10 + c.outfit);
        // The choices must be stored before BuildGroom, which applies them itself; unlike the
        // bride, the groom needs no second call. Index 1 is the head piece, 2 the neck piece and 3
        // the outfit, as in groom.parts.
        WhichMenDressTouch[1] = c.head;
        WhichMenDressTouch[2] = c.neck;
        WhichMenDressTouch[3] = c.outfit;
        const GroomFigure groom = BuildGroom(stage);
        // The neck piece comes last although its index is lower than the outfit's, because it is
        // drawn over the outfit.
        EXPECT_EQ(VisibleImages(groom.container), c.visible);
        // Positions are checked in every case, so a part that is hidden must still be in its
        // place.
        EXPECT_EQ(groom.parts[1]->getPosition(), Vec2(371, 949));
        EXPECT_EQ(groom.parts[2]->getPosition(), Vec2(363, 728));
        EXPECT_EQ(groom.parts[3]->getPosition(), Vec2(366, 449));
        groom.container->removeFromParent();
    }
}

TEST_F(AppearanceTest, GroomChoicesAreStoredAndTheFirstHeadPieceSwapsTheFace) {
    const GroomFigure groom = BuildGroom(Stage());
    // An outfit must leave the face alone; only the head piece in the next step may swap it.
    groom.ApplyChoice(3, 4);
    EXPECT_EQ(WhichMenDressTouch[3], 4);
    EXPECT_EQ(groom.parts[3]->getFile(), "MDV_Panel3_UI4.png");
    EXPECT_EQ(groom.face->getFile(), "MD_Face1.png");
    groom.ApplyChoice(1, 2);
    EXPECT_EQ(groom.face->getFile(), "MD_Face2.png");
    EXPECT_TRUE(groom.parts[1]->isVisible());
    // A face changed by hand stays: later head pieces leave the face alone.
    groom.face->setTexture("MD_Face1.png");
    // A head piece is already worn here, so going from 2 to 5 changes the piece but must not swap
    // the face again.
    groom.ApplyChoice(1, 5);
    EXPECT_EQ(groom.face->getFile(), "MD_Face1.png");
    EXPECT_EQ(groom.parts[1]->getFile(), "MDV_Panel1_UI5.png");
}

}  // namespace
