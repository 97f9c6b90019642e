// Backgrounds and panel pictures of the styling activities: makeup,
// dress-up, groom dress-up and the photo shoot. Backgrounds are 1024 x 1024
// so that both orientations are covered when centred on the screen.
#include <cmath>

#include "art.h"
#include "figures.h"
#include "registry.h"
#include "words.h"

namespace gen {

namespace {

const Col kSkin = kBrideSkin;

// The miniature of one makeup category's item `v`, drawn to fill the box.
void makeupMiniature(Canvas& c, int tool, int v, float bx0, float by0, float bx1, float by1) {
    // Each case gives `fitted` a region in the bride figure's own coordinates, then the target
    // box, so the drawing calls keep the figure's numbers. Where skin is needed it goes first,
    // since later shapes cover earlier ones. Tool 11 has no case of its own: like any number
    // outside 1 to 10, it falls to the lips in `default`.
    switch (tool) {
        case 1:
            fitted(c, 160, 60, 650, 960, bx0, by0, bx1, by1, [&] {
                c.ellipse(400, 610, 150, 198, kSkin);
                brideHair(c, v);
            });
            break;
        case 2:
            fitted(c, 372, 651, 428, 707, bx0, by0, bx1, by1, [&] {
                c.circle(400, 679, 26, kSkin);
                brideBindi(c, v);
            });
            break;
        case 3: fitted(c, 345, 690, 455, 925, bx0, by0, bx1, by1, [&] { brideTikka(c, v); }); break;
        case 4:
            fitted(c, 360, 440, 590, 700, bx0, by0, bx1, by1, [&] {
                // The tip of the nose, where the ring hangs.
                c.ellipse(420, 540, 70, 86, kSkin);
                c.polyline(quadBezier({380, 536}, {400, 522}, {420, 536}, 10), 5, rgb(0xb07a58));
                c.circle(388, 532, 5, rgb(0x9a6446));
                c.circle(413, 532, 5, rgb(0x9a6446));
                brideNoseRing(c, v);
            });
            break;
        case 5: fitted(c, 196, 420, 296, 560, bx0, by0, bx1, by1, [&] { brideEarrings(c, v); }); break;
        case 6: fitted(c, 270, 120, 545, 425, bx0, by0, bx1, by1, [&] { brideNecklace(c, v); }); break;
        case 7: case 8: case 9:
            // The three eye tools share one region and differ in the layer that takes `v`; the
            // eyeballs and lashes otherwise stay at item 1. Tool 9 with item 4 thus draws eyeballs
            // 1, shadow 4 and lashes 1, while tools 7 and 8 draw no shadow. Each layer has to go
            // over the one before it.
            fitted(c, 250, 580, 372, 680, bx0, by0, bx1, by1, [&] {
                c.ellipse(311, 630, 70, 60, kSkin);
                brideEyeWhites(c);
                brideEyeballs(c, tool == 7 ? v : 1);
                if (tool == 9) brideEyeShadow(c, v);
                brideEyeLash(c, tool == 8 ? v : 1);
            });
            break;
        case 10:
            fitted(c, 236, 456, 348, 554, bx0, by0, bx1, by1, [&] {
                c.ellipse(292, 505, 56, 48, kSkin);
                brideBlush(c, v);
            });
            break;
        default: fitted(c, 345, 430, 457, 492, bx0, by0, bx1, by1, [&] { brideLips(c, v); }); break;
    }
}

// Entry t - 1 is the caption of tool t, so the order must follow the cases of `makeupMiniature`.
// `N_` only marks the words for translation; `tr` looks them up when a picture is drawn.
const char* kToolNames[11] = {N_("Hair"),       N_("Bindi"),     N_("Tikka"),      N_("Nose Ring"),
                              N_("Earrings"),   N_("Necklace"),  N_("Eye Colour"), N_("Eyelashes"),
                              N_("Eye Shadow"), N_("Blush"),     N_("Lipstick")};

void wallpaper(Canvas& c, Col wall, Col motif, float spacing) {
    c.fill(Path().rect(0, 0, 1024, 1024), Paint::linear({0, 0}, shade(wall, 0.9f), {0, 1024}, shade(wall, 1.1f)));
    // Starting half a spacing up keeps y / spacing midway between whole numbers when it is cut to
    // a row number. Odd rows shift by half a spacing: with 90, the row at y 45 starts at x 0 and
    // the one at 135 starts at 45. Running past 1024 also draws the stars cut by the right edge.
    for (float y = spacing / 2; y < 1024; y += spacing)
        for (float x = (int(y / spacing) % 2) * spacing / 2; x < 1024 + spacing; x += spacing)
            c.fill(Path().poly(regularStar(x, y, spacing * 0.18f, spacing * 0.08f, 4)), motif);
}

void curtains(Canvas& c, Col colour) {
    for (float x0 : {0.0f, 1024.0f - 230}) {
        for (int i = 0; i < 5; ++i) {
            float x = x0 + i * 46.0f;
            // A fold spans x to x + 46 at the top and x - 4 to x + 42 at the bottom, so its
            // corners meet those of the next fold, 46 further on. The curved right edge makes the
            // cloth wave.
            std::vector<P> fold = concat(std::vector<P>{{x - 4, 0}, {x, 1024}, {x + 46, 1024}},
                                         bezier({x + 46, 1024}, {x + 40, 700}, {x + 52, 400}, {x + 42, 0}, 16));
            c.fill(Path().poly(fold), Paint::linear({x, 0}, shade(colour, i % 2 ? 0.8f : 1.05f), {x + 46, 0},
                                                    shade(colour, i % 2 ? 1.0f : 0.8f)));
        }
    }
    // Goes on after the folds to cover their top ends.
    c.rect(0, 980, 1024, 1024, shade(colour, 0.6f));
    for (int i = 0; i < 20; ++i) c.circle(26 + i * 51.0f, 980, 10, rgb(0xf2c14e));
}

void makeupBackground(Canvas& c) {
    wallpaper(c, rgb(0xf8bbd0), rgb(0xffffff, 0.45f), 90);
    curtains(c, rgb(0xad1457));
    // A dressing table along the bottom with bottles and a vase.
    c.fill(Path().rect(0, 0, 1024, 250), Paint::linear({0, 0}, rgb(0x6d3b1f), {0, 250}, rgb(0xa0623a)));
    // This edge straddles the top of the table at 250 and ends at 256, where the bottles stand.
    c.rect(0, 240, 1024, 256, rgb(0x4e2712));
    for (int i = 0; i < 6; ++i) {
        float x = 160 + i * 140.0f;
        Col col = variantColour(i * 2 + 1, 0.6f, 0.9f);
        outlined(c, Path().roundRect(x - 18, 256, x + 18, 330, 8), withAlpha(col, 0.85f), shade(col, 0.5f), 2);
        c.rect(x - 8, 330, x + 8, 350, rgb(0xf2c14e));
    }
}

void dressBackground(Canvas& c) {
    wallpaper(c, rgb(0xffe0b2), rgb(0xe65100, 0.25f), 110);
    // Wardrobe with hanging clothes on both sides.
    for (float x0 : {0.0f, 800.0f}) {
        outlined(c, Path().rect(x0, 120, x0 + 224, 980), rgb(0x8d5a2b), rgb(0x4e2712), 4);
        c.rect(x0 + 14, 900, x0 + 210, 910, rgb(0xd7ccc8));
        for (int i = 0; i < 4; ++i) {
            float x = x0 + 40 + i * 48.0f;
            // x0 / 100 adds 0 on the left and 8 on the right, so the sides take variants 1, 4, 7,
            // 10 and 9, 12, 15, 18.
            Col col = variantColour(int(x0 / 100) + i * 3 + 1, 0.7f, 0.85f);
            c.line({x, 905}, {x, 880}, 3, rgb(0x5d4037));
            // The hems are 68 wide but 48 apart, so each garment overlaps the one before by 20.
            // Together they run from x0 + 6 to x0 + 218, inside the wardrobe's 224.
            c.poly({{x - 20, 880}, {x + 20, 880}, {x + 34, 600}, {x - 34, 600}}, col);
        }
    }
    c.fill(Path().rect(0, 0, 1024, 140), Paint::linear({0, 0}, rgb(0xbf360c), {0, 140}, rgb(0xff7043)));
    for (int i = 0; i < 8; ++i) rangoli(c, 64 + i * 128.0f, 70, 46, {rgb(0xffffff, 0.4f), rgb(0xffeb3b, 0.5f)}, 8);
}

void groomBackground(Canvas& c) {
    c.fill(Path().rect(0, 0, 1024, 1024), Paint::linear({0, 0}, rgb(0x1a237e), {0, 1024}, rgb(0x64b5f6)));
    // Arched windows with a starry night behind.
    for (int i = 0; i < 4; ++i) {
        float x = 128 + i * 256.0f;
        Path window;
        // The sill runs left to right, and the arc goes on from the right side over the top at 840
        // to the left. An arc from 180 to 0 would make the outline cross itself.
        window.poly(concat(std::vector<P>{{x - 80, 300}, {x + 80, 300}}, arc(x, 700, 80, 140, 0, 180, 24)));
        outlined(c, window, rgb(0x0d1440), rgb(0xf2c14e), 8);
        // Seeds 3 to 6 start each window on its own sequence. The ranges below keep the stars
        // inside the frame: at y 760 the arch still reaches about 72 to each side, and a star at
        // most 65.
        Rng rng(uint32_t(i + 3));
        for (int k = 0; k < 10; ++k) c.poly(regularStar(x + rng.uniform(-60, 60), rng.uniform(330, 760), 5, 2, 4), rgb(0xfff9c4));
    }
    c.fill(Path().rect(0, 0, 1024, 300), Paint::linear({0, 0}, rgb(0x3e2723), {0, 300}, rgb(0x795548)));
    for (int i = 0; i < 16; ++i) c.rect(i * 64.0f, 0, i * 64.0f + 4, 300, rgb(0x4e342e));
}

// Scenes are painted from back to front, and 5 is the `default`. The number badge follows the
// switch, so it lies over whichever scene was drawn.
void photoBackground(Canvas& c, int n) {
    switch (n) {
        case 1: {  // garden with a flower arch
            backdrop(c, 1024, 1024, rgb(0x81d4fa), rgb(0xe1f5fe), rgb(0x9ccc65), rgb(0x558b2f), 330);
            // From 180 to 0 degrees the path climbs from the left foot at x 182 to y 890 and comes
            // down at x 842. Its feet stand at 330, the height also given to `backdrop`.
            std::vector<P> archPath = arc(512, 330, 330, 560, 180, 0, 60);
            flowerString(c, archPath, 22, 18, {rgb(0xe91e63), rgb(0xffffff), rgb(0xffc107)}, false);
            Rng rng(11);
            for (int i = 0; i < 30; ++i) flower(c, rng.uniform(10, 1010), rng.uniform(20, 300), rng.uniform(10, 18), 5, variantColour(i % 10 + 1), rgb(0xffeb3b));
            break;
        }
        case 2: {  // palace courtyard with pillars
            backdrop(c, 1024, 1024, rgb(0xffcc80), rgb(0xfff3e0), rgb(0xd7ccc8), rgb(0xa1887f), 280);
            for (int i = 0; i < 6; ++i) {
                float x = 90 + i * 169.0f;
                outlined(c, Path().rect(x - 26, 280, x + 26, 880), rgb(0xfff8e1), rgb(0xbcaaa4), 3);
            }
            for (int i = 0; i < 5; ++i) {
                float x = 174.5f + i * 169.0f;
                c.polyline(arc(x, 880, 58, 90, 180, 0, 20), 12, rgb(0xfff8e1));
            }
            c.rect(0, 880, 1024, 1024, rgb(0xfff8e1));
            for (int i = 0; i < 16; ++i) c.rect(i * 64.0f + 8, 940, i * 64.0f + 40, 990, rgb(0xffcc80));
            break;
        }
        case 3: {  // beach at sunset
            // The order makes the sunset: the sun reaches from 360 to 580, and the sea painted
            // after it hides the part below 440. Sky, sea and sand overlap by 20 and 10, so no gap
            // shows between them.
            c.fill(Path().rect(0, 420, 1024, 1024), Paint::linear({0, 420}, rgb(0xffab40), {0, 1024}, rgb(0x7e57c2)));
            glow(c, 512, 470, 260, rgb(0xffee58, 0.8f));
            c.circle(512, 470, 110, rgb(0xfff176));
            c.fill(Path().rect(0, 260, 1024, 440), Paint::linear({0, 260}, rgb(0x0277bd), {0, 440}, rgb(0x4fc3f7)));
            for (int i = 0; i < 8; ++i) c.polyline(arc(80 + i * 130.0f, 360, 50, 10, 200, 340, 12), 4, rgb(0xffffff, 0.6f));
            c.fill(Path().rect(0, 0, 1024, 270), Paint::linear({0, 0}, rgb(0xd7a86e), {0, 270}, rgb(0xffe0b2)));
            break;
        }
        case 4: {  // night with lanterns and fireworks
            c.fill(Path().rect(0, 0, 1024, 1024), Paint::linear({0, 0}, rgb(0x311b92), {0, 1024}, rgb(0x0d0630)));
            Rng rng(23);
            for (int i = 0; i < 60; ++i) c.circle(rng.uniform(0, 1024), rng.uniform(300, 1024), rng.uniform(1, 3), rgb(0xffffff, 0.8f));
            for (int k = 0; k < 4; ++k) {
                float x = 200 + k * 210.0f, y = 760 + (k % 2) * 80.0f;
                Col col = variantColour(k * 3 + 1);
                for (int i = 0; i < 16; ++i) {
                    // Sixteen rays of 22.5 degrees complete the circle, turned into radians for
                    // `std::cos`. Starting 20 from the centre leaves the middle open.
                    float a = i * 22.5f * kPi / 180;
                    c.line({x + std::cos(a) * 20, y + std::sin(a) * 20}, {x + std::cos(a) * 80, y + std::sin(a) * 80}, 4, col);
                }
            }
            for (int i = 0; i < 7; ++i) {
                float x = 80 + i * 145.0f;
                // The string ends at 640, just inside the lantern's top at 642, and comes first so
                // that the lantern covers its end.
                c.line({x, 1024}, {x, 640}, 2, rgb(0xbcaaa4));
                glow(c, x, 600, 70, rgb(0xffa000, 0.6f));
                outlined(c, Path().ellipse(x, 600, 30, 42), rgb(0xff7043), rgb(0xbf360c), 3);
            }
            c.fill(Path().rect(0, 0, 1024, 260), Paint::linear({0, 0}, rgb(0x1b0f3a), {0, 260}, rgb(0x4527a0)));
            break;
        }
        default: {  // studio drapes with balloons
            c.fill(Path().rect(0, 0, 1024, 1024), Paint::linear({0, 0}, rgb(0xfce4ec), {0, 1024}, rgb(0xf48fb1)));
            for (int i = 0; i < 11; ++i) {
                float x = i * 102.4f;
                c.fill(Path().poly(concat(std::vector<P>{{x, 1024}}, concat(droop({x, 1024}, {x + 102.4f, 1024}, 50, 16), std::vector<P>{{x + 102.4f, 1024}}))),
                       rgb(0xc2185b));
            }
            for (int i = 0; i < 8; ++i) {
                // The remainder spreads the balloons over heights 700, 770 and 840. Each string
                // starts 50 below the centre, just clear of the balloon's 48.
                float x = 80 + i * 124.0f, y = 700 + (i % 3) * 70.0f;
                Col col = variantColour(i + 1);
                c.line({x, y - 50}, {x + 10, y - 200}, 2, rgb(0x9e9e9e));
                outlined(c, Path().ellipse(x, y, 38, 48), col, shade(col, 0.5f), 3);
                c.ellipse(x - 12, y + 16, 8, 12, rgb(0xffffff, 0.5f));
            }
            c.fill(Path().rect(0, 0, 1024, 240), Paint::linear({0, 0}, rgb(0x880e4f), {0, 240}, rgb(0xd81b60)));
            break;
        }
    }
    Badges numbered;
    badge(c, 860, 200, 24, n, rgb(0x37474f));
}

}  // namespace

// Each `setGroup` comes before the pictures meant for it. The drawing lambdas hold the loop
// variables by value, so they do not depend on the loop still running.
void addStylingPictures() {
    setGroup("makeup");
    picture("makeup bg.png", 1024, 1024, makeupBackground);
    for (int t = 1; t <= 11; ++t) {
        picture(nameOf("MV_panel_tools_%d.png", t), 200, 150, [t](Canvas& c) {
            card(c, 200, 150, rgb(0xc2185b), 14);
            // The tab shows item 1 of its tool. The miniature stays above y 40, clear of the
            // caption, whose 32 high board around y 22 reaches from 6 to 38.
            makeupMiniature(c, t, 1, 40, 40, 160, 142);
            say(c, tr(kToolNames[t - 1]), 100, 22, 20, {156, 32});
        });
    }
    // The side panels show the items of tools 1, 3, 6 and 11 three a page
    // and the others four, 145 points apart (150 in the dress-up) between
    // arrows 630 apart: a card of four stays 104 tall, so the cards keep
    // clear of each other and of the arrows.
    for (int t = 1; t <= 11; ++t) {
        const bool fourAPage = !(t == 1 || t == 3 || t == 6 || t == 11);
        // At 145 apart, cards of 104 leave gaps of 41, and four of them span 3 * 145 + 104 = 539
        // of the 630.
        const int h = fourAPage ? 104 : 140;
        for (int i = 1; i <= 10; ++i)
            picture(nameOf("MV_panelItem_%d_%d.png", t, i), 130, h, [t, i, h](Canvas& c) {
                card(c, 130, float(h), variantColour(i));
                // The margin of 12 leaves a box of 106 by 80 on the short cards and 106 by 116 on
                // the tall ones.
                makeupMiniature(c, t, i, 12, 12, 118, float(h - 12));
                Badges numbered;
                badge(c, 22, float(h - 22), 13, i, shade(variantColour(i), 0.75f));
            });
    }

    setGroup("dressup");
    picture("DV_Bg.png", 1024, 1024, dressBackground);
    picture("DV_Panel_item_2.png", 200, 150, [](Canvas& c) {
        card(c, 200, 150, rgb(0xc2185b), 14);
        // The item cards below use this same 480 by 720 region of the dress, so a change to one
        // belongs in both.
        fitted(c, 166, 52, 646, 772, 40, 36, 160, 144, [&] { brideDress(c, 1); });
        say(c, tr(N_("Dress")), 100, 22, 20, {156, 32});
    });
    for (int i = 1; i <= 10; ++i)
        picture(nameOf("DV_panelItem_2_%d.png", i), 200, 260, [i](Canvas& c) {
            card(c, 200, 260, variantColour(i), 15);
            fitted(c, 166, 52, 646, 772, 25, 10, 175, 250, [&] { brideDress(c, i); });
        });

    setGroup("groom");
    picture("MD_Bg.png", 1024, 1024, groomBackground);

    setGroup("photo");
    for (int n = 1; n <= 5; ++n) picture(nameOf("PhotoShoot_Bkg%d.png", n), 1024, 1024, [n](Canvas& c) { photoBackground(c, n); });
}

}  // namespace gen
