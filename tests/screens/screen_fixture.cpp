/*
 * Supplies the title and level screen tests with single-colour pictures of fixed sizes. ScreenTest
 * installs the whole list before each test body runs and clears it afterwards. The list itself is
 * built once and then shared by reference, so the tests must treat it as fixed.
 */
#include "screen_fixture.h"

namespace screentest {

const std::vector<Picture>& Pictures() {
    // The lambda runs on the first call only, which lets a list completed by a loop still be
    // const.
    static const std::vector<Picture> pictures = [] {
        const uint32_t grey = Rgba(90, 90, 90);
        const uint32_t red = Rgba(255, 0, 0);
        std::vector<Picture> list = {
            // frame
            {"setting_Menu.png", 90, 90, grey},
            {"video ads.png", 90, 90, grey},
            {"Setting_Camera.png", 90, 90, grey},
            {"setting_next.png", 90, 90, grey},
            {"Panel_Next.png", 60, 60, grey},
            {"Item.png", 100, 100, grey},
            // title screen: the corner buttons are the only red pictures
            {"MS_background.png", 1024, 1024, Rgba(0, 0, 200)},
            {"MS_Title1.png", 400, 200, Rgba(0, 200, 0)},
            {"MS_play-button.png", 200, 100, Rgba(200, 200, 0)},
            {"MS_rays.png", 120, 120, Rgba(200, 0, 200)},
            {"more apps.png", 80, 80, red},
            {"share.png", 80, 80, red},
            {"Sound-On.png", 80, 80, red},
            {"Sound-OFF.png", 80, 80, red},
            // level screen
            {"Levelbg.png", 1024, 1024, grey},
            {"LevelNext.png", 100, 80, grey},
            {"home.png", 90, 90, grey},
        };
        // For n = 3 this adds "Level3.png" at 400 × 300 and "LevelText3.png" at 300 × 60.
        for (int n = 1; n <= 10; ++n) {
            list.push_back({testsupport::NumberedFile("Level%d.png", n), 400, 300, grey});
            list.push_back({testsupport::NumberedFile("LevelText%d.png", n), 300, 60, grey});
        }
        return list;
    }();
    return pictures;
}

void ScreenTest::SetUp() { testsupport::PutSolidPictures(Pictures()); }

void ScreenTest::TearDown() { testsupport::ClearPictures(); }

}  // namespace screentest
