// Ganesh sthapana (three stages), the wedding ceremony and griha pravesh.
#include <cmath>

#include "art.h"
#include "figures.h"
#include "registry.h"
#include "words.h"

namespace gen {

namespace {

// Registers the pictures of the Ganesh, wedding and house-entry scenes and holds the code that
// draws them. Small helpers paint single items around a point or on a base line, larger ones paint
// whole scene pieces, and the function at the end of the file binds them to file names, sizes and
// places. Nothing is painted while registering: the drawing runs later, from closures that
// therefore copy the loop values and local closures they need. Heights grow upwards, and within a
// drawing later strokes cover earlier ones, so the order of the calls is the depth order. Random
// scatter comes from generators created with a seed inside the drawing, so no random state passes
// from one picture to another.
const Col kKanku = rgb(0xd50000);
const Col kRice = rgb(0xfff8e1);

// A panel icon: a card, the item drawn by `draw` inside the scene rectangle
// r (x0, y0, x1, y1), and its name.
template <typename F>
void icon(const std::string& file, const char* name, float x0, float y0, float x1, float y1, Col accent, F draw) {
    // The closure outlives this call, so it copies the numbers, the file's title pointer and
    // `draw`. Only the pointer of `name` is copied, which means the text must live as long as the
    // program, as string literals do. `draw` is called through a const copy, so it must be
    // callable as const.
    picture(file, 160, 150, [=](Canvas& c) {
        card(c, 160, 150, accent);
        // The first rectangle is in the item's own coordinates, the second is the free part of the
        // card, 128 by 104 points above the name. An item can thus be drawn anywhere, as long as
        // the first rectangle encloses it.
        fitted(c, x0, y0, x1, y1, 16, 36, 144, 140, [&] { draw(c); });
        say(c, tr(name), 80, 20, 17, {140, 30});
    });
}

// Paints back to front: wall, arch, bells, then the floor, which rises to y 240 and so covers the
// arch's feet at y 230. The sizes are fixed for a picture of 1024 by 1024.
void templeBackground(Canvas& c, Col wall, Col floor) {
    c.fill(Path().rect(0, 0, 1024, 1024), Paint::radial({512, 600}, 700, shade(wall, 1.25f), shade(wall, 0.75f)));
    // A temple arch behind the idol's place, bells and the floor.
    Path archway;
    // Each outline runs along the foot from left to right, then over the arc from 0 to 180 degrees
    // back to the left side, so it closes without crossing itself. The inner one lies 40 points
    // inside the outer at the sides (742 against 702) and at the top (940 against 900) and is cut
    // out, leaving a band.
    archway.poly(concat(std::vector<P>{{282, 230}, {742, 230}}, arc(512, 640, 230, 300, 0, 180, 40)))
        .poly(concat(std::vector<P>{{322, 230}, {702, 230}}, arc(512, 640, 190, 260, 0, 180, 40)), true);
    outlined(c, archway, Paint::linear({0, 230}, shade(kGold, 0.8f), {0, 940}, kGold), kGoldDark, 3);
    for (int i = 0; i < 8; ++i) {
        float x = 64 + i * 128.0f;
        c.line({x, 1024}, {x, 900}, 3, kGoldDark);
        // The dome's top is at y 906, above the rope's end at 900, so it must be drawn after the
        // rope to hide that end.
        c.fill(Path().poly(concat(arc(x, 880, 18, 26, 0, 180, 12), std::vector<P>{{x - 18, 880}})), kGold);
        c.circle(x, 874, 5, kGoldDark);
    }
    c.fill(Path().rect(0, 0, 1024, 240), Paint::linear({0, 0}, shade(floor, 0.8f), {0, 240}, floor));
    // The joints lean 40 points to the right over the floor's height, which gives the flat strip
    // some depth.
    for (int i = 0; i < 17; ++i) c.line({i * 64.0f, 0}, {i * 64.0f + 40, 240}, 2, shade(floor, 0.7f));
}

// --- puja items, drawn around their own centre ---------------------------------------------

// A cloth laid round the shoulders: a broad U open in the middle.
void stole(Canvas& c, float x, float y, float w, float h, Col col) {
    // The outer edge runs left to right and the inner one right to left, so joined they form one
    // closed band. The band is 30 wide at the ends and 0.3 h deep in the middle, since a quadratic
    // curve passes halfway between its control point and the chord: y - 0.3 h for the outer and y
    // for the inner. With h 100 it is 30 wide at both.
    std::vector<P> outer = quadBezier({x - w / 2, y + h / 2}, {x, y - h * 1.1f}, {x + w / 2, y + h / 2}, 30);
    std::vector<P> inner = quadBezier({x + w / 2 - 30, y + h / 2}, {x, y - h * 0.5f}, {x - w / 2 + 30, y + h / 2}, 30);
    outlined(c, Path().poly(concat(outer, inner)), Paint::linear({x, y - h / 2}, shade(col, 0.8f), {x, y + h / 2}, shade(col, 1.1f)),
             shade(col, 0.5f), 2);
    // The control point at 0.95 h puts the gold line at y - 0.225 h in the middle, between the two
    // edges and nearer the outer one.
    c.polyline(quadBezier({x - w / 2 + 6, y + h / 2}, {x, y - h * 0.95f}, {x + w / 2 - 6, y + h / 2}, 30), 4, kGold);
}

// Strings flowers on a U inside a box of w by h centred on (x, y), then hangs a pendant down to
// the box's lower edge. The string's ends are set in by 10, because the flowers spread to both
// sides of it and need that room in the picture.
void garland(Canvas& c, float x, float y, float w, float h, Col col) {
    std::vector<P> u = quadBezier({x - w / 2 + 10, y + h / 2 - 10}, {x, y - h * 0.95f}, {x + w / 2 - 10, y + h / 2 - 10}, 30);
    flowerString(c, u, 14, 11, {col, rgb(0xffd000), rgb(0xffffff)});
    c.line({x, y - h / 2 + 20}, {x, y - h / 2}, 3, rgb(0x2f7a2a));
    marigold(c, x, y - h / 2 + 4, 10, col);
}

// The given point is neither the base nor the middle of the foot: the stand's lowest point is y -
// 52 and the embers end at y + 51. A caller that wants the stand on a floor has to add the
// difference.
void incense(Canvas& c, float x, float y) {
    // Stand at (x, y - 40); five sticks fanning up to y + 48.
    outlined(c, Path().ellipse(x, y - 42, 34, 10), rgb(0x8d6e63), rgb(0x4e342e), 2);
    c.fill(Path().poly({{x - 26, y - 40}, {x + 26, y - 40}, {x + 14, y - 10}, {x - 14, y - 10}}), rgb(0xa1887f));
    // Uneven offsets from x, so the sticks do not look like a regular fan. Their feet are 3 points
    // apart, from x - 6 to x + 6, inside the holder's 28-point top.
    const float tips[5] = {-12, -7, 2, 14, 24};
    for (int i = 0; i < 5; ++i) {
        P base{x + (i - 2) * 3.0f, y - 10}, tip{x + tips[i], y + 48};
        c.line(base, tip, 3, rgb(0x5d4037));
        c.circle(tip.x, tip.y, 3, rgb(0xff5722));
    }
}

// Draws a bell whose parts scale with h around (x, y). The rim lies 0.32 h below y and the clapper
// reaches 0.43 h below it, so with h 80 a bell centred 26 above a floor has its rim on that floor.
void bell(Canvas& c, float x, float y, float h) {
    c.line({x, y + h * 0.5f}, {x, y + h * 0.3f}, 4, kGoldDark);
    c.circle(x, y + h * 0.52f, 6, kGold);
    Path b;
    // The arc ends at its left side, then the outline flares from 0.32 h to 0.42 h at the rim and
    // closes back to the arc's right start.
    b.poly(concat(arc(x, y - h * 0.1f, h * 0.32f, h * 0.42f, 0, 180, 20), std::vector<P>{{x - h * 0.42f, y - h * 0.32f}, {x + h * 0.42f, y - h * 0.32f}}));
    outlined(c, b, Paint::linear({x - h * 0.4f, 0}, kGoldDark, {x + h * 0.2f, 0}, kGold), shade(kGoldDark, 0.6f), 2);
    c.circle(x, y - h * 0.36f, h * 0.07f, kGoldDark);
}

// Draws a plate with `count` drop-shaped sweets in a row over it, spread over 0.6 w and centred on
// x.
void plateOf(Canvas& c, float x, float y, float w, Col item, int count) {
    outlined(c, Path().ellipse(x, y - 8, w / 2, w * 0.14f), Paint::linear({x, y - 20}, kGoldDark, {x, y}, kGold), shade(kGoldDark, 0.6f), 2);
    for (int i = 0; i < count; ++i) {
        // With w 100 and 4 items the offsets are -30, -10, 10 and 30. The items are 28 wide, so
        // neighbours overlap and the right one lies in front. The `max` avoids a division by zero
        // for a single item, which then sits at x.
        float px = x + (i - (count - 1) / 2.0f) * w * 0.6f / std::max(1, count - 1);
        // Every second item is raised by 8, which makes the row look heaped.
        float py = y + (i % 2) * 8.0f;
        outlined(c, Path().poly(concat(arc(px, py, 14, 14, 180, 360, 12), std::vector<P>{{px, py + 20}})), item, shade(item, 0.6f), 1.5f);
    }
}

// Draws a bowl filled with `content` and, for a pale filling, loose grains on top of it.
void smallBowl(Canvas& c, float x, float y, float w, Col content) {
    bowl(c, x, y + w * 0.1f, w, w * 0.45f, rgb(0xb0bec5), content);
    // The colour alone decides about the grains: kRice has red 1.0 and green 0.97 and gets them,
    // kKanku has no green and stays smooth. A new filling with both above 0.9 would be drawn as
    // grain too.
    if (content.r > 0.9f && content.g > 0.9f) {
        // Seeding with x gives the same grains whenever the bowl is drawn at the same place, as
        // the use picture and the panel icon of one item do. x must not be negative, since
        // converting a negative float to an unsigned integer is undefined.
        Rng rng{uint32_t(x)};
        for (int i = 0; i < 10; ++i) c.ellipse(x + rng.uniform(-w * 0.35f, w * 0.35f), y + w * 0.12f + rng.uniform(-4, 6), 3, 1.6f, rgb(0xe8dcc0), rng.uniform(0, 180));
    }
}

void lota(Canvas& c, float x, float y, float h) {
    Col copper = rgb(0xc77b30);
    outlined(c, Path().ellipse(x, y - h * 0.1f, h * 0.42f, h * 0.36f), Paint::radial({x - h * 0.1f, y}, h * 0.5f, shade(copper, 1.3f), copper), shade(copper, 0.5f), 2);
    outlined(c, Path().rect(x - h * 0.16f, y + h * 0.2f, x + h * 0.16f, y + h * 0.38f), copper, shade(copper, 0.5f), 2);
    outlined(c, Path().ellipse(x, y + h * 0.4f, h * 0.26f, h * 0.07f), shade(copper, 1.2f), shade(copper, 0.5f), 2);
    // The water is a smaller oval on the rim's centre, so a ring of the rim stays visible around
    // it.
    c.ellipse(x, y + h * 0.4f, h * 0.2f, h * 0.045f, rgb(0x4fc3f7));
}

// Draws a towel centred on (x, y) with stripes and a fringe. The fringe hangs 10 below h, so the
// drawing is not symmetric: with h 80 it reaches y - 50, just the lower edge of a picture 100
// high.
void towel(Canvas& c, float x, float y, float w, float h) {
    outlined(c, Path().roundRect(x - w / 2, y - h / 2, x + w / 2, y + h / 2, 12), rgb(0xfff59d), rgb(0xf9a825), 3);
    // The stripes are at fixed distances from the lower edge, the last ending 70 above it, so h
    // has to be more than 70 for them to stay on the cloth. They do not scale with h.
    for (int i = 0; i < 4; ++i) c.rect(x - w / 2 + 4, y - h / 2 + 10 + i * 18.0f, x + w / 2 - 4, y - h / 2 + 16 + i * 18.0f, rgb(0xef5350, 0.7f));
    for (int i = 0; i < 8; ++i) c.line({x - w / 2 + 8 + i * (w - 16) / 7, y - h / 2}, {x - w / 2 + 8 + i * (w - 16) / 7, y - h / 2 - 10}, 3, rgb(0xf9a825));
}

// Draws a burner that opens upwards: the body, its dark mouth at y + 12, the ember in it and the
// glow last, so that the light falls over the rim too.
void dhoop(Canvas& c, float x, float y) {
    outlined(c, Path().poly({{x - 34, y + 12}, {x + 34, y + 12}, {x + 18, y - 20}, {x - 18, y - 20}}), rgb(0x8d6e63), rgb(0x4e342e), 2);
    c.ellipse(x, y + 12, 34, 8, rgb(0x5d4037));
    c.ellipse(x, y + 16, 14, 6, rgb(0xff7043));
    glow(c, x, y + 18, 20, rgb(0xff9800, 0.5f));
}

// --- Ganesh sthapana pieces -----------------------------------------------------------------

void kundu(Canvas& c, bool front) {
    // The pot is split into two layers in the scene's coordinates. The back has the body, the dark
    // mouth and the far half of the rim; the front repeats the body but leaves the mouth open
    // above the near rim, so things shown between the two look as if they were inside the pot.
    // Both halves must keep the same centre and radii, or the rims no longer meet.
    Col clay = rgb(0xb5542a);
    if (!front) {
        outlined(c, Path().ellipse(388, 410, 150, 112), Paint::radial({350, 440}, 170, shade(clay, 1.2f), shade(clay, 0.8f)), shade(clay, 0.45f), 3);
        c.fill(Path().ellipse(388, 520, 112, 28), Paint::linear({388, 492}, rgb(0x3e1a0a), {388, 548}, rgb(0x6d2e12)));
        // Angles 0 to 180 are the upper half of the oval, which is the rim's far side; the front
        // layer draws 180 to 360, the near side.
        c.polyline(arc(388, 520, 112, 28, 0, 180, 24), 10, shade(clay, 1.15f));
        return;
    }
    Path body;
    // Follows the near rim from left to right through y 492, then the body clockwise from 48
    // degrees round the bottom to -228, which is 132 degrees. Both body ends lie at y 493, just
    // below the rim's ends at 520, and the closing edge returns to the left end.
    body.poly(concat(arc(388, 520, 112, 28, 180, 360, 24), concat(std::vector<P>{{500, 520}}, arc(388, 410, 150, 112, 48, -228, 48))));
    outlined(c, body, Paint::radial({350, 440}, 170, shade(clay, 1.25f), shade(clay, 0.85f)), shade(clay, 0.45f), 3);
    c.polyline(arc(388, 520, 112, 28, 180, 360, 24), 10, shade(clay, 1.2f));
    c.polyline(arc(388, 410, 148, 60, 200, 340, 30), 6, rgb(0xfff3e0));
    for (int i = 0; i < 9; ++i) {
        // The dots run from 205 to 333 degrees, along the lower half of a flattened oval, so the
        // row curves with the pot's belly.
        float a = 205 + i * 16.0f;
        c.circle(388 + 140 * std::cos(rad(a)), 380 + 60 * std::sin(rad(a)), 5, rgb(0xfff3e0));
    }
}

// Draws a heap as a high upper half-oval on a flat lower one, so its top is at y + 0.55 h and its
// bottom at y - 0.4 h. For y 40 and h 60 that is 73 and 16. The place seeds the crumbs, so x + y
// must not be negative.
void soil(Canvas& c, float x, float y, float w, float h) {
    Path heap;
    heap.poly(concat(arc(x, y - h * 0.2f, w / 2, h * 0.75f, 0, 180, 24), arc(x, y - h * 0.2f, w / 2, h * 0.2f, 180, 360, 16)));
    outlined(c, heap, Paint::radial({x, y + h * 0.2f}, w * 0.6f, rgb(0xb08968), rgb(0x7a5238)), rgb(0x3e2723), 2);
    Rng rng(uint32_t(x + y));
    for (int i = 0; i < 20; ++i) c.circle(x + rng.uniform(-w * 0.35f, w * 0.35f), y + rng.uniform(-h * 0.3f, h * 0.35f), 2.5f, rgb(0x3e2723));
}

// Scatters 40 grains over w and 18 points up and down. The seed depends on x alone, so the picture
// and its icon, which pass the same values, show the same scatter.
void seeds(Canvas& c, float x, float y, float w) {
    Rng rng(uint32_t(x * 7));
    for (int i = 0; i < 40; ++i) c.ellipse(x + rng.uniform(-w / 2, w / 2), y + rng.uniform(-18, 18), 4, 2.2f, rgb(0xd4a017), rng.uniform(0, 180));
}

// Lays six coins 16 points apart; each is 28 wide, so they overlap, and alternate ones lie 10
// higher. The two brown balls come last and lie on top.
void coins(Canvas& c, float x, float y) {
    for (int i = 0; i < 6; ++i) {
        float px = x - 40 + i * 16.0f, py = y + (i % 2) * 10.0f - 6;
        outlined(c, Path().ellipse(px, py, 14, 9), kGold, kGoldDark, 1.5f);
    }
    c.circle(x + 30, y + 10, 10, rgb(0x8d5a2b));
    c.circle(x - 34, y + 12, 9, rgb(0x8d5a2b));
}

// Draws twelve stems and then the earth, which has to come last because it hides the stems' feet
// at y - 20.
void sprouts(Canvas& c, float x, float y) {
    for (int i = 0; i < 12; ++i) {
        float bx = x - 44 + i * 8.0f;
        // The bend cycles through -10, 0 and 10 and the tip alternates between -8 and 8, so the
        // stems look irregular without random numbers and the pattern repeats after six.
        c.polyline(quadBezier({bx, y - 20}, {bx + (i % 3 - 1) * 10.0f, y + 10}, {bx + (i % 2 ? 8.0f : -8.0f), y + 36}, 8), 3, rgb(0x66bb6a));
    }
    c.fill(Path().ellipse(x, y - 22, 52, 10), rgb(0x6d4c41));
}

// --- wedding pieces ----------------------------------------------------------------------------

void couplePicture(Canvas& c, float x0, float y0, float x1, float y1, bool fire) {
    // The figures are placed in a space of 1000 by 1100, which is then fitted into the caller's
    // rectangle, so the same arrangement serves popups of different sizes.
    fitted(c, 0, 0, 1000, 1100, x0, y0, x1, y1, [&] {
        // The fire is painted before the couple, so the figures stand in front of it wherever they
        // overlap.
        if (fire) {
            c.ellipse(500, 150, 220, 40, rgb(0x8d6e63));
            flameShape(c, 500, 160, 260, 0.05f, 1);
        }
        c.push();
        // With the fire the figures are 520 points apart instead of 360, which leaves room for the
        // flame. The heights differ because the figures' soles do: the groom's lie at 100 and the
        // bride's at 56 in their own coordinates, so 60 + 100 and 104 + 56 both give 160, where
        // the flame starts.
        c.translate(fire ? 40 : 60, 60);
        groomFull(c, GroomLook{1, 1, 1, true});
        c.pop();
        c.push();
        c.translate(fire ? 560 : 420, 104);
        BrideLook look;
        look.happy = true;
        look.tikka = 1;
        look.necklace = 1;
        brideFull(c, look);
        c.pop();
    });
}

// Draws a character of the wedding's couple at the one scale of the griha
// pravesh pictures: its axis (figure coordinates) at the picture's `x`, its
// soles, `feet`, 8 points above the picture's lower edge.
template <typename F>
void atCoupleScale(Canvas& c, float x, float axis, float feet, F draw) {
    const float scale = 0.62f;
    c.push();
    // The translation comes before the scaling, so it is in picture points and the axis and feet
    // have to be multiplied by the scale. For x 140, axis 356 and feet 100 it is (-80.72, -54),
    // and the figure's point (356, 100) lands on (140, 8).
    c.translate(x - scale * axis, 8 - scale * feet);
    c.scale(scale);
    draw();
    c.pop();
}

// The knot that ties the groom's saffron stole to the bride's red veil,
// hanging between them at the height of their hips. It lies behind the
// couple (who stand with their sides at about x 337 and 444 in portrait),
// so each cloth comes out from behind one of them.
void gathbandhan(Canvas& c) {
    // These are the wedding scene's coordinates, which hold only because this is registered as a
    // layer. The cloths, the tails and the knot all hang from this point, except the cloths' far
    // ends, which are fixed behind the couple.
    const P knot{390, 600};
    // Each cloth is three strokes on one path: a darker one 4 points wider that leaves an edge of
    // 2 on both sides, the colour, and a thin gold line. Another order would hide the narrower
    // strokes.
    auto cloth = [&](P from, P bend, Col col, float width) {
        const std::vector<P> path = quadBezier(from, bend, knot, 20);
        c.polyline(path, width + 4, shade(col, 0.6f));
        c.polyline(path, width, col);
        c.polyline(path, 3, withAlpha(kGold, 0.9f));
    };
    const Col saffron = rgb(0xff8f00), red = rgb(0xd81b3a);
    cloth({300, 700}, {360, 684}, saffron, 18);
    cloth({480, 676}, {420, 668}, red, 18);
    // Two short tails below the knot, flaring, with golden fringes.
    for (float side : {-1.0f, 1.0f}) {
        const Col col = side < 0 ? saffron : red;
        const P end{knot.x + side * 16, knot.y - 52};
        Path tail;
        // The tail widens from 12 points at the knot to 22 at its end. The ends lie 32 apart, so
        // the two tails do not touch there.
        tail.poly({{knot.x - 6 + side * 2, knot.y - 4}, {knot.x + 6 + side * 2, knot.y - 4}, {end.x + 11, end.y}, {end.x - 11, end.y}});
        outlined(c, tail, Paint::linear({0, end.y}, shade(col, 0.8f), {0, knot.y}, col), shade(col, 0.6f), 2);
        c.line({end.x - 11, end.y + 5}, {end.x + 11, end.y + 5}, 4, kGold);
        for (int i = 0; i < 5; ++i) c.line({end.x - 9 + i * 4.5f, end.y}, {end.x - 9 + i * 4.5f, end.y - 8}, 1.6f, kGoldDark);
    }
    // Drawn after the cloths and the tails because it covers the place where all four meet.
    outlined(c, Path().ellipse(knot.x, knot.y, 15, 12), Paint::radial({knot.x - 4, knot.y + 4}, 16, shade(saffron, 1.2f), red),
             shade(red, 0.5f), 2);
    c.polyline(arc(knot.x, knot.y, 9, 7, 200, 340, 10), 2.5f, withAlpha(kGold, 0.9f));
}

// Draws a framed popup: border, lit panel, the couple, a row of marigolds along the top and the
// title in the lower margin that the couple's rectangle leaves free.
void popup(Canvas& c, const char* title, bool fire) {
    // These repeat the size with which both popups are registered, so a change has to be made in
    // both places.
    const float w = 628, h = 560;
    c.roundRect(0, 0, w, h, 40, rgb(0x8e1b3a));
    c.fill(Path().roundRect(14, 14, w - 14, h - 14, 30), Paint::radial({w / 2, h / 2}, 420, rgb(0xfff8e1), rgb(0xffcc80)));
    couplePicture(c, 60, 70, w - 60, h - 80, fire);
    for (int i = 0; i < 14; ++i) marigold(c, 40 + i * 42.0f, h - 26, 13, i % 2 ? rgb(0xff9800) : rgb(0xffd000));
    say(c, tr(title), w / 2, 44, 38, {560, 56}, rgb(0xfff3c4), rgb(0x5a0a1a));
}

}  // namespace

// --- shared set pieces -----------------------------------------------------------------------

void ganeshIdol(Canvas& c, float x, float y, float h) {
    // (x, y) is the idol's centre and h its whole height. Positions up the figure are fractions of
    // h through `Y`, while widths and radii are multiples of `u`, so the idol keeps its
    // proportions at any size: h 560 gives u 1 and h 400 gives about 0.71. The crown's tip is at
    // `Y(1)`, the upper edge.
    float b = y - h / 2;  // bottom
    auto Y = [&](float f) { return b + f * h; };
    float u = h / 560;  // unit: the stage-two idol is 560 tall
    Col body = rgb(0xff8a65), bodyDark = rgb(0xe64a19), gold = kGold;
    // Lotus pedestal.
    for (int i = 0; i < 9; ++i) {
        float a = 180 + i * 22.5f;
        // The angles run from 180 to 360, so the petals form the front half of a ring. Each is
        // turned by its angle plus 90, across the spoke, and the oval drawn next covers their
        // inner parts.
        c.ellipse(x + 150 * u * std::cos(rad(a)), Y(0.07f) + 20 * u * std::sin(rad(a)), 34 * u, 22 * u, i % 2 ? rgb(0xf48fb1) : rgb(0xec407a), a + 90);
    }
    outlined(c, Path().ellipse(x, Y(0.1f), 160 * u, 26 * u), rgb(0xf8bbd0), rgb(0xad1457), 2);
    // Legs in a yellow dhoti, round belly, arms.
    outlined(c, Path().ellipse(x, Y(0.2f), 150 * u, 50 * u), rgb(0xffd54f), rgb(0xb28704), 3);
    for (float side : {-1.0f, 1.0f}) {
        outlined(c, Path().ellipse(x + side * 118 * u, Y(0.52f), 24 * u, 60 * u, side * 25), body, bodyDark, 3);  // lower arms
        outlined(c, Path().ellipse(x + side * 128 * u, Y(0.66f), 22 * u, 50 * u, -side * 30), body, bodyDark, 3);  // upper arms
        outlined(c, Path().circle(x + side * 150 * u, Y(0.73f), 18 * u), body, bodyDark, 2);
    }
    // The belly follows the legs and arms, so it covers their inner ends and the limbs seem to
    // come from behind it.
    outlined(c, Path().ellipse(x, Y(0.4f), 118 * u, 120 * u), Paint::radial({x - 30 * u, Y(0.45f)}, 150 * u, shade(body, 1.2f), body), bodyDark, 3);
    c.circle(x, Y(0.36f), 8 * u, bodyDark);
    // Hands: blessing on the right, a modak on the left, an axe and a lotus above.
    outlined(c, Path().circle(x + 138 * u, Y(0.42f), 20 * u), body, bodyDark, 2);
    outlined(c, Path().circle(x - 138 * u, Y(0.42f), 20 * u), body, bodyDark, 2);
    outlined(c, Path().poly(concat(arc(x - 138 * u, Y(0.42f) + 12 * u, 16 * u, 16 * u, 180, 360, 10), std::vector<P>{{x - 138 * u, Y(0.42f) + 38 * u}})),
             rgb(0xfff3e0), rgb(0xbcaaa4), 2);
    c.line({x + 150 * u, Y(0.73f)}, {x + 170 * u, Y(0.84f)}, 5 * u, rgb(0x6d4c41));
    c.poly({{x + 160 * u, Y(0.84f)}, {x + 196 * u, Y(0.86f)}, {x + 180 * u, Y(0.8f)}}, rgb(0xb0bec5));
    flower(c, x - 152 * u, Y(0.79f), 24 * u, 8, rgb(0xf48fb1), rgb(0xffeb3b));
    // Head: ears, face, trunk curling to the left, tusk.
    for (float side : {-1.0f, 1.0f}) {
        outlined(c, Path().ellipse(x + side * 96 * u, Y(0.72f), 70 * u, 84 * u, side * 10), rgb(0xffab91), bodyDark, 3);
        c.ellipse(x + side * 100 * u, Y(0.72f), 46 * u, 60 * u, rgb(0xf48fb1), side * 10);
    }
    outlined(c, Path().ellipse(x, Y(0.74f), 78 * u, 84 * u), Paint::radial({x - 20 * u, Y(0.78f)}, 90 * u, shade(body, 1.25f), body), bodyDark, 3);
    std::vector<P> trunk = bezier({x, Y(0.7f)}, {x + 10 * u, Y(0.58f)}, {x - 30 * u, Y(0.5f)}, {x - 60 * u, Y(0.56f)}, 20);
    // The dark stroke is 6 u wider than the body colour drawn over it, which leaves an outline of
    // 3 u on each side. The trunk comes after the face, so it lies over it.
    c.polyline(trunk, 34 * u, bodyDark);
    c.polyline(trunk, 28 * u, body);
    c.poly({{x + 24 * u, Y(0.69f)}, {x + 44 * u, Y(0.62f)}, {x + 30 * u, Y(0.68f)}}, rgb(0xfff8e1));
    for (float side : {-1.0f, 1.0f}) {
        c.ellipse(x + side * 30 * u, Y(0.77f), 9 * u, 7 * u, kWhite);
        c.circle(x + side * 30 * u, Y(0.77f), 4 * u, rgb(0x2a1a10));
    }
    // Crown.
    Path crown;
    crown.poly({{x - 66 * u, Y(0.85f)}, {x + 66 * u, Y(0.85f)}, {x + 52 * u, Y(0.95f)}, {x + 20 * u, Y(0.93f)}, {x, Y(1.0f)},
                {x - 20 * u, Y(0.93f)}, {x - 52 * u, Y(0.95f)}});
    outlined(c, crown, Paint::linear({x, Y(0.85f)}, shade(gold, 0.8f), {x, Y(1.0f)}, gold), kGoldDark, 2);
    for (int i = -2; i <= 2; ++i) c.circle(x + i * 24 * u, Y(0.875f), 6 * u, rgb(0xd50000));
}

// Draws the far part of the fire pit: a brick slope that narrows from 200 points at y 380 to 140
// at y 420, which reads as perspective, then the dark inside and the logs. Its near edge has no
// border, because the front layer's rim crosses it.
void havanBack(Canvas& c) {
    Col brick = rgb(0xa1887f);
    c.fill(Path().poly({{279, 380}, {479, 380}, {449, 420}, {309, 420}}), Paint::linear({0, 380}, rgb(0x4e342e), {0, 420}, brick));
    c.fill(Path().poly({{290, 384}, {468, 384}, {444, 414}, {314, 414}}), rgb(0x3e2723));
    for (int i = 0; i < 6; ++i) c.line({312.0f + i * 26, 392}, {330.0f + i * 26, 404}, 8, rgb(0x6d4c41));
}

// Draws the near wall in the same scene coordinates as the back. It reaches up to y 392, above the
// feet of the flames at 372 and 376, so it hides them when it is shown in front of the fire.
void havanFront(Canvas& c) {
    Col brick = rgb(0xbf5b30);
    outlined(c, Path().poly({{269, 270}, {489, 270}, {489, 384}, {269, 384}}), Paint::linear({0, 270}, shade(brick, 0.8f), {0, 384}, shade(brick, 1.1f)), shade(brick, 0.45f), 3);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 6; ++i) {
            // Odd rows are shifted by 18, half the spacing of 36, as in a brick bond.
            float x = 272 + i * 36.0f + (row % 2) * 18, y = 276 + row * 36.0f;
            // The last brick of the shifted row starts at 470 and would end at 502, past the
            // wall's edge at 489, so it is cut at 486.
            c.rect(x, y, std::min(x + 32, 486.0f), y + 30, shade(brick, row % 2 ? 1.0f : 1.08f));
        }
    c.rect(264, 376, 494, 392, kGold);
    swastika(c, 379, 326, 40, rgb(0xfff3e0), 6);
}

