// Buttons, arrows and panel boards shared by the screens, and the loading
// screen.
#include <cmath>

#include "app/languages.h"
#include "art.h"
#include "bridge/host_dialogs.h"
#include "registry.h"
#include "words.h"

namespace gen {

namespace {

// A 90 x 90 round button with an icon drawn by `icon` at the centre.
template <typename F>
void roundButton(const std::string& name, Col colour, F icon) {
    picture(name, 90, 90, [colour, icon](Canvas& c) {
        buttonBase(c, 45, 46, 41, colour);
        icon(c);
    });
}

void loadingBackground(Canvas& c) {
    const float w = 1024, h = 1024;
    c.fill(Path().rect(0, 0, w, h), Paint::radial({512, 560}, 760, rgb(0xffd36b), rgb(0xe8651a)));
    for (int i = 0; i < 3; ++i) {
        float r = 250.0f + i * 110;
        c.ring(512, 600, r, 10, withAlpha(rgb(0xfff2c0), 0.35f - i * 0.08f));
    }
    rangoli(c, 512, 600, 200, {rgb(0xd81b60, 0.5f), rgb(0xffffff, 0.5f), rgb(0x7b1fa2, 0.5f), rgb(0xffeb3b, 0.6f)}, 12);
    // Marigold strings along the top, diyas along the bottom.
    for (int i = 0; i < 9; ++i) {
        float x = 60 + i * 113.0f;
        flowerString(c, droop({x - 56, 1000}, {x + 56, 1000}, 28, 10), 18, 11, {rgb(0xff9800), rgb(0xffd000)});
        flowerString(c, {{x - 56, 1000}, {x - 56, 900}}, 18, 9, {rgb(0xff9800), rgb(0xffd000)});
    }
    for (int i = 0; i < 7; ++i) diya(c, 130 + i * 127.0f, 150, 70);
    say(c, tr(N_("Saffron Joyful Day")), 512, 610, 58, {900, 84}, rgb(0xfff8e0), rgb(0x8a2a00));
}

// The program's icon for the window and the desktop menu: a marigold on a
// saffron tile under a drooping garland, readable from 16 to 256 pixels.
void programIcon(Canvas& c) {
    const float s = 256;
    c.roundRect(6, 6, s - 6, s - 6, 52, rgb(0x8a2a00));
    c.fill(Path().roundRect(12, 12, s - 12, s - 12, 46), Paint::radial({128, 120}, 170, rgb(0xffc94a), rgb(0xe8651a)));
    rangoli(c, 128, 112, 96, {rgb(0xfff2c0, 0.45f), rgb(0xd81b60, 0.35f)}, 12);
    leaf(c, {128, 70}, {62, 34}, 34, rgb(0x2e7d32));
    leaf(c, {128, 70}, {194, 34}, 34, rgb(0x388e3c));
    marigold(c, 128, 112, 70, rgb(0xff8f00));
    marigold(c, 128, 112, 34, rgb(0xffd000));
    flowerString(c, droop({30, 222}, {226, 222}, 26, 16), 22, 11, {rgb(0xd81b60), rgb(0xffd000), rgb(0xffffff)});
}

// The desktop host's dialogs, in the title screen's colours: a maroon board
// framed in gold under a string of marigolds, pill buttons, and messages in
// the captions' lettering, each line shrunk to fit when it is long.
void dialogBoard(Canvas& c) {
    const float w = hostdialog::kBoardWidth, h = hostdialog::kBoardHeight;
    board(c, 4, 4, w - 4, h - 4, 40, rgb(0x8e1b3a), rgb(0xf2b632));
    for (int i = 0; i < 9; ++i) marigold(c, 60 + i * 60.0f, h - 26, 10, i % 2 ? rgb(0xff9800) : rgb(0xffd000));
}

void dialogButton(Canvas& c, const hostdialog::Button& button) {
    const float w = hostdialog::kButtonWidth, h = hostdialog::kButtonHeight;
    const Col colour = button.positive ? rgb(0x43a047) : rgb(0xe53935);
    c.roundRect(4, 2, w - 4, h - 6, (h - 8) / 2, withAlpha(kBlack, 0.25f));
    c.roundRect(4, 6, w - 4, h - 2, (h - 8) / 2, shade(colour, 0.55f));
    c.fill(Path().roundRect(10, 12, w - 10, h - 8, (h - 20) / 2),
           Paint::linear({0, 12}, colour, {0, h - 8}, shade(colour, 1.35f)));
    c.ellipse(w / 2, h - 24, w * 0.32f, 7, withAlpha(kWhite, 0.3f));
    say(c, tr(button.word), w / 2, h / 2 + 2, 38, {w - 24, h - 24}, kWhite, shade(colour, 0.4f));
}

void fittedLabel(Canvas& c, const char* words, float x, float y, float size, float height, Col colour) {
    const float w = hostdialog::kMessageWidth;
    say(c, tr(words), x, y, size, {w, height, w - 20}, colour, rgb(0x4a0d1e));
}

void dialogMessage(Canvas& c, const hostdialog::Message& message) {
    const float w = hostdialog::kMessageWidth, h = hostdialog::kMessageHeight;
    const bool two = message.second[0] != '\0';
    fittedLabel(c, message.first, w / 2, two ? h * 0.68f : h / 2, 50, 68, rgb(0xfff3c4));
    if (two) fittedLabel(c, message.second, w / 2, h * 0.26f, 30, 44, kWhite);
}

}  // namespace

void addInterfacePictures() {
    setGroup("interface");
    picture("joyfulday-icon.png", 256, 256, programIcon);
    // The page's icons (web/page.py takes them out of the assets): the same
    // tile at the sizes a phone's home screen and a browser tab ask for, and
    // a maskable one whose tile fills the square and whose flower keeps to
    // the middle circle that every launcher's mask leaves whole.
    const auto scaled = [](float size) {
        return [size](Canvas& c) {
            c.setTransform(Xf::scale(size / 256, size / 256));
            programIcon(c);
        };
    };
    picture("page-icon-192.png", 192, 192, scaled(192));
    picture("page-icon-512.png", 512, 512, scaled(512));
    picture("page-favicon-32.png", 32, 32, scaled(32));
    picture("page-icon-maskable-512.png", 512, 512, [](Canvas& c) {
        c.fill(Path().rect(0, 0, 512, 512), Paint::radial({256, 240}, 360, rgb(0xffc94a), rgb(0xe8651a)));
        // The 256-point tile at 1.45 times lies inside the middle 80 %.
        const float s = 1.45f, margin = (512 - 256 * s) / 2;
        c.setTransform(Xf::translate(margin, margin) * Xf::scale(s, s));
        programIcon(c);
    });

    roundButton("setting_Menu.png", rgb(0xff8f00), [](Canvas& c) { houseIcon(c, 45, 44, 48, kWhite); });
    roundButton("home.png", rgb(0x1e88e5), [](Canvas& c) { houseIcon(c, 45, 44, 48, kWhite); });
    roundButton("video ads.png", rgb(0x8e24aa), [](Canvas& c) {
        playIcon(c, 42, 50, 40, kWhite);
        say(c, tr(N_("AD")), 45, 20, 16, {64, 22}, rgb(0xffeb3b));
    });
    roundButton("Setting_Camera.png", rgb(0x00897b), [](Canvas& c) { cameraIcon(c, 45, 45, 52, kWhite); });
    roundButton("setting_next.png", rgb(0x43a047), [](Canvas& c) { arrowRight(c, 47, 45, 50, 46, kWhite, rgb(0x1b5e20)); });
    roundButton("more apps.png", rgb(0xd81b60), [](Canvas& c) { gridIcon(c, 45, 45, 46, kWhite); });
    roundButton("share.png", rgb(0x3949ab), [](Canvas& c) { shareIcon(c, 45, 45, 50, kWhite); });
    roundButton("Sound-On.png", rgb(0x43a047), [](Canvas& c) { speakerIcon(c, 45, 45, 54, kWhite, true); });
    roundButton("Sound-OFF.png", rgb(0x757575), [](Canvas& c) { speakerIcon(c, 45, 45, 54, kWhite, false); });
    roundButton("Photoshoot Next.png", rgb(0xf4511e), [](Canvas& c) {
        pictureIcon(c, 42, 48, 46, kWhite);
        arrowRight(c, 64, 24, 26, 22, rgb(0xffeb3b), rgb(0x8a3a00));
    });

    picture("Panel_Next.png", 80, 80, [](Canvas& c) { arrowRight(c, 40, 40, 70, 64, rgb(0xffb300), rgb(0x7a3a00)); });
    picture("LevelNext.png", 130, 130, [](Canvas& c) {
        buttonBase(c, 65, 66, 60, rgb(0x43a047));
        arrowRight(c, 68, 65, 78, 70, rgb(0xfff59d), rgb(0x1b5e20));
    });

    // The bottom panel: a board whose lower edge runs off the screen.
    picture("Panel.png", 1024, 250, [](Canvas& c) {
        board(c, 4, -60, 1020, 242, 46, rgb(0x8e1b3a), rgb(0xf2b632));
        for (int i = 0; i < 12; ++i) marigold(c, 60 + i * 82.0f, 232, 11, i % 2 ? rgb(0xff9800) : rgb(0xffd000));
    });
    // The dress-up scenes put it at the left edge and, by its right edge, 10
    // or 20 points beyond the right edge: the board keeps clear of both ends
    // so that the right panel ends on the screen and neither covers more of
    // the character than the cards on it need (they are drawn narrower than
    // their pictures for the same reason).
    picture("side panel.png", 250, 840, [](Canvas& c) { board(c, 16, 4, 224, 836, 36, rgb(0x00796b), rgb(0xf2b632)); });
    picture("Makeup_panel.png", 160, 740, [](Canvas& c) { board(c, 4, 4, 156, 736, 30, rgb(0xc2185b), rgb(0xf8d36a)); });
    picture("GP_panel.png", 230, 470, [](Canvas& c) {
        board(c, 4, 4, 226, 466, 30, rgb(0x8d5a2b), rgb(0xf2b632));
        say(c, tr(N_("Welcome")), 115, 446, 20, {196, 30}, rgb(0xfff3c4), rgb(0x5a2a00));
    });

    // The title's language button (the first letter in Hindi and in
    // English) and the row of the languages' own names it opens: the same
    // pictures in every language.
    setGroup("languages");
    roundButton(kLanguageButtonPicture, rgb(0xfb8c00), [](Canvas& c) {
        sayIn(c, 1, "\u0905", 34, 54, 40, {44, 50}, kWhite, rgb(0x8a3a00));  // अ
        sayIn(c, 0, "A", 60, 32, 30, {34, 36}, rgb(0xfff59d), rgb(0x8a3a00));
    });
    picture(kLanguageRowPicture, 740, 120, [](Canvas& c) {
        board(c, 4, 4, 736, 116, 36, rgb(0x8e1b3a), rgb(0xf2b632));
    });
    for (int i = 0; i < kLanguageCount; ++i) {
        picture(LanguageNamePicture(kLanguages[i].code), 112, 76, [i](Canvas& c) {
            c.roundRect(3, 3, 109, 73, 18, rgb(0x5a0a1a));
            c.fill(Path().roundRect(6, 6, 106, 70, 15), Paint::linear({0, 6}, rgb(0xff8f00), {0, 70}, rgb(0xffca28)));
            sayIn(c, i, kLanguages[i].name, 56, 38, 30, {96, 58}, kWhite, rgb(0x5a0a1a));
        });
    }

    setGroup("dialogs");
    picture(hostdialog::kBoard, hostdialog::kBoardWidth, hostdialog::kBoardHeight, dialogBoard);
    for (const hostdialog::Button& button : hostdialog::kButtons)
        picture(button.file, hostdialog::kButtonWidth, hostdialog::kButtonHeight,
                [button](Canvas& c) { dialogButton(c, button); });
    for (const hostdialog::Message& message : hostdialog::kMessages)
        picture(message.file, hostdialog::kMessageWidth, hostdialog::kMessageHeight,
                [message](Canvas& c) { dialogMessage(c, message); });

    setGroup("loading");
    picture("LoadingScreen.png", 1024, 1024, loadingBackground);
    picture("LoadingText.png", 210, 56, [](Canvas& c) { say(c, tr(N_("Loading")), 105, 28, 44, {210, 56}, kWhite, rgb(0x8a2a00)); });
    picture("LoadingTextDot.png", 14, 14, [](Canvas& c) {
        c.circle(7, 7, 6, rgb(0x8a2a00));
        c.circle(7, 7, 4.5f, kWhite);
    });
}

}  // namespace gen
