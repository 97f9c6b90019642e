// Title screen and level screen pictures.
#include <cmath>

#include "art.h"
#include "figures.h"
#include "registry.h"
#include "words.h"
#include "screens/scene_places.h"

namespace gen {

namespace {

// Draws the title and level screen art and gives it to the registry under its file names.
// addScreenPictures passes each file name and size with a drawing function. The two backgrounds
// fill 1024 by 1024 canvases, while levelPicture picks a scene by activity number and shrinks it
// onto a card. Code elsewhere supplies the figures and props, so what matters here is placement
// and paint order: later calls cover earlier ones, and y grows upwards.
void titleBackground(Canvas& c) {
    backdrop(c, 1024, 1024, rgb(0x4fc3f7), rgb(0xfff3c4), rgb(0xf9a825), rgb(0xe65100), 300);
    // A palace on the horizon, with domes and arches.
    Col wall = rgb(0xfce4ec), line = rgb(0xb0607a);
    outlined(c, Path().rect(300, 300, 900, 560), wall, line, 3);
    for (int i = 0; i < 5; ++i) {
        float x = 360 + i * 120.0f;
        c.fill(Path().poly(concat(std::vector<P>{{x - 34, 300}}, concat(arc(x, 430, 34, 50, 180, 0, 16), std::vector<P>{{x + 34, 300}}))),
               rgb(0xb0607a, 0.8f));
    }
    for (float x : {360.0f, 600.0f, 840.0f}) {
        // The middle dome is larger: its top is at 560 + 110 * 1.1 = 681, against 637 for the side
        // ones. The finial starts from that same height, so a changed radius moves it too.
        float r = x == 600 ? 110 : 70;
        outlined(c, Path().poly(concat(arc(x, 560, r, r * 1.1f, 0, 180, 24), std::vector<P>{{x - r, 560}})), wall, line, 3);
        c.line({x, 560 + r * 1.1f}, {x, 560 + r * 1.1f + 40}, 5, rgb(0xf2b632));
        c.circle(x, 560 + r * 1.1f + 44, 8, rgb(0xf2b632));
    }
    // Each span starts where the last one ended, from -20 to 1060, so the row runs past both
    // canvas edges without a gap.
    for (int i = 0; i < 6; ++i) bunting(c, -20 + i * 180.0f, 160 + i * 180.0f, 1010, 30, 7, i * 60.0f);
    // A constant seed repeats the same number sequence on each run. An extra draw inside the loop
    // would shift the flowers after it.
    Rng rng(7);
    for (int i = 0; i < 22; ++i) marigold(c, rng.uniform(20, 1000), rng.uniform(20, 260), rng.uniform(10, 18), i % 2 ? rgb(0xff9800) : rgb(0xffd000));
}

void levelBackground(Canvas& c) {
    c.fill(Path().rect(0, 0, 1024, 1024), Paint::radial({512, 560}, 760, rgb(0xf8bbd0), rgb(0x6a1b9a)));
    for (int i = 0; i < 8; ++i) {
        // Degrees, turned into radians for cos and sin below. At i = 2 the centre is (512, 942),
        // and with radius 70 the pattern still ends inside the canvas at 1012.
        float a = i * 45.0f;
        rangoli(c, 512 + 430 * std::cos(a * 3.14159f / 180), 512 + 430 * std::sin(a * 3.14159f / 180), 70,
                {rgb(0xffffff, 0.35f), rgb(0xffeb3b, 0.4f), rgb(0xe91e63, 0.35f)}, 8);
    }
    c.ring(512, 512, 330, 8, rgb(0xffffff, 0.25f));
    for (int i = 0; i < 10; ++i) {
        // The middle of a 102-wide span; neighbours share an end point, and the last runs from 918
        // to 1020.
        float x = 51 + i * 102.0f;
        flowerString(c, droop({x - 51, 1010}, {x + 51, 1010}, 20, 10), 17, 9, {rgb(0xff9800), rgb(0xffd000)});
    }
}

// The 440 by 440 size must match the one registered for the Level pictures in addScreenPictures.
void levelPicture(Canvas& c, int n) {
    const float w = 440, h = 440;
    Col accent = variantColour(n);
    c.roundRect(0, 0, w, h, 40, shade(accent, 0.5f));
    c.fill(Path().roundRect(10, 10, w - 10, h - 10, 32), Paint::linear({0, 0}, shade(accent, 1.5f), {0, h}, rgb(0xfffdf5)));
    switch (n) {
        // The first decoration goes between back and front, so the front can cover it; the other
        // three lie on top.
        case 1: fitted(c, 200, 200, 570, 760, 40, 30, 400, 410, [&] { doliBack(c); doliDecoration(c, 1, 2); doliFront(c); doliDecoration(c, 2, 3); doliDecoration(c, 3, 1); doliDecoration(c, 4, 4); }); break;
        case 2:
            fitted(c, 60, 200, 710, 900, 30, 30, 410, 410, [&] {
                mandapDecoration(c, 1, 1);
                mandapDecoration(c, 2, 2);
                mandapDecoration(c, 3, 3);
                mandapBase(c);
                mandapBackKalash(c);
                mandapDecoration(c, 4, 4);
                mandapDecoration(c, 5, 5);
                mandapDecoration(c, 6, 6);
                mandapFrontKalash(c);
            });
            break;
        case 3:
            haldiBowlBack(c, 220, 240, 1.2f);
            // Painted between the two bowl halves, so that the front half overlaps the near edge
            // of the contents.
            c.ellipse(220, 252, 150, 40, rgb(0xffc107));
            haldiBowlFront(c, 220, 240, 1.2f);
            leaf(c, {300, 300}, {390, 400}, 60, rgb(0x43a047));
            break;
        case 4: ganeshIdol(c, 220, 230, 330); break;
        case 5: fitted(c, 150, 230, 650, 900, 30, 20, 410, 420, [&] { BrideLook look; look.tikka = 1; look.earrings = 1; look.necklace = 1; look.bindi = 1; brideBust(c, look); }); break;
        case 6: fitted(c, 160, 40, 560, 900, 30, 20, 410, 420, [&] { BrideLook look; look.dress = 2; look.tikka = 2; look.necklace = 2; brideFull(c, look); }); break;
        case 7: fitted(c, 160, 80, 560, 1040, 30, 20, 410, 420, [&] { GroomLook look{2, 1, 4}; groomFull(c, look); }); break;
        case 8:
            fitted(c, 40, 80, 760, 1060, 20, 20, 420, 420, [&] {
                // Each figure gets its own push and pop. Without them the shifts would add up,
                // putting the groom at 60 instead of 170.
                c.push();
                c.translate(-110, 0);
                brideFull(c, BrideLook{});
                c.pop();
                c.push();
                c.translate(170, 0);
                groomFull(c, GroomLook{1, 1, 1});
                c.pop();
            });
            // Outside the fitted call, so these are card coordinates, not scene coordinates.
            cameraIcon(c, 360, 370, 80, rgb(0x37474f));
            break;
        case 9: fitted(c, 250, 240, 510, 460, 60, 40, 380, 380, [&] { havanBack(c); havanFlame(c, 1); havanFront(c); }); break;
        // An activity numbered above 9 still gets a card, showing the house.
        default: fitted(c, 0, 0, 1024, 1024, 20, 20, 420, 420, [&] { houseFront(c, 1024, 1024); }); break;
    }
    Badges numbered;
    badge(c, 44, h - 44, 26, n, shade(accent, 0.7f));
}

}  // namespace

void addScreenPictures() {
    setGroup("title");
    picture("MS_background.png", 1024, 1024, titleBackground);
    picture("MS_Title1.png", 440, 220, [](Canvas& c) {
        Path ribbon;
        // The lower edge runs left to right and the upper one back again, so the joined points
        // form one outline that does not cross itself.
        ribbon.poly(concat(bezier({10, 70}, {120, 30}, {320, 30}, {430, 70}, 20), bezier({430, 180}, {320, 140}, {120, 140}, {10, 180}, 20)));
        outlined(c, ribbon, Paint::linear({0, 40}, rgb(0xc62828), {0, 180}, rgb(0xff7043)), rgb(0x6a1010), 4);
        // The row is highest in the middle: y is 196 at i = 4 and 180 at both ends.
        for (int i = 0; i < 9; ++i) marigold(c, 30 + i * 47.5f, 196 - std::abs(i - 4) * 4.0f, 13, i % 2 ? rgb(0xff9800) : rgb(0xffd000));
        say(c, tr(N_("Saffron")), 220, 140, 44, {340, 52}, rgb(0xffe082), rgb(0x5a0a0a));
        say(c, tr(N_("Joyful Day")), 220, 84, 50, {390, 70}, kWhite, rgb(0x5a0a0a));
    });
    picture("MS_play-button.png", 200, 200, [](Canvas& c) {
        buttonBase(c, 100, 100, 90, rgb(0xe53935));
        c.ring(100, 100, 78, 6, rgb(0xffe082));
        playIcon(c, 108, 100, 96, kWhite);
    });
    picture("MS_rays.png", 380, 380, [](Canvas& c) { rays(c, 190, 190, 188, 18, rgb(0xfff176, 0.75f)); });

    setGroup("level");
    picture("Levelbg.png", 1024, 1024, levelBackground);
    // One picture and one caption for each activity of the scene table.
    for (int n = 1; n <= ActivityCount(); ++n) {
        // n is captured by value, so each drawing function keeps its own level number after the
        // loop moves on.
        picture(nameOf("Level%d.png", n), 440, 440, [n](Canvas& c) { levelPicture(c, n); });
        picture(nameOf("LevelText%d.png", n), 500, 90, [n](Canvas& c) {
            Col accent = variantColour(n);
            outlined(c, Path().roundRect(6, 8, 494, 82, 36), Paint::linear({0, 8}, shade(accent, 0.7f), {0, 82}, shade(accent, 1.1f)),
                     rgb(0xffffff), 4);
            // The place is dereferenced unchecked, so each level from 1 to ActivityCount() needs
            // an entry. Only the caption is translated; the number is put in front afterwards.
            std::string text = std::to_string(n) + ". " + tr(FindPlaceAtLevel(n)->caption);
            say(c, text, 250, 45, 36, {476, 70}, kWhite, shade(accent, 0.35f));
        });
    }
}

}  // namespace gen
