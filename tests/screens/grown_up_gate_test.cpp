// The grown-ups' gate before everything that leaves the game or changes what
// it keeps: a child's taps (none, a wrong number, the close button, beside
// the board, the back key) call no host and change nothing; the right
// answer, tapped or typed, makes the same host call as the title made
// without a gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/album.h"
#include "app/grown_up_gate.h"
#include "app/grown_up_gate_pictures.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "screens/album_screen.h"
#include "screens/main_screen.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;
using engine::director;
using engine::Vec2;

namespace {

// Each test gets a fresh game from the base fixture. The helpers open a screen and hand back its
// layer, and the tests then read three things: whether the gate shows, the event log, and the
// calls recorded by the fake host.
class GateTest : public testsupport::HeadlessGameTest {
protected:
    // Returns null when the layer on show is not a MainScreen. The 2.1 outlasts the 2 s a screen
    // may take before it registers its touches, so a tap straight afterwards is heard.
    MainScreen* OpenTitle() {
        game.openScene(&MainScreen::createScene, 768, 1024, 2.1);
        return dynamic_cast<MainScreen*>(game.layer());
    }
    // The album with one photo, shown large.
    AlbumScreen* OpenAlbumLarge() {
        OpenTitle();
        // AddToAlbum needs a running scene to work from, which is why the title is opened first.
        photo = AddToAlbum(director().getRunningScene(), {}, 0);
        game.openScene(&AlbumScreen::createScene, 768, 1024, 1.1);
        auto* album = dynamic_cast<AlbumScreen*>(game.layer());
        // With a failed cast or an empty album nothing is enlarged, and the layer is returned as
        // it is. The caller therefore has to assert both the pointer and ShowsLarge().
        if (album && !album->frames.empty()) {
            game.stepSeconds(0.8);
            game.tapOn(album->frames[0]);
        }
        return album;
    }
    // Counts over the whole log since it was last cleared, so a test that wants a count per round
    // must call clearLog() first.
    int Count(const std::string& prefix) const { return int(game.linesStartingWith(prefix).size()); }

