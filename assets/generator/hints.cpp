// The pictures that guide a player who cannot read: the pointing hand of the
// idle hints, the tick on a used tool and the star on the level screen's
// picture of a completed activity, each on a soft shadow so it reads above
// any scene; and the focus ring's corner and edge, a glowing line that the
// game lays around whatever a keyboard or switch player has chosen.
#include <cmath>

#include "art.h"
#include "registry.h"

namespace gen {

namespace {

// A soft shadow of `shape`: the shape moved by (dx, dy), blurred by laying
// faint copies around it on two rings.
void softShadow(Canvas& c, const Path& shape, float dx, float dy, float blur, float strength) {
    const Col tint = withAlpha(rgb(0x3a1a00), strength);
    for (int ring = 1; ring <= 2; ++ring) {
        const float r = blur * ring / 2;
        for (int i = 0; i < 10; ++i) {
            const float a = rad(36.0f * i + 18.0f * ring);
            c.push();
            c.translate(dx + r * std::cos(a), dy + r * std::sin(a));
            c.fill(shape, tint);
            c.pop();
        }
    }
}

// The hand's outline: the index finger pointing straight up from the palm,
// the other three fingers curled over the palm's top, the thumb along its
// left side. The fingertip is at (46, 151) of the 128 x 160 picture.
Path handShape() {
    Path hand;
    hand.roundRect(33, 74, 59, 152, 13);         // index finger
    hand.roundRect(30, 26, 104, 100, 26);        // palm
    hand.circle(70, 94, 14);                     // curled fingers
    hand.circle(88, 90, 13);
    hand.circle(102, 80, 11);
    hand.ellipse(28, 66, 13, 24, -28);           // thumb
    return hand;
}

void pointingHand(Canvas& c) {
    const Col skin = rgb(0xffcf9e);
    const Col line = rgb(0x7a3b12);
    const Path hand = handShape();
    const Path cuff = Path().roundRect(36, 2, 100, 30, 8);
    Path all = hand;
    all.append(cuff);
    softShadow(c, all, 7, -7, 6, 0.045f);

    outlined(c, hand, Paint::linear({30, 30}, shade(skin, 0.9f), {60, 150}, shade(skin, 1.08f)), line, 5);
    // The folds between the curled fingers and the nail of the index finger.
    c.line({62, 84}, {66, 96}, 2.5f, withAlpha(line, 0.7f));
    c.line({80, 80}, {84, 92}, 2.5f, withAlpha(line, 0.7f));
    c.line({96, 72}, {99, 82}, 2.5f, withAlpha(line, 0.7f));
    c.roundRect(39, 128, 53, 146, 6, withAlpha(kWhite, 0.55f));
    // Light along the finger and the palm.
    c.ellipse(40, 110, 3, 22, withAlpha(kWhite, 0.35f));
    c.ellipse(52, 60, 10, 18, withAlpha(kWhite, 0.2f), -10);

    // A saffron sleeve with a gold band.
    outlined(c, cuff, Paint::linear({0, 2}, rgb(0xe8651a), {0, 30}, rgb(0xff9a3c)), rgb(0x8a2a00), 4);
    c.rect(38, 22, 98, 27, kGold);
    for (int i = 0; i < 5; ++i) c.circle(46 + i * 11.0f, 12, 2.5f, rgb(0xffe082));
}

// A green disc with a white tick: the mark of a tool already used.
void usedTick(Canvas& c) {
    const Path disc = Path().circle(22, 24, 18);
    softShadow(c, disc, 2, -2, 2.5f, 0.06f);
    outlined(c, disc, Paint::radial({16, 30}, 24, rgb(0x66bb6a), rgb(0x2e7d32)), kWhite, 4);
    c.polyline({{13, 25}, {20, 17}, {32, 32}}, 5, kWhite);
}

// A five-pointed golden star with a white rim: an activity played to its end.
void completedStar(Canvas& c) {
    const Path star = Path().poly(regularStar(56, 58, 48, 21, 5));
    softShadow(c, star, 4, -4, 4, 0.05f);
    // A thin dark edge around the white rim.
    c.fillOutlined(star, Paint::solid(kGoldDark), kGoldDark, 5.5f);
    outlined(c, star, Paint::radial({46, 70}, 60, rgb(0xfff59d), rgb(0xf9a825)), kWhite, 6);
    c.fill(Path().poly(regularStar(56, 58, 30, 13, 5)), withAlpha(rgb(0xfffde7), 0.45f));
}

// Across the focus ring's line, outside in: a faint saffron halo, a deeper
// saffron glow, a gold line with a white core. The line runs 12 pixels
// inside the pictures' outer edges.
struct GlowBand {
    float width;
    Col colour;
};
const GlowBand kRingGlow[] = {{24, withAlpha(rgb(0xff9a3c), 0.12f)}, {18, withAlpha(rgb(0xff9a3c), 0.2f)},
                              {13, withAlpha(rgb(0xe8651a), 0.35f)}, {8, kGold},
                              {3, withAlpha(kWhite, 0.9f)}};

// The top-left corner: a quarter circle of radius 12 about the picture's
// bottom-right corner, meeting the edges' line at (12, 0) and (24, 12).
void focusRingCorner(Canvas& c) {
    for (const GlowBand& band : kRingGlow) c.ring(24, 0, 12, band.width, band.colour);
}

// A piece of the top edge, stretched along it by the game.
void focusRingEdge(Canvas& c) {
    for (const GlowBand& band : kRingGlow) c.rect(0, 12 - band.width / 2, 4, 12 + band.width / 2, band.colour);
}

}  // namespace

void addHintPictures() {
    setGroup("hints");
    picture("HintHand.png", 128, 160, pointingHand);
    picture("HintTick.png", 44, 46, usedTick);
    picture("LevelStar.png", 112, 112, completedStar);
    picture("FocusRingCorner.png", 24, 24, focusRingCorner);
    picture("FocusRingEdge.png", 4, 24, focusRingEdge);
}

}  // namespace gen