// Draws one frame of the fire, the frames being numbered from 1 to 4. The phase moves on by about
// a quarter turn per frame, so the middle flame's size goes through 98, 90, 82 and 90 and the
// fourth frame leads back to the first.
void havanFlame(Canvas& c, int frame) {
    float phase = frame * 1.57f;
    flameShape(c, 379, 372, 90 + 8 * std::sin(phase), 0.08f * std::sin(phase * 1.3f), phase);
    // The side flames get a phase shifted by 1 and 2, so the three do not swell together, and they
    // lean in opposite directions.
    flameShape(c, 345, 376, 56 + 6 * std::cos(phase), -0.1f, phase + 1);
    flameShape(c, 413, 376, 60 + 6 * std::sin(phase + 2), 0.1f, phase + 2);
    // The frame number is the seed, so the sparks jump from frame to frame but are the same for a
    // given frame.
    Rng rng(uint32_t(frame * 31));
    for (int i = 0; i < 6; ++i) c.circle(379 + rng.uniform(-50, 50), rng.uniform(400, 430), 2.5f, rgb(0xffe082));
}

// w and h size the sky and the ground, and the house itself is at fixed coordinates for 1024 by
// 1024, so other values would not scale it.
void houseFront(Canvas& c, float w, float h) {
    // Sky, a house with a decorated door in the middle, a rangoli at the threshold.
    c.fill(Path().rect(0, 0, w, h), Paint::linear({0, 0}, rgb(0xfff3e0), {0, h}, rgb(0x81d4fa)));
    outlined(c, Path().rect(112, 200, 912, 800), Paint::linear({0, 200}, rgb(0xffcc80), {0, 800}, rgb(0xffe0b2)), rgb(0x8d5a2b), 4);
    outlined(c, Path().poly({{80, 790}, {944, 790}, {512, 1010}}), rgb(0xc62828), rgb(0x6a1010), 4);
    Path door;
    // The frame goes along the threshold and over a half circle of radius 110 around (512, 520),
    // so the door's top is at y 630, where the gradient ends as well.
    door.poly(concat(std::vector<P>{{402, 200}, {622, 200}}, arc(512, 520, 110, 110, 0, 180, 24)));
    outlined(c, door, Paint::linear({0, 200}, rgb(0x6d4c41), {0, 630}, rgb(0x8d6e63)), rgb(0x3e2723), 4);
    c.line({512, 200}, {512, 620}, 4, rgb(0x3e2723));
    for (float x : {190.0f, 834.0f}) {
        outlined(c, Path().rect(x - 70, 460, x + 70, 640), rgb(0x90caf9), rgb(0x8d5a2b), 6);
        c.line({x, 460}, {x, 640}, 5, rgb(0x8d5a2b));
    }
    // Toran over the door.
    for (int i = 0; i < 12; ++i) leaf(c, {392 + i * 21.0f, 660}, {392 + i * 21.0f, 610}, 20, i % 2 ? rgb(0x43a047) : rgb(0x2e7d32));
    // The garland comes after the leaves and covers their upper ends.
    flowerString(c, droop({380, 664}, {644, 664}, 18, 20), 16, 10, {rgb(0xff9800), rgb(0xffd000)});
    swastika(c, 512, 730, 50, rgb(0xd50000), 7);
    // The ground ends at y 200, the foot of the wall and the door, so the rangoli and the lamps
    // drawn after it appear to lie and stand before the house.
    c.fill(Path().rect(0, 0, w, 200), Paint::linear({0, 0}, rgb(0x8d6e63), {0, 200}, rgb(0xbcaaa4)));
    rangoli(c, 512, 110, 90, {rgb(0xe91e63), rgb(0xffffff), rgb(0xffeb3b), rgb(0x7b1fa2), rgb(0x43a047)}, 10);
    for (float x : {300.0f, 724.0f}) diya(c, x, 200, 60);
}

