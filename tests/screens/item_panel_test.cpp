// The paged item panel: which items a page shows, the arrows' states, when
// an arrow may react and what a reaction does.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/helpers.h"
#include "app/item_panel.h"
#include "engine/actions/action.h"
#include "engine/scene/node.h"
#include "screen_fixture.h"

using engine::Vec2;

namespace {

constexpr Vec2 kNextAt{700, 170};
constexpr Vec2 kPreviousAt{50, 170};

class ItemPanelTest : public screentest::ScreenTest {
protected:
    // A panel of `count` items, `perPage` at a time, on a running layer.
    void Build(int count, int perPage) {
        game.launchInto([this, count, perPage] {
            engine::Scene* scene = engine::Scene::create();
            layer = engine::Layer::create();
            scene->addChild(layer);
            for (int i = 0; i < count; ++i) {
                panel.items.push_back(createSprite(layer, "Item.png", {150.0f + 110 * (i % perPage), 170}, 0, 0, 0));
            }
            panel.perPage = perPage;
            panel.nextArrow = createSprite(layer, "Panel_Next.png", kNextAt, 0, 1, 1);
            panel.previousArrow = CreatePreviousArrow(layer, kPreviousAt, 0);
            return scene;
        });
    }
    // Item scales rounded to 1/1000 (the elastic ease ends within float error of 1).
    std::vector<float> Scales() const {
        std::vector<float> scales;
        for (engine::Node* item : panel.items) scales.push_back(std::round(item->getScaleX() * 1000) / 1000);
        return scales;
    }

    engine::Layer* layer = nullptr;
    ItemPanel panel;
};

struct PageCase {
    int count, perPage, page;
    std::vector<float> scales;  // after the page's growth
    uint8_t next, previous;
};

class ItemPanelPageTest : public ItemPanelTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ItemPanelPageTest, APageShowsItsItemsAndSetsTheArrows) {
    const PageCase& c = GetParam();
    Build(c.count, c.perPage);
    // Items of other pages are stopped and hidden even mid-animation.
    for (engine::Node* item : panel.items) {
        item->setScale(1);
        item->runAction(engine::ScaleTo::create(5.0f, 2.0f));
    }
    panel.page = c.page;
    panel.BPNextPreviousManage();
    EXPECT_EQ(panel.nextArrow->getOpacity(), c.next);
    EXPECT_EQ(panel.previousArrow->getOpacity(), c.previous);
    for (size_t i = 0; i < panel.items.size(); ++i) {
        EXPECT_EQ(panel.items[i]->getScaleX(), 0.0f) << i;
        EXPECT_EQ(panel.items[i]->getNumberOfRunningActions(), c.scales[i] > 0 ? 1 : 0) << i;
    }
    game.stepSeconds(0.2);
    EXPECT_EQ(Scales(), c.scales);
}

INSTANTIATE_TEST_SUITE_P(Pages, ItemPanelPageTest,
                         ::testing::Values(PageCase{5, 2, 0, {1, 1, 0, 0, 0}, 255, 150},
                                           PageCase{5, 2, 1, {0, 0, 1, 1, 0}, 255, 255},
                                           PageCase{5, 2, 2, {0, 0, 0, 0, 1}, 150, 255},
                                           PageCase{6, 3, 1, {0, 0, 0, 1, 1, 1}, 150, 255},
                                           PageCase{2, 2, 0, {1, 1}, 150, 150}));

TEST_F(ItemPanelTest, ArrowsReactOnlyWhenActiveStillAndNotFlippedByScale) {
    Build(5, 2);
    panel.BPNextPreviousManage();
    game.stepSeconds(0.2);
    EXPECT_EQ(panel.HitArrow(kPreviousAt), PanelArrow::None);  // dimmed on page 0
    EXPECT_EQ(panel.HitArrow({400, 400}), PanelArrow::None);
    ASSERT_EQ(panel.HitArrow(kNextAt), PanelArrow::Next);

    // The reaction: a pulse, the next page, the page shown again.
    panel.TurnPage(PanelArrow::Next);
    EXPECT_EQ(panel.page, 1);
    EXPECT_EQ(panel.nextArrow->getNumberOfRunningActions(), 1);
    EXPECT_EQ(panel.previousArrow->getOpacity(), 255);
    // While it pulses the arrow does not react.
    EXPECT_EQ(panel.HitArrow(kNextAt), PanelArrow::None);
    game.stepSeconds(0.4);
    EXPECT_FLOAT_EQ(panel.nextArrow->getScaleX(), 1.0f);
    EXPECT_EQ(Scales(), (std::vector<float>{0, 0, 1, 1, 0}));

    // The mirrored previous arrow keeps a positive scale and reacts.
    ASSERT_EQ(panel.HitArrow(kPreviousAt), PanelArrow::Previous);
    EXPECT_TRUE(panel.previousArrow->isFlippedX());
    panel.previousArrow->setScaleX(-1);
    EXPECT_EQ(panel.HitArrow(kPreviousAt), PanelArrow::None);
    panel.previousArrow->setScaleX(1);
    panel.TurnPage(PanelArrow::Previous);
    EXPECT_EQ(panel.page, 0);
    EXPECT_EQ(panel.previousArrow->getOpacity(), 150);
    EXPECT_EQ(panel.PageCount(), 3);
}

}  // namespace