    // Kept in the fixture because the test needs its path and its name after the photo has been
    // removed.
    AlbumPhoto photo;
};

// A child's answers, each closing the gate without calling anything.
struct ChildAnswer {
    const char* name;
    std::function<void(testsupport::HeadlessGame&)> answer;
    bool refused;  // "gate refused" (waiting says nothing)
};

// The rows run in order against one game, so the tests drop the gate after each row; "waits" would
// otherwise leave it up for the next one.
const ChildAnswer kChildAnswers[] = {
    {"waits", [](testsupport::HeadlessGame& game) { game.stepSeconds(10); }, false},
    {"wrong number", [](testsupport::HeadlessGame& game) { EXPECT_TRUE(game.answerGate(false)); }, true},
    {"close button",
     [](testsupport::HeadlessGame& game) {
         game.stepSeconds(0.5);
         // A failed ASSERT leaves only this lambda. The calling test carries on to its own checks.
         ASSERT_TRUE(director().overlay());
         // Found by its picture on the board.
         for (engine::Node* node : director().overlay()->getChildren()) {
             for (engine::Node* child : node->getChildren()) {
                 auto* sprite = dynamic_cast<engine::Sprite*>(child);
                 if (sprite && sprite->getFile() == gatepictures::kClose)
                     game.tap(testsupport::HeadlessGame::screenCentre(sprite));
             }
         }
     },
     true},
    {"beside the board", [](testsupport::HeadlessGame& game) { game.tap({20, 20}); }, true},
    {"back key", [](testsupport::HeadlessGame& game) { game.keyBack(); }, true},
    {"wrong digits",
     [](testsupport::HeadlessGame& game) {
         // Typed as two key presses, tens first: 47 gives 47 / 10 = 4, then 47 % 10 = 7. This
         // relies on the digit key codes being consecutive.
         const int wrong = GrownUpGateChoice(GrownUpGateAnswerButton(false));
         game.key(engine::kKeyDigit0 + wrong / 10);
         game.key(engine::kKeyDigit0 + wrong % 10);
     },
     true},
};

TEST_F(GateTest, AChildsAnswersOnTheTitleCallNoHostAndTheRightOneMakesTheCallOfOld) {
    const struct {
        const char* button;
        const char* call;
    } buttons[] = {{"share.png", "openShare"}, {"more apps.png", "moreApps"}};
    for (const auto& b : buttons) {
        for (const ChildAnswer& child : kChildAnswers) {
            SCOPED_TRACE(std::string(b.button) + ", the child " + child.name);
            OpenTitle();
            // Host calls and log are emptied after the title has opened, so the counts below
            // belong to this one answer.
            game.host().clear();
            game.clearLog();
            ASSERT_TRUE(game.tapNode(b.button));
            ASSERT_TRUE(GrownUpGateShowing());
            EXPECT_TRUE(game.hasLine("gate asked"));
            child.answer(game);
            // Only the row that is not refused, waiting, leaves the gate standing.
            EXPECT_EQ(GrownUpGateShowing(), !child.refused);
            EXPECT_EQ(Count("gate refused"), child.refused ? 1 : 0);
            EXPECT_EQ(Count("gate passed"), 0);
            // The streamed front() is evaluated only when the check fails, when the list has at
            // least one call, so it never reads an empty list.
            EXPECT_TRUE(game.host().calls.empty()) << game.host().calls.front().method;
            DropGrownUpGate();
        }
        // A grown-up: the same single call as without a gate.
        SCOPED_TRACE(b.button);
        OpenTitle();
        game.host().clear();
        ASSERT_TRUE(game.tapNode(b.button));
        // The button alone makes no call; it comes only with the answer.
        EXPECT_TRUE(game.host().calls.empty());
        ASSERT_TRUE(game.answerGate(true));
        EXPECT_FALSE(GrownUpGateShowing());
        EXPECT_TRUE(game.hasLine("gate passed"));
        // Must be an ASSERT, since the next lines index the first call.
        ASSERT_EQ(game.host().calls.size(), 1u);
        EXPECT_EQ(game.host().calls[0].method, b.call);
        // JNI notation for a method that takes no arguments and returns nothing.
        EXPECT_EQ(game.host().calls[0].signature, "()V");
    }
}

TEST_F(GateTest, TheRightNumberTypedOnAKeyboardPassesToo) {
    OpenTitle();
    game.host().clear();
    ASSERT_TRUE(game.tapNode("more apps.png"));
    const int asked = GrownUpGateNumber();
    game.key(engine::kKeyDigit0 + asked / 10);
    EXPECT_TRUE(GrownUpGateShowing()) << "one digit is not an answer yet";
    game.key(engine::kKeyDigit0 + asked % 10);
    EXPECT_FALSE(GrownUpGateShowing());
    EXPECT_EQ(game.host().count("moreApps"), 1);
}

TEST_F(GateTest, EveryQuestionIsNewAndOffersTheNumberAmongFourOthers) {
    OpenTitle();
    int last = 0;
    std::set<int> asked;
    for (int i = 0; i < 40; ++i) {
        // No action is needed, because each question here is dismissed with the back key and never
        // answered.
        AskGrownUp(nullptr);
        const int number = GrownUpGateNumber();
        EXPECT_NE(number, last) << "never the same number twice in a row";
        EXPECT_GE(number, gatepictures::kFirstNumber);
        EXPECT_LE(number, gatepictures::kLastNumber);
        std::set<int> choices;
        for (int b = 0; b < 4; ++b) choices.insert(GrownUpGateChoice(b));
        // A set drops duplicates, so a size of 4 means the four buttons show four different
        // numbers, the one asked being among them.
        EXPECT_EQ(choices.size(), 4u);
        EXPECT_EQ(choices.count(number), 1u);
        EXPECT_EQ(GrownUpGateChoice(GrownUpGateAnswerButton(true)), number);
        // The words name the number asked.
        bool words = false;
        // For 47 this looks for a sprite showing Gate_Number47.png.
        for (engine::Node* node : director().overlay()->getChildren())
            for (engine::Node* child : node->getChildren())
                if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                    words = words || sprite->getFile() == "Gate_Number" + std::to_string(number) + ".png";
        EXPECT_TRUE(words) << number;
        asked.insert(number);
        last = number;
        game.keyBack();
    }
    // Two numbers taking turns would pass the check against the last one; more than 20 different
    // ones in 40 questions rules that out.
    EXPECT_GT(asked.size(), 20u);
}

TEST_F(GateTest, WhileTheGateShowsTheScreenBehindHearsNothing) {
    MainScreen* title = OpenTitle();
    ASSERT_TRUE(game.tapNode("share.png"));
    game.stepSeconds(1.0);  // the title's latch is open again behind the gate
    // On the board between its numbers: nothing.
    const Vec2 between = (GrownUpGateButtonCentre(1) + GrownUpGateButtonCentre(2)) * 0.5f + Vec2{0, 80};
    game.tap(between);
    EXPECT_TRUE(GrownUpGateShowing());
    // On the sound button under the veil: the gate is dismissed, the sound
    // stays as it was.
    const std::string sound = title->soundButton->getFile();
    game.tapOn(title->soundButton);
    EXPECT_FALSE(GrownUpGateShowing());
    // Exactly one refusal also shows that the earlier tap on the board was not counted as an
    // answer.
    EXPECT_EQ(Count("gate refused"), 1);
    EXPECT_EQ(title->soundButton->getFile(), sound);
    EXPECT_EQ(Count("volume"), 0);
    EXPECT_TRUE(game.host().calls.empty());
}

TEST_F(GateTest, APhotosExportAndRemovalWaitForAGrownUp) {
    AlbumScreen* album = OpenAlbumLarge();
    ASSERT_NE(album, nullptr);
    ASSERT_TRUE(album->ShowsLarge());
    const std::string path = AlbumPhotoPath(photo);
    for (const char* button : {"Album_Export.png", "Album_Remove.png"}) {
        for (const ChildAnswer& child : kChildAnswers) {
            SCOPED_TRACE(std::string(button) + ", the child " + child.name);
            game.host().clear();
            game.stepSeconds(0.6);
            ASSERT_TRUE(game.tapNode(button));
            ASSERT_TRUE(GrownUpGateShowing());
            child.answer(game);
            DropGrownUpGate();
            EXPECT_TRUE(game.host().calls.empty());
            EXPECT_TRUE(fs::exists(path));
            // The log is not cleared in this loop, so the zero covers every round so far.
            EXPECT_EQ(Count("album remove"), 0);
        }
    }
    // A grown-up exports it: the host's saveToGallary with the photo's file.
    game.host().clear();
    game.stepSeconds(0.6);
    ASSERT_TRUE(game.tapNode("Album_Export.png"));
    ASSERT_TRUE(game.answerGate(true));
    ASSERT_EQ(game.host().calls.size(), 1u);
    EXPECT_EQ(game.host().calls[0].method, "saveToGallary");
    EXPECT_EQ(game.host().calls[0].argument, path);
    // And removes it: the album is empty, its camera shows.
    game.stepSeconds(0.6);
    ASSERT_TRUE(game.tapNode("Album_Remove.png"));
    ASSERT_TRUE(game.answerGate(true));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(game.hasLine("album remove " + photo.name));
    EXPECT_TRUE(game.hasLine("album show 0"));
    EXPECT_FALSE(album->ShowsLarge());
    EXPECT_TRUE(album->emptyPicture->isVisible());
    // Still the export's call alone: the host was not cleared in between, so removing the photo
    // called nothing.
    EXPECT_EQ(game.host().calls.size(), 1u);
}

}  // namespace