// Registers the pictures group by group; `setGroup` has to come before the pictures that belong to
// it. Most drawings are closures without captures; those made in loops take their numbers by
// value, since the loop variables are gone when they run.
void addRitualPictures() {
    setGroup("ganesh1");
    picture("G_bg.png", 1024, 1024, [](Canvas& c) { templeBackground(c, rgb(0xff7043), rgb(0xbcaaa4)); });
    // The layer's centre and the idol's centre are the same point. If one is moved alone, the idol
    // shifts inside its picture and may be cut off.
    layer("G_character.png", 340, 430, 375, 538, [](Canvas& c) { ganeshIdol(c, 375, 538, 400); });
    struct PlacedItem {
        const char* name;
        float x, y;  // the target's place: the picture's centre
        int w, h;    // the picture, large enough for the drawing around the place
        float x0, y0, x1, y1;  // what the drawing covers (for the panel icon)
    };
    // Stage one: the cloth over the idol's seat, then the lamp, incense,
    // kalash, sweets, coconut and bell in a row on the floor in front of it,
    // each clear of the next (the floor's front edge, above the panel, is at
    // y 250). The places stay the scene's; each drawing stands where its
    // item belongs, its picture grown around the place to hold it.
    constexpr float kFloor = 262;
    struct Item {
        const char* name;
        float x, y;  // the target's place
        int w, h;
    };
    // The picture is centred on the target's place, not on the drawing, so half its size must
    // reach the drawing's farthest edge. For the lamp, 269 - 196 is 73 and the half width 85; 357
    // - 258 is 99 and the half height 105. Check this again when a place, kFloor or a drawing
    // changes.
    const PlacedItem stage1[7] = {{N_("Cloth"), 383, 418, 290, 252, 240, 294, 526, 372},
                            {N_("Diya"), 269, 357, 170, 210, 196, kFloor - 4, 262, 324},
                            {N_("Incense"), 306, 299, 100, 110, 272, kFloor - 10, 334, 352},
                            {N_("Kalash"), 578, 305, 196, 172, 594, kFloor - 4, 670, 390},
                            {N_("Modak"), 486, 282, 140, 80, 420, kFloor - 6, 522, 316},
                            {N_("Coconut"), 379, 333, 130, 156, 329, kFloor - 4, 431, 318},
                            {N_("Bell"), 531, 338, 124, 164, 516, kFloor - 4, 584, 338}};
    // Draws item n, counted from 1 as in the file names, at its scene position; the array uses n -
    // 1. Any number without a case falls to the bell, so an added item needs its own case. The
    // closure reads kFloor without capturing it, which works because kFloor is a compile-time
    // constant.
    auto drawStage1 = [](Canvas& c, int n) {
        switch (n) {
            case 1: {
                // A red cover over the seat: its top edge under the lotus, hanging to a scalloped hem.
                Col red = rgb(0xd50000);
                std::vector<P> hem;
                // Runs from right to left, x 520 down to 244, because the upper edge before it
                // runs left to right. The heights alternate between 294 and 300, which makes the
                // zigzag of the hem.
                for (int i = 0; i <= 12; ++i) {
                    const float x = 520 - i * 23.0f;
                    hem.push_back({x, i % 2 ? 300.0f : 294.0f});
                }
                Path cover;
                cover.poly(concat(std::vector<P>{{246, 366}, {520, 366}}, hem));
                outlined(c, cover, Paint::linear({0, 296}, shade(red, 0.75f), {0, 366}, shade(red, 1.1f)), shade(red, 0.45f), 2);
                c.polyline({{250, 312}, {516, 312}}, 6, kGold);
                for (int i = 0; i < 6; ++i) c.circle(276 + i * 43.0f, 338, 4, kGold);
                break;
            }
            case 2: diya(c, 229, kFloor, 64); break;
            // The holder's foot is centred 42 below the point passed, so this puts the centre of
            // the foot on kFloor.
            case 3: incense(c, 303, kFloor + 42); break;
            case 4: kalash(c, 632, kFloor, 92, rgb(0xc77b30)); break;
            case 5: plateOf(c, 471, kFloor + 10, 100, rgb(0xfff3e0), 4); break;
            case 6: {
                const float x = 380, y = kFloor + 28;
                leaf(c, {x - 6, y - 22}, {x - 50, y + 12}, 30, rgb(0x43a047));
                leaf(c, {x + 6, y - 22}, {x + 50, y + 12}, 30, rgb(0x2e7d32));
                // The nut is drawn over the leaves and hides their inner ends, so they seem to
                // spread from under it.
                outlined(c, Path().ellipse(x, y - 2, 28, 24), Paint::radial({x - 6, y + 4}, 32, rgb(0xa1887f), rgb(0x6d4c41)), rgb(0x3e2723), 2);
                c.polyline(arc(x, y - 2, 28, 24, 200, 340, 12), 4, kKanku);
                break;
            }
            default: bell(c, 550, kFloor + 26, 80); break;
        }
    };
    for (int n = 1; n <= 7; ++n) {
        // A copy, which the closures below copy again, so nothing refers to the array after this
        // function returns.
        PlacedItem it = stage1[n - 1];
        picture(nameOf("GV1_UseItem%d.png", n), it.w, it.h, [=](Canvas& c) {
            // Moves the target's place to the picture's middle. For the cloth the shift is (145 -
            // 383, 126 - 418), or (-238, -292), so its drawing's left edge at 240 lands on 2 and
            // its hem at 294 on 2 as well, just inside the picture.
            c.translate(it.w / 2.0f - it.x, it.h / 2.0f - it.y);
            drawStage1(c, n);
        });
        // The icon needs no shift, because it fits the scene rectangle of the item straight into
        // the card. The use picture and the icon therefore show the same drawing.
        icon(nameOf("GV1_PanelItem%d.png", n), it.name, it.x0, it.y0, it.x1, it.y1, rgb(0xe65100),
             [=](Canvas& c) { drawStage1(c, n); });
    }

    setGroup("ganesh2");
    layer("GV2_character.png", 400, 590, 386, 609, [](Canvas& c) { ganeshIdol(c, 386, 609, 560); });
    layer("GV2_Rangoli.png", 560, 220, 386, 309, [](Canvas& c) {
        c.push();
        // The squash is applied after the move and the rangoli is drawn around the origin, so its
        // centre stays at (386, 309). The radius of 270 becomes about 103 in height, which fits
        // the picture's half height of 110 and makes the pattern lie flat on the floor.
        c.translate(386, 309);
        c.scale(1, 0.38f);
        rangoli(c, 0, 0, 270, {rgb(0xe91e63), rgb(0xffeb3b), rgb(0x43a047), rgb(0xffffff), rgb(0x7b1fa2), rgb(0xff9800)}, 12);
        c.pop();
    });
    picture("GV2_Kanku.png", 24, 40, [](Canvas& c) { c.fill(Path().poly(concat(arc(12, 12, 9, 9, 180, 360, 12), std::vector<P>{{12, 38}})), kKanku); });
    picture("GV2_Chokha.png", 24, 30, [](Canvas& c) {
        const float pos[6][2] = {{8, 10}, {15, 12}, {11, 17}, {16, 20}, {9, 22}, {12, 7}};
        // The grain's x also sets its turn, 160 degrees for x 8 and 300 for x 15, so the grains
        // point different ways without another table.
        for (auto& p : pos) c.ellipse(p[0], p[1], 3, 1.6f, kRice, p[0] * 20);
    });
    picture("Drop.png", 20, 28, [](Canvas& c) {
        c.fill(Path().poly(concat(arc(10, 9, 8, 8, 180, 360, 12), std::vector<P>{{10, 27}})), rgb(0x81d4fa, 0.9f));
        c.circle(7, 10, 2.5f, rgb(0xffffff, 0.9f));
    });
    // These drawings are centred on their places, so one size serves both as the picture and as
    // the icon's rectangle, and no separate bounds are needed.
    const Item stage2[10] = {{N_("Water"), 320, 860, 130, 120}, {N_("Towel"), 380, 700, 150, 100}, {N_("Kanku"), 670, 279, 90, 60},
                             {N_("Chokha"), 610, 255, 90, 60}, {N_("Vastra"), 391, 651, 200, 110}, {N_("Garland"), 384, 643, 220, 190},
                             {N_("Kalash"), 94, 323, 100, 160}, {N_("Incense"), 159, 405, 100, 110}, {N_("Dhoop"), 615, 346, 90, 70},
                             {N_("Laddoo"), 679, 361, 120, 70}};
    // Takes the place as arguments instead of fixing it as in stage one. The sizes leave a small
    // margin within the table's, for example a stole of 190 by 100 in a picture of 200 by 110, so
    // the two have to be changed together. Here, too, the last item is the default.
    auto drawStage2 = [](Canvas& c, int n, float x, float y) {
        switch (n) {
            case 1: lota(c, x, y, 110); break;
            case 2: towel(c, x, y, 130, 80); break;
            case 3: smallBowl(c, x, y, 80, kKanku); break;
            case 4: smallBowl(c, x, y, 80, kRice); break;
            case 5: stole(c, x, y, 190, 100, rgb(0xffd600)); break;
            case 6: garland(c, x, y, 210, 180, rgb(0xff6f00)); break;
            // The kalash stands on the y it is given instead of being centred there, so it starts
            // 75 below the place, 5 above the lower edge of its 160-point picture.
            case 7: kalash(c, x, y - 75, 100, rgb(0xc77b30)); break;
            case 8: incense(c, x, y); break;
            case 9: dhoop(c, x, y); break;
            default: plateOf(c, x, y - 8, 110, rgb(0xffa726), 5); break;
        }
    };
    for (int n = 1; n <= 10; ++n) {
        Item it = stage2[n - 1];
        picture(nameOf("GV2_UseItem%d.png", n), it.w, it.h, [=](Canvas& c) {
            c.translate(it.w / 2.0f - it.x, it.h / 2.0f - it.y);
            drawStage2(c, n, it.x, it.y);
        });
        // The rectangle is the use picture's frame in scene coordinates, so the icon shows the
        // item with the same margins.
        icon(nameOf("GV2_PanelItem%d.png", n), it.name, it.x - it.w / 2.0f, it.y - it.h / 2.0f, it.x + it.w / 2.0f, it.y + it.h / 2.0f,
             rgb(0x00838f), [=](Canvas& c) { drawStage2(c, n, it.x, it.y); });
    }

    setGroup("ganesh3");
    // Both halves have the same centre and size, which keeps the two parts of the rim together.
    layer("GV3_KunduBack.png", 330, 290, 388, 430, [](Canvas& c) { kundu(c, false); });
    layer("GV3_KunduFront.png", 330, 290, 388, 430, [](Canvas& c) { kundu(c, true); });
    picture("GV3_UseItem1.png", 200, 80, [](Canvas& c) { soil(c, 100, 40, 180, 60); });
    picture("GV3_UseItem2.png", 150, 60, [](Canvas& c) { seeds(c, 75, 30, 130); });
    picture("GV3_UseItem3.png", 150, 70, [](Canvas& c) { coins(c, 75, 30); });
    picture("GV3_UseItem4.png", 120, 90, [](Canvas& c) { sprouts(c, 60, 40); });
    // The soil lies in a bowl whose pictures the scene sets around this one
    // (the bowl's front hides the lower part); its name is on a small sign
    // planted in the heap.
    picture("GV3_PanelItem1.png", 160, 110, [](Canvas& c) {
        soil(c, 80, 62, 130, 50);
        // The post goes over the heap and the board over the post's upper end, so the sign looks
        // planted. The heap's top is at about y 89, and the board ends at 108, inside the 110 of
        // the picture.
        c.line({104, 70}, {104, 90}, 4, rgb(0x6d4c41));
        outlined(c, Path().roundRect(70, 86, 138, 108, 6), rgb(0xfff3e0), rgb(0x6d4c41), 2);
        say(c, tr(N_("Soil")), 104, 97, 16, {66, 22}, rgb(0x4e342e), kClear);
    });
    // The rectangle may start below zero, since it frames the drawing and not the use picture.
    // This one is centred on the seeds' own middle, (75, 30).
    icon("GV3_PanelItem2.png", N_("Seeds"), 10, -20, 140, 80, rgb(0x6d4c41), [](Canvas& c) { seeds(c, 75, 30, 130); });
    icon("GV3_PanelItem3.png", N_("Coins"), 0, -10, 150, 80, rgb(0x6d4c41), [](Canvas& c) { coins(c, 75, 30); });
    icon("GV3_PanelItem4.png", N_("Sprouts"), 0, -10, 120, 90, rgb(0x6d4c41), [](Canvas& c) { sprouts(c, 60, 40); });
    picture("GV3_Kanku.png", 80, 80, [](Canvas& c) { swastika(c, 40, 40, 50, kKanku, 7); });
    picture("GV3_Chokha.png", 80, 80, [](Canvas& c) {
        // Sixteen grains every 22.5 degrees on a circle of radius 34, each turned by its own angle
        // so that it points outwards. The circle has the middle and picture size of the swastika
        // above, so it surrounds it when both are set at one place.
        for (int i = 0; i < 16; ++i) {
            float a = i * 22.5f;
            c.ellipse(40 + 34 * std::cos(rad(a)), 40 + 34 * std::sin(rad(a)), 4, 2, kRice, a);
        }
        // Four more grains on the diagonals, at 45, 135, 225 and 315 degrees, which fall between
        // the swastika's arms.
        for (int i = 0; i < 4; ++i) c.ellipse(40 + 12 * std::cos(rad(45 + i * 90.0f)), 40 + 12 * std::sin(rad(45 + i * 90.0f)), 4, 2, kRice, i * 45.0f);
    });
    // The bowl is split like the large pot: this part is the opening seen from above, the next the
    // near wall, and the contents belong between them.
    picture("GV3_Bowl1.png", 180, 90, [](Canvas& c) {
        c.fill(Path().ellipse(90, 60, 84, 20), Paint::linear({0, 40}, rgb(0x5d4037), {0, 80}, rgb(0x8d6e63)));
    });
    picture("GV3_Bowl2.png", 180, 90, [](Canvas& c) {
        Path front;
        // Goes along the near rim from left to right through y 40, then back under the bowl
        // through y 4. The far half of the opening stays unpainted, so the contents show above the
        // rim.
        front.poly(concat(arc(90, 60, 84, 20, 180, 360, 24), arc(90, 60, 84, 56, 0, -180, 24)));
        outlined(c, front, Paint::linear({0, 4}, rgb(0x795548), {0, 60}, rgb(0xbcaaa4)), rgb(0x3e2723), 2);
        c.polyline(arc(90, 60, 84, 20, 180, 360, 24), 5, rgb(0xd7ccc8));
    });

    setGroup("wedding");
    picture("WV_Bg.png", 1024, 1024, [](Canvas& c) {
        c.fill(Path().rect(0, 0, 1024, 1024), Paint::linear({0, 0}, rgb(0x880e4f), {0, 1024}, rgb(0xe91e63)));
        for (int i = 0; i < 9; ++i) {
            float x = i * 128.0f;
            c.fill(Path().poly(concat(std::vector<P>{{x, 1024}}, concat(droop({x, 1024}, {x + 128, 1024}, 60, 16), std::vector<P>{{x + 128, 1024}}))), rgb(0xf2c14e));
        }
        for (float x : {90.0f, 934.0f}) {
            outlined(c, Path().rect(x - 34, 230, x + 34, 960), rgb(0xfff8e1), rgb(0xbcaaa4), 3);
            flowerString(c, {{x, 950}, {x, 240}}, 24, 14, {rgb(0xff9800), rgb(0xffffff)});
        }
        // The floor rises to y 250 and covers the pillars' feet at 230, so it has to follow them.
        c.fill(Path().rect(0, 0, 1024, 250), Paint::linear({0, 0}, rgb(0x6d4c41), {0, 250}, rgb(0xa1887f)));
        for (int i = 0; i < 5; ++i) rangoli(c, 128 + i * 192.0f, 120, 56, {rgb(0xffffff, 0.6f), rgb(0xffeb3b, 0.7f), rgb(0xe91e63, 0.6f)}, 8);
    });
    picture("WV_Use_1_Item_1.png", 150, 190, [](Canvas& c) { garland(c, 75, 95, 140, 170, rgb(0xe53935)); });
    // The centre must suit the fixed coordinates in the drawing: this frame covers x 218 to 558
    // and y 435 to 735, with the knot at (390, 600) near its middle.
    layer("WV_Use_2_Item_1.png", 340, 300, 388, 585, [](Canvas& c) { gathbandhan(c); });
    picture("WV_Use_3_Item_1.png", 628, 560, [](Canvas& c) { popup(c, N_("Saat Phere"), true); });
    // The sindoor in the parting of the bride's hair: placed at (476, 851)
    // in the wedding, where her hairline lies at y 838 and the top of her
    // head at 862, so the line runs from picture y 17 up to 38, inside the
    // hair, and widens a little where the parting meets the forehead.
    picture("WV_Use_4_Item_1.png", 50, 60, [](Canvas& c) {
        glow(c, 25, 28, 16, rgb(0xff1744, 0.35f));
        c.fill(Path().poly({{21.5f, 17}, {28.5f, 17}, {27, 38}, {23, 38}}), rgb(0xd50000));
        c.circle(25, 38, 2, rgb(0xd50000));
        c.ellipse(25, 18, 3.5f, 2.5f, rgb(0xd50000));
    });
    picture("WV_Use_5_Item_1.png", 90, 100, [](Canvas& c) {
        // The curve's lowest point is at y 37, halfway between the ends at 94 and the control
        // point at -20, so the pendant's top at 40 meets the thread.
        std::vector<P> s = quadBezier({12, 94}, {45, -20}, {78, 94}, 30);
        c.polyline(s, 3, kGoldDark);
        // Takes every second point of the curve, and i % 6 is zero for every third of those, so
        // one gold bead is followed by two black ones.
        for (size_t i = 0; i < s.size(); i += 2) c.circle(s[i].x, s[i].y, 3.5f, i % 6 ? rgb(0x111111) : kGold);
        outlined(c, Path().poly({{45, 40}, {58, 22}, {45, 6}, {32, 22}}), kGold, kGoldDark, 2);
        c.circle(45, 22, 5, rgb(0xd50000));
    });
    picture("WV_Use_6_Item_1.png", 628, 560, [](Canvas& c) { popup(c, N_("Shubh Vivah"), false); });
    // The back, the front and the flames below have different sizes or centres but draw in the
    // same scene coordinates, so they still fit together. A change to a centre here moves only the
    // frame, not the drawing relative to the others.
    layer("WV_Havanback.png", 240, 180, 379, 344, [](Canvas& c) { havanBack(c); });
    layer("WV_Havanfront.png", 240, 180, 379, 344, [](Canvas& c) { havanFront(c); });
    for (int f = 1; f <= 4; ++f) layer(nameOf("WV_Havan_%d.png", f), 160, 180, 379, 354, [f](Canvas& c) { havanFlame(c, f); });
    picture("WV_Divo.png", 90, 170, [](Canvas& c) {
        outlined(c, Path().ellipse(45, 14, 34, 10), kGold, kGoldDark, 2);
        outlined(c, Path().rect(40, 14, 50, 110), kGold, kGoldDark, 2);
        for (int i = 0; i < 3; ++i) outlined(c, Path().ellipse(45, 40 + i * 26.0f, 12, 6), kGold, kGoldDark, 1.5f);
        // Drawn last, with its foot at y 110 where the post ends, so it covers the post's top.
        diya(c, 40, 110, 70, true, kGold);
    });
    picture("WV_kalash.png", 120, 170, [](Canvas& c) { kalash(c, 60, 6, 120, rgb(0xc77b30)); });
    picture("WV_Thal.png", 170, 90, [](Canvas& c) {
        outlined(c, Path().ellipse(85, 34, 80, 24), Paint::linear({0, 10}, kGoldDark, {0, 58}, kGold), shade(kGoldDark, 0.6f), 2);
        diya(c, 60, 36, 40);
        smallBowl(c, 110, 34, 34, kKanku);
        smallBowl(c, 130, 46, 30, kRice);
        flower(c, 90, 50, 10, 5, rgb(0xff9800), rgb(0xffeb3b));
        flower(c, 36, 44, 9, 5, rgb(0xe91e63), rgb(0xffeb3b));
    });
    // The order must match the cases of the switch below, since tool t takes `steps[t - 1]` as its
    // name. The closure copies the array of pointers; the literals themselves last as long as the
    // program.
    const char* steps[6] = {N_("Varmala"), N_("Gathbandhan"), N_("Phere"), N_("Sindoor"), N_("Mangalsutra"), N_("Blessing")};
    for (int t = 1; t <= 6; ++t) {
        picture(nameOf("WV_PanelTool_%d.png", t), 200, 170, [t, steps](Canvas& c) {
            card(c, 200, 170, rgb(0x8e1b3a));
            switch (t) {
                case 1: garland(c, 100, 100, 110, 110, rgb(0xe53935)); break;
                case 2: c.polyline(quadBezier({40, 140}, {100, 40}, {160, 140}, 20), 16, rgb(0xff7043)); c.circle(100, 92, 16, rgb(0xd84315)); break;
                case 3: flameShape(c, 100, 50, 100, 0, 1); break;
                case 4: c.roundRect(94, 50, 106, 150, 5, rgb(0xd50000)); glow(c, 100, 100, 40, rgb(0xff1744, 0.4f)); break;
                case 5: {
                    std::vector<P> s = quadBezier({50, 150}, {100, 20}, {150, 150}, 30);
                    for (size_t i = 0; i < s.size(); i += 2) c.circle(s[i].x, s[i].y, 4, i % 6 ? rgb(0x111111) : kGold);
                    break;
                }
                default: flower(c, 100, 100, 46, 8, rgb(0xf48fb1), rgb(0xffeb3b)); break;
            }
            say(c, tr(steps[t - 1]), 100, 22, 19, {180, 32});
        });
    }

    setGroup("grihapravesh");
    picture("GP_bg.png", 1024, 1024, [](Canvas& c) { houseFront(c, 1024, 1024); });
    // The couple at one scale, both standing on the picture's lower edge,
    // which lies (the pictures centred at (254, 560) and (464, 531)) so
    // that their feet rest on the ground in front of the house, at y 188.
    picture("WV_Boy_1.png", 280, 760, [](Canvas& c) {
        // The groom's axis is at 356 and his soles at 100 in his own coordinates; x 140 is the
        // middle of the 280-point picture.
        atCoupleScale(c, 140, 356, 100, [&] { groomFull(c, GroomLook{1, 1, 1}); });
    });
    // The two frames differ in the smile and the hearts alone, so the bride does not move when
    // they are exchanged.
    for (int f = 1; f <= 2; ++f) {
        picture(nameOf("WV_Girl_%d.png", f), 260, 700, [f](Canvas& c) {
            atCoupleScale(c, 130, 358, 56, [&] {
                BrideLook look;
                look.dress = 1;
                look.tikka = 1;
                look.necklace = 1;
                look.earrings = 1;
                look.happy = f == 2;
                brideFull(c, look);
            });
            if (f == 2) {
                for (int i = 0; i < 3; ++i) {
                    float x = 200 + i * 18.0f, y = 540 - i * 30.0f;
                    // A heart in one outline: the left lobe from the middle over the top to 200
                    // degrees, the point 14 below, then the right lobe from -20 degrees back to
                    // the middle. Both lobes have radius 6 and meet at x.
                    c.fill(Path().poly(concat(concat(arc(x - 6, y, 6, 6, 0, 200, 10), std::vector<P>{{x, y - 14}}), arc(x + 6, y, 6, 6, -20, 180, 10))),
                           rgb(0xff4081));
                }
            }
        });
    }
    // The plate's coordinates are free, since the icon moves them into the card; just the
    // rectangle and the drawing have to agree.
    icon("GP_PanelItem1.png", N_("Aarti"), 290, 440, 440, 540, rgb(0x8d5a2b), [](Canvas& c) {
        outlined(c, Path().ellipse(365, 470, 70, 22), Paint::linear({0, 448}, kGoldDark, {0, 492}, kGold), shade(kGoldDark, 0.6f), 2);
        diya(c, 365, 472, 50);
    });
    icon("GP_PanelItem2.png", N_("Kalash"), 300, 80, 440, 260, rgb(0x8d5a2b), [](Canvas& c) { kalash(c, 370, 90, 120, rgb(0xc77b30)); });
    picture("GP_AartiPopup1.png", 600, 600, [](Canvas& c) {
        c.circle(300, 300, 290, rgb(0x8e1b3a));
        c.fill(Path().circle(300, 300, 276), Paint::radial({300, 330}, 290, rgb(0xfff8e1), rgb(0xffb74d)));
        rays(c, 300, 330, 270, 16, rgb(0xffffff, 0.5f));
        couplePicture(c, 130, 250, 470, 560, false);
        say(c, tr(N_("Aarti")), 300, 60, 40, {200, 46}, rgb(0xfff3c4), rgb(0x5a0a1a));
    });
    picture("GP_AartiPopup2.png", 150, 110, [](Canvas& c) {
        outlined(c, Path().ellipse(75, 36, 70, 22), Paint::linear({0, 14}, kGoldDark, {0, 58}, kGold), shade(kGoldDark, 0.6f), 2);
        diya(c, 75, 38, 54);
        flower(c, 30, 42, 9, 5, rgb(0xff9800), rgb(0xffeb3b));
        flower(c, 122, 42, 9, 5, rgb(0xe91e63), rgb(0xffeb3b));
    });
    picture("GP_AartiPopup3.png", 600, 600, [](Canvas& c) {
        Path ringPath;
        // The hole leaves the middle unpainted, so the ring can lie over another picture. The
        // flowers sit at radius 279, halfway between 262 and 296.
        ringPath.circle(300, 300, 296).circle(300, 300, 262, true);
        c.fill(ringPath, Paint::linear({0, 0}, kGoldDark, {0, 600}, kGold));
        // The steps of 15 degrees close the circle, and the even number of flowers keeps the two
        // colours alternating where the last meets the first.
        for (int i = 0; i < 24; ++i) {
            float a = i * 15.0f;
            marigold(c, 300 + 279 * std::cos(rad(a)), 300 + 279 * std::sin(rad(a)), 14, i % 2 ? rgb(0xff9800) : rgb(0xffd000));
        }
    });
    // The lady at the threshold with the kalash of rice, drawn as the bride
    // and groom are (the bride's head routines, the same skin, outlines and
    // scale: their container at 0.62, the head a quarter of the bust's),
    // kneeling on the floor in front of the door: her picture (300 x 300 at
    // (384, 112)) reaches below the screen's edge, and she kneels on its y 50,
    // the floor at y 12 of the scene, so all of her shows.
    auto lady = [](Canvas& c, bool tipped) {
        // Measures are taken from `cx`, the middle of the 300-point picture, and `knees`, the line
        // she kneels on, so moving either shifts the whole figure. The clothes come first, then
        // neck and head, then the pot, and the arms last so that the hands lie over it.
        const Col sari = rgb(0x2e7d32), border = kGold, blouse = rgb(0xffb300);
        const float cx = 150, knees = 50;
        // The sari's lap and skirt, then the blouse and the pallu over the left shoulder.
        Path lap;
        lap.poly(concat(std::vector<P>{{cx - 78, knees}, {cx + 78, knees}}, quadBezier({cx + 78, knees}, {cx + 60, knees + 70}, {cx + 26, knees + 76}, 12)));
        lap.poly({{cx - 78, knees}, {cx - 26, knees + 76}, {cx + 26, knees + 76}, {cx, knees}});
        outlined(c, lap, Paint::linear({0, knees}, shade(sari, 0.8f), {0, knees + 76}, sari), kBrideLine, 2);
        c.polyline({{cx - 76, knees + 6}, {cx + 76, knees + 6}}, 6, border);
        outlined(c, Path().roundRect(cx - 30, knees + 70, cx + 30, knees + 138, 14), blouse, kBrideLine, 2);
        outlined(c, Path().poly({{cx - 30, knees + 132}, {cx - 6, knees + 140}, {cx + 34, knees + 74}, {cx + 14, knees + 70}}), sari, kBrideLine, 2);
        c.polyline({{cx - 4, knees + 138}, {cx + 32, knees + 78}}, 4, border);
        // Neck and head: the bride's head routines at the couple's scale.
        c.fill(Path().rect(cx - 7, knees + 134, cx + 7, knees + 150), kBrideSkinShade);
        const float k = 0.25f * 0.62f;
        c.push();
        // Puts the head's point (396, 629) at (cx, knees + 196), which is (150, 246). The scale k
        // is 0.155, so the shift is about (88.6, 148.5); it is applied before the scaling and so
        // is in picture points.
        c.translate(cx - 396 * k, knees + 196 - 629 * k);
        c.scale(k);
        BrideLook look;
        look.hair = 3;
        look.bindi = 1;
        look.lips = 2;
        look.happy = tipped;
        brideHead(c, look, false);
        c.pop();
        // Arms: holding the kalash before her, or tipping it over.
        auto arm = [&](P shoulder, P elbow, P hand) {
            // The dark stroke is 3 points wider than the skin drawn over it, which leaves an
            // outline of 1.5 on each side. The hand's circle is 13 wide, as wide as the dark
            // stroke, and covers its end.
            c.polyline({shoulder, elbow, hand}, 13, kBrideLine);
            c.polyline({shoulder, elbow, hand}, 10, kBrideSkin);
            c.circle(hand.x, hand.y, 6.5f, kBrideSkin);
        };
        if (!tipped) {
            kalash(c, cx, knees + 36, 58, rgb(0xc77b30), false);
            // Nine grains in a short row from x 138 to 162 at the pot's mouth, every second one 3
            // higher, so they look like a small heap.
            for (int i = 0; i < 9; ++i) c.ellipse(cx - 12 + i * 3.0f, knees + 90 + (i % 2) * 3.0f, 3, 1.5f, kRice, i * 20.0f);
            arm({cx - 26, knees + 128}, {cx - 44, knees + 86}, {cx - 24, knees + 66});
            arm({cx + 26, knees + 128}, {cx + 44, knees + 86}, {cx + 24, knees + 66});
        } else {
            c.push();
            // The origin moves to the pot's foot before the turn, so it tips around its foot at
            // (242, 72) and its mouth points to the right, where the rice is scattered.
            c.translate(cx + 92, knees + 22);
            c.rotate(-80);
            kalash(c, 0, 0, 52, rgb(0xc77b30), false);
            c.pop();
            // A fixed seed, so the spilled rice falls the same way in each run of the generator.
            Rng rng(9);
            for (int i = 0; i < 40; ++i) c.ellipse(rng.uniform(cx + 90, cx + 146), rng.uniform(knees - 8, knees + 24), 3, 1.5f, kRice, rng.uniform(0, 180));
            arm({cx - 26, knees + 128}, {cx - 40, knees + 100}, {cx - 30, knees + 80});
            arm({cx + 26, knees + 128}, {cx + 62, knees + 92}, {cx + 84, knees + 50});
        }
    };
    // `lady` is captured by value, because the local closure no longer exists when the pictures
    // are drawn.
    picture("GP_LadyKalash1.png", 300, 300, [lady](Canvas& c) { lady(c, false); });
    picture("GP_LadyKalash2.png", 300, 300, [lady](Canvas& c) { lady(c, true); });
}

}  // namespace gen
