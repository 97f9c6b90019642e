// The bride: bust body, face, the twelve selectable layers, the dresses and
// the full figure, the one model every picture of her is drawn from. Head
// layers are drawn in head coordinates, where the face's centre is
// (400, 610) and the eyes sit at (311, 614) and (494, 614); every layer
// picture is cut from that one frame around the point the game places it.
#include <cmath>

#include "art.h"
#include "figures.h"
#include "registry.h"

namespace gen {

namespace {

// Local short names for the bride's shared colours, so every drawing below takes its skin and
// outline from the same three values.
const Col kSkin = kBrideSkin;
const Col kSkinShade = kBrideSkinShade;
const Col kLine = kBrideLine;
// The eye centres are shared by the face's openings, the whites, eyeballs, shadow, lashes and
// brows. Moving one here moves all of those together, but the sizes and centres in
// addBridePictures are separate numbers and have to follow by hand. Larger y is higher up
// throughout.
const P kEyeL{311, 614}, kEyeR{494, 614};

// The necklace, earrings, nose ring, tikka and most bindis take their gem colour from here, so the
// same variant number gives matching jewellery. The index has to stay within 1 to 10.
Col stoneColour(int v) { return variantColour(v, 0.85f, 0.85f); }

// Closed eye outline around `c`: the upper curve runs left to right, the lower one comes back.
// `up` and `down` are heights of control points, which a cubic curve does not reach: with up = 30
// the middle lies at (0 + 90 + 90 + 2) / 8, about 23 above the centre. The right corner sits 2
// higher than the left one.
std::vector<P> almond(P c, float rx, float up, float down) {
    return concat(bezier({c.x - rx, c.y}, {c.x - rx * 0.45f, c.y + up}, {c.x + rx * 0.45f, c.y + up}, {c.x + rx, c.y + 2}, 16),
                  bezier({c.x + rx, c.y + 2}, {c.x + rx * 0.45f, c.y - down}, {c.x - rx * 0.45f, c.y - down}, {c.x - rx, c.y}, 16));
}

// Upper lid curve of an eye, left to right.
std::vector<P> lid(P c, float lift = 0) {
    // `lift` shifts the whole curve up or down without changing its shape. Its middle lies about
    // 23 above the eye's centre. brideEyeLash relies on the left-to-right order: the first point
    // is the left corner and the last one the right corner.
    return bezier({c.x - 47, c.y - 1 + lift}, {c.x - 21, c.y + 31 + lift}, {c.x + 21, c.y + 31 + lift}, {c.x + 49, c.y + 2 + lift}, 18);
}

}  // namespace

// --- body and face ------------------------------------------------------------------

void brideBody(Canvas& c) {
    // Neck, shoulders and a red blouse with a golden border and a dupatta.
    c.fill(Path().rect(352, 280, 448, 470), Paint::linear({352, 0}, kSkinShade, {400, 0}, kSkin));
    // The four curves meet end to end at (250, 330), (400, 360) and (550, 330). A changed end
    // point has to be changed in both neighbours, or the outline gets a step. The shape closes
    // itself along y = -40.
    Path torso;
    torso.poly(concat(bezier({110, -40}, {120, 200}, {150, 300}, {250, 330}, 16),
                      concat(bezier({250, 330}, {330, 350}, {360, 360}, {400, 360}, 10),
                             concat(bezier({400, 360}, {440, 360}, {470, 350}, {550, 330}, 10),
                                    bezier({550, 330}, {650, 300}, {680, 200}, {690, -40}, 16)))));
    outlined(c, torso, kSkin, kLine, 3);
    // The blouse runs about 2 units inside the torso at the sides and stops 12 below the shoulder
    // points, so the torso's outline stays visible around it. Its neckline dips to y = 212, which
    // leaves the skin drawn before it showing above.
    Path blouse;
    blouse.poly(concat(bezier({112, -40}, {122, 190}, {150, 290}, {248, 318}, 16),
                       concat(bezier({248, 318}, {300, 250}, {360, 215}, {400, 212}, 12),
                              concat(bezier({400, 212}, {440, 215}, {500, 250}, {552, 318}, 12),
                                     bezier({552, 318}, {650, 290}, {678, 190}, {688, -40}, 16)))));
    outlined(c, blouse, Paint::linear({400, -40}, rgb(0x9a1020), {400, 320}, rgb(0xd8283a)), rgb(0x5a0810), 3);
    // These are the same two neckline curves as in the blouse outline, repeated point for point so
    // that the golden border lies exactly on the edge. Change both together.
    c.polyline(concat(bezier({248, 318}, {300, 250}, {360, 215}, {400, 212}, 12),
                      bezier({400, 212}, {440, 215}, {500, 250}, {552, 318}, 12)),
               10, kGold);
    // Dupatta over the left shoulder.
    Path dupatta;
    // Partly transparent, so the blouse shows through. The golden line afterwards follows only the
    // inner edge, from (250, 330) down to (300, -40).
    dupatta.poly({{150, 300}, {250, 330}, {330, 120}, {300, -40}, {170, -40}, {130, 150}});
    c.fill(dupatta, Paint::linear({150, 300}, rgb(0xf07a1a, 0.8f), {250, -40}, rgb(0xe0501a, 0.85f)));
    c.polyline({{250, 330}, {330, 120}, {300, -40}}, 8, kGold);
    // The dots step from (200, 260) down to (260, -15), along the length of the cloth.
    for (int i = 0; i < 6; ++i) c.circle(200 + i * 12, 260 - i * 55, 5, kGold);
}

// The face is a mask with two ways of showing the eyes. Normally they are openings, and whatever
// was drawn earlier at that place shows through, so the whites and eyeballs have to be on the
// canvas before this call. With `happy` the face stays closed and a curved line stands for each
// shut eye.
void brideFace(Canvas& c, bool happy) {
    // Ears first, under the face's edge.
    for (float x : {246.0f, 554.0f}) {
        outlined(c, Path().ellipse(x, 566, 20, 42), kSkin, kLine, 3);
        c.ellipse(x, 566, 9, 24, kSkinShade);
    }
    Path face;
    face.ellipse(400, 610, 150, 198);
    if (!happy) {
        // The openings (44, 30, 22) are smaller than the almonds of brideEyeWhites (50, 36, 27),
        // so the whites reach under the face's edge all round and no gap appears. Enlarging an
        // opening means enlarging the whites too.
        face.poly(almond(kEyeL, 44, 30, 22), true);
        face.poly(almond(kEyeR, 44, 30, 22), true);
    }
    outlined(c, face, Paint::radial({380, 650}, 230, shade(kSkin, 1.06f), kSkinShade), kLine, 3.5f);
    if (happy) {
        // The arc runs from 20 to 160 degrees, the upper part of an ellipse, which gives the
        // raised curve of a smiling closed eye.
        for (P e : {kEyeL, kEyeR}) c.polyline(arc(e.x, e.y - 6, 34, 22, 20, 160, 16), 7, rgb(0x3a1a10));
    }
    // Brows, nose and a little chin shadow.
    for (P e : {kEyeL, kEyeR}) {
        c.polyline(quadBezier({e.x - 52, e.y + 50}, {e.x, e.y + 70}, {e.x + 52, e.y + 52}, 16), 8, rgb(0x3a2218));
    }
    c.polyline(quadBezier({398, 600}, {386, 560}, {392, 540}, 10), 4, shade(kSkinShade, 0.85f));
    c.polyline(quadBezier({380, 536}, {400, 522}, {420, 536}, 10), 4, shade(kSkinShade, 0.8f));
    c.circle(388, 532, 4, shade(kSkinShade, 0.7f));
    c.circle(413, 532, 4, shade(kSkinShade, 0.7f));
    c.ellipse(400, 424, 36, 8, withAlpha(kSkinShade, 0.6f));
}

// Drawn larger than the visible eye, because brideFace covers the rim later. On its own, as in its
// layer picture, the full almond is seen.
void brideEyeWhites(Canvas& c) {
    for (P e : {kEyeL, kEyeR}) {
        c.poly(almond(e, 50, 36, 27), rgb(0xfdfaf6));
        // A grey band under the upper lid. It is raised by 6 and nearly flat below, so it ends
        // about 3 above the eye's centre and the lower part of the white stays bright.
        c.poly(almond({e.x, e.y + 6}, 46, 24, 4), rgb(0xe8e0da));
    }
}

// `v` counts from 1. The table index is (v - 1) % 10, so 10 takes the last colour and 11 would
// start again, but 0 would give index -1, outside the table. brideHead therefore raises its value
// to at least 1 before calling.
void brideEyeballs(Canvas& c, int v) {
    static const uint32_t iris[10] = {0x4a2a16, 0x8a6a2a, 0x3f8a3a, 0x3a74c8, 0x7f8a96,
                                      0xc8821e, 0x7a45b8, 0x1f9a92, 0x1a1414, 0xb89a3a};
    Col col = rgb(iris[(v - 1) % 10]);
    for (P e : {kEyeL, kEyeR}) {
        // The iris reaches 22 below the eye's centre, while the face's opening ends about 16 below
        // it. Once the face is drawn on top, the lower lid cuts off the bottom of the iris, which
        // makes the gaze look natural.
        c.fill(Path().circle(e.x, e.y - 1, 21), Paint::radial({e.x, e.y - 4}, 22, shade(col, 1.35f), shade(col, 0.75f)));
        c.ring(e.x, e.y - 1, 20, 2.5f, shade(col, 0.45f));
        c.circle(e.x, e.y - 1, 9, rgb(0x0c0808));
        c.circle(e.x + 7, e.y + 7, 5, kWhite);
        c.circle(e.x - 6, e.y - 8, 2.5f, withAlpha(kWhite, 0.8f));
    }
}

void brideEyeShadow(Canvas& c, int v) {
    Col col = variantColour(v, 0.7f, 0.85f);
    for (P e : {kEyeL, kEyeR}) {
        // The shadow is the band between this high curve and the lid line. The lid is lowered by 3
        // so that the colour reaches under the lashes without a strip of skin between them.
        std::vector<P> top = bezier({e.x - 54, e.y + 2}, {e.x - 24, e.y + 60}, {e.x + 24, e.y + 60}, {e.x + 58, e.y + 6}, 18);
        std::vector<P> bottom = lid(e, -3);
        std::vector<P> shape = top;
        // The lid's points are added backwards: the upper curve ends at the right corner, so the
        // way back has to start there. In forward order the outline would cross itself.
        for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) shape.push_back(*it);
        // The colour is strongest at y + 24, close to the lid, and thins out towards y + 48, near
        // the top of the band, so it fades into the skin.
        c.fill(Path().poly(shape), Paint::linear({e.x, e.y + 24}, withAlpha(col, 0.85f), {e.x, e.y + 48}, withAlpha(col, 0.3f)));
        if (v % 3 == 0) {
            // Variants 3, 6 and 9 glitter. The seed mixes the variant with the eye's x, for
            // example 51 + 311 = 362 on the left and 51 + 494 = 545 on the right, so the two eyes
            // get different specks but each run draws the same picture.
            Rng rng(uint32_t(v * 17 + int(e.x)));
            for (int i = 0; i < 14; ++i) c.circle(e.x + rng.uniform(-40, 40), e.y + rng.uniform(28, 42), 1.8f, withAlpha(kWhite, 0.9f));
        }
    }
}

void brideEyeLash(Canvas& c, int v) {
    static const uint32_t colours[10] = {0x120a08, 0x2a1608, 0x10102a, 0x1a0a1a, 0x180c04,
                                         0x082020, 0x201008, 0x0a0a0a, 0x28100a, 0x141018};
    Col col = rgb(colours[(v - 1) % 10]);
    // Length, number and wing follow different remainders of `v`, so the styles differ in more
    // than one feature. Variant 3 has 11 lashes of length 19.5, variant 4 has 5 lashes of length
    // 23 and a wing.
    float length = 9 + (v % 5) * 3.5f;
    int count = 5 + (v % 4) * 2;
    bool wing = v % 2 == 0;
    for (int side = 0; side < 2; ++side) {
        P e = side == 0 ? kEyeL : kEyeR;
        std::vector<P> curve = lid(e);
        c.polyline(curve, 5.5f + (v % 3), col);
        for (int i = 0; i < count; ++i) {
            // Lashes start between 12 and 92 percent of the way along the lid, which keeps them
            // off the left corner. `count` is at least 5, so the division by count - 1 cannot hit
            // zero.
            float t = 0.12f + 0.8f * i / (count - 1);
            size_t k = size_t(t * (curve.size() - 1));
            P p = curve[k];
            // Lashes fan outwards from the eye's centre.
            P d = p - P{e.x, e.y - 20};
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            P tip = p + d * (length / len);
            c.line(p, tip, 2.5f, col);
        }
        // The outer corner: a small flick, or a long wing on even variants.
        bool outerRight = side == 1;
        // The outer corner is the left end of the curve on the left eye and the right end on the
        // right eye. `dir` then mirrors the flick or wing, so it points away from the nose on both
        // sides.
        P corner = outerRight ? curve.back() : curve.front();
        float dir = outerRight ? 1 : -1;
        if (wing) c.fill(Path().poly({corner, {corner.x + dir * 22, corner.y + 14}, {corner.x + dir * 2, corner.y + 7}}), col);
        else c.line(corner, {corner.x + dir * 9, corner.y + 6}, 3, col);
        // From variant 6 on, a thin line also marks the lower lid.
        if (v >= 6) c.polyline(bezier({e.x - 40, e.y - 12}, {e.x - 15, e.y - 24}, {e.x + 15, e.y - 24}, {e.x + 42, e.y - 10}, 14), 2, withAlpha(col, 0.8f));
    }
}

// Both lips are closed shapes that share the seam from (361, 462) to (441, 462). The same curve
// ends the upper lip and begins the lower one, so they meet without a gap; a changed seam has to
// be changed in both. `v` has to be at least 1, as for the other colour tables.
void brideLips(Canvas& c, int v) {
    static const uint32_t colours[10] = {0xc8102e, 0xe0457b, 0xb0203a, 0xf06a50, 0x8a1a4a,
                                         0xd2386c, 0x9a2a20, 0xe85a8a, 0x6a1030, 0xd0603a};
    Col col = rgb(colours[(v - 1) % 10]);
    std::vector<P> upper = concat(bezier({361, 462}, {372, 470}, {384, 480}, {393, 477}, 10),
                                  concat(std::vector<P>{{401, 471}},
                                         concat(bezier({409, 477}, {418, 480}, {430, 470}, {441, 462}, 10),
                                                quadBezier({441, 462}, {401, 455}, {361, 462}, 12))));
    std::vector<P> lower = concat(quadBezier({361, 462}, {401, 455}, {441, 462}, 12),
                                  bezier({441, 462}, {430, 440}, {372, 440}, {361, 462}, 14));
    outlined(c, Path().poly(upper), shade(col, 0.9f), shade(col, 0.55f), 2);
    outlined(c, Path().poly(lower), col, shade(col, 0.55f), 2);
    c.ellipse(404, 448, 14, 4, withAlpha(kWhite, 0.45f));
    if (v % 2 == 0) c.ellipse(388, 472, 6, 2, withAlpha(kWhite, 0.4f));
}

void brideBlush(Canvas& c, int v) {
    // Pink, peach, coral, rose, berry, mauve, apricot, salmon, fuchsia, bronze.
    static const uint32_t colours[10] = {0xf06292, 0xffab76, 0xff7060, 0xe8607a, 0xc2185b,
                                         0xc77daa, 0xffa040, 0xfa8072, 0xe040a0, 0xc88040};
    Col col = rgb(colours[(v - 1) % 10]);
    for (float x : {292.0f, 508.0f}) {
        // The gradient's radius equals the ellipse's half width of 44, so the colour has faded to
        // nothing at the left and right ends and leaves no hard edge there.
        c.fill(Path().ellipse(x, 505, 44, 30), Paint::radial({x, 505}, 44, withAlpha(col, 0.75f), withAlpha(col, 0)));
        if (v >= 8) c.circle(x + 10, 512, 3, withAlpha(kWhite, 0.8f));
    }
}

void brideBindi(Canvas& c, int v) {
    // The same point is the centre of the 44 x 60 layer picture in addBridePictures. A new shape
    // has to stay within 22 to each side and 30 up and down, or the picture cuts it off.
    const P b{400, 679};
    Col col = v == 1 ? rgb(0xd0101a) : stoneColour(v);
    Col dark = shade(col, 0.55f);
    // Each of the ten variants has its own shape; the default branch is variant 10. The small
    // highlight after the switch is common to all of them.
    switch ((v - 1) % 10) {
        case 0: outlined(c, Path().circle(b.x, b.y, 10), col, dark, 2); break;
        case 1: outlined(c, Path().poly(concat(arc(b.x, b.y - 4, 8, 8, 180, 360, 12), std::vector<P>{{b.x, b.y + 16}})), col, dark, 2); break;
        case 2: outlined(c, Path().poly(regularStar(b.x, b.y, 14, 6, 5)), col, dark, 1.5f); break;
        case 3:
            c.polyline(arc(b.x, b.y + 6, 12, 8, 200, 340, 12), 4, col);
            outlined(c, Path().circle(b.x, b.y - 8, 6), col, dark, 1.5f);
            break;
        case 4: outlined(c, Path().poly({{b.x, b.y + 16}, {b.x + 10, b.y}, {b.x, b.y - 16}, {b.x - 10, b.y}}), col, dark, 1.5f); break;
        case 5:
            for (int i = -1; i <= 1; ++i) outlined(c, Path().circle(b.x, b.y + i * 12, 5), col, dark, 1.5f);
            break;
        case 6: outlined(c, Path().roundRect(b.x - 4, b.y - 18, b.x + 4, b.y + 18, 4), col, dark, 1.5f); break;
        case 7: {
            // The outline runs over the left lobe from the middle outwards, down to the tip, then
            // up the right side and over the right lobe back to the middle. The lobes overlap by 2
            // at the centre, so the notch closes cleanly.
            std::vector<P> heart = concat(arc(b.x - 5, b.y + 3, 6, 6, 0, 200, 12), std::vector<P>{{b.x, b.y - 12}});
            heart = concat(heart, arc(b.x + 5, b.y + 3, 6, 6, -20, 180, 12));
            outlined(c, Path().poly(heart), col, dark, 1.5f);
            break;
        }
        case 8: flower(c, b.x, b.y, 14, 6, col, kGold); break;
        default:
            for (int i = 0; i < 8; ++i) c.circle(b.x + 13 * std::cos(rad(45.0f * i)), b.y + 13 * std::sin(rad(45.0f * i)), 3, kWhite);
            outlined(c, Path().circle(b.x, b.y, 8), col, dark, 1.5f);
            break;
    }
    c.circle(b.x - 2, b.y + 3, 2.2f, withAlpha(kWhite, 0.7f));
}

void brideTikka(Canvas& c, int v) {
    Col stone = stoneColour(v);
    // The chain starts on the hair's parting, below the top of the head.
    const float top = 884, px = 400, py = 732;
    c.line({px, top}, {px, py + 16}, 4, kGoldDark);
    // Beads sit every 14 units from y = 876 down to 764. The next would be at 750, which is no
    // longer above py + 20 = 752, so the pendant stays uncovered.
    for (float y = top - 8; y > py + 20; y -= 14) c.circle(px, y, 3.2f, kGold);
    // Five pendant shapes serve ten variants. Variant 6 has the shape of variant 1, but differs by
    // its stone colour, more pearls and the side chains added below.
    switch ((v - 1) % 5) {
        case 0:
            outlined(c, Path().circle(px, py, 16), kGold, kGoldDark, 2);
            c.circle(px, py, 9, stone);
            break;
        case 1:
            outlined(c, Path().poly(concat(arc(px, py + 4, 14, 14, 0, 180, 16), std::vector<P>{{px, py - 24}})), kGold, kGoldDark, 2);
            c.circle(px, py + 2, 7, stone);
            break;
        case 2:
            outlined(c, Path().poly(arc(px, py + 10, 22, 22, 190, 350, 18)).poly(arc(px, py + 16, 16, 16, 350, 190, 18), true),
                     kGold, kGoldDark, 2);
            c.circle(px, py + 4, 6, stone);
            break;
        case 3: flower(c, px, py, 17, 6, stone, kGold); break;
        default:
            outlined(c, Path().poly({{px, py + 20}, {px + 14, py}, {px, py - 20}, {px - 14, py}}), kGold, kGoldDark, 2);
            c.poly({{px, py + 12}, {px + 8, py}, {px, py - 12}, {px - 8, py}}, stone);
            break;
    }
    // Hanging pearls, more on the higher variants.
    int drops = 1 + v / 3;
    for (int i = 0; i < drops; ++i) {
        // Centres the row of pearls under the pendant, whatever its number. Variant 10 has 1 + 10
        // / 3 = 4 drops, placed at -12, -4, 4 and 12.
        float dx = (i - (drops - 1) / 2.0f) * 8;
        c.line({px + dx, py - 16}, {px + dx, py - 26}, 1.5f, kGoldDark);
        c.circle(px + dx, py - 29, 3.5f, rgb(0xfff6ea));
    }
    if (v >= 6) {
        // The two side chains leave the middle one at y = 854 and fall along the hair to y = 774,
        // 38 to each side.
        c.polyline(quadBezier({px, top - 30}, {px - 30, top - 50}, {px - 38, top - 110}, 12), 3, kGold);
        c.polyline(quadBezier({px, top - 30}, {px + 30, top - 50}, {px + 38, top - 110}, 12), 3, kGold);
    }
}

void brideNoseRing(Canvas& c, int v) {
    Col stone = stoneColour(v);
    // The ring hangs from the nostril towards the cheek and ends above the
    // corner of the upper lip, so the lips stay free.
    const float r = 18 + (v % 4) * 2;
    const P hole{418, 531};
    // The centre is exactly one radius away from the hole, down and to the right, so the ring
    // passes through the nostril at every size. The largest ring, r = 24, reaches down to about
    // 531 - 20.8 - 24 = 486, still above the lips.
    const P ringCentre = hole + P{std::sin(rad(30)), -std::cos(rad(30))} * r;
    // It carries a few stones.
    c.polyline(arc(ringCentre.x, ringCentre.y, r, r, 0, 360, 64), 4, kGoldDark, true);
    c.polyline(arc(ringCentre.x, ringCentre.y, r, r, 0, 360, 64), 2, kGold, true);
    int beads = 3 + v % 4;
    for (int i = 0; i < beads; ++i) {
        // The beads are spread over the lower part of the ring, from 220 to 340 degrees. Variant 4
        // has three, at 220, 280 and 340, and the one with index beads / 2 is the larger coloured
        // stone. With an even number that is the first one past the middle.
        float a = 220 + 120.0f * i / std::max(1, beads - 1);
        P p{ringCentre.x + r * std::cos(rad(a)), ringCentre.y + r * std::sin(rad(a))};
        c.circle(p.x, p.y, 3 + (i == beads / 2 ? 2 : 0), i == beads / 2 ? stone : rgb(0xfff4e0));
    }
    outlined(c, Path().circle(hole.x + 2, hole.y - 2, 5), stone, kGoldDark, 1.5f);
    // A chain up to the hair above the ear on most variants.
    if (v % 5 != 0) {
        // The chain starts on the ring itself: 0.7 r across and 0.7 r up is the ring's point at
        // about 45 degrees. Variants 5 and 10 go without it.
        std::vector<P> chain = quadBezier({ringCentre.x + r * 0.7f, ringCentre.y + r * 0.7f}, {560, 540}, {578, 690}, 20);
        // Only every second point gets a bead. Since `i` takes the values 0, 2, 4 and so on, the
        // test for multiples of 4 alternates stone and gold.
        for (size_t i = 0; i < chain.size(); i += 2) c.circle(chain[i].x, chain[i].y, 2.6f, i % 4 == 0 ? stone : kGold);
    }
}

namespace {

// Draws one earring with its stud at (x, y) and everything else hanging to lower y. The stud is
// drawn first, so the flower of variant 6 covers it. Both ears get the same drawing, not a
// mirrored one.
void earringAt(Canvas& c, float x, float y, int v) {
    Col stone = stoneColour(v);
    outlined(c, Path().circle(x, y, 9), kGold, kGoldDark, 2);
    c.circle(x, y, 4.5f, stone);
    switch ((v - 1) % 10) {
        case 0: {  // jhumka bell
            c.line({x, y - 8}, {x, y - 34}, 3, kGold);
            Path bell;
            bell.poly(concat(arc(x, y - 72, 26, 36, 0, 180, 20), std::vector<P>{{x - 26, y - 72}, {x + 26, y - 72}}));
            outlined(c, bell, kGold, kGoldDark, 2);
            // Seven beads along the bell's lower rim, from 24 left to 24 right. For negative odd
            // numbers `i % 2` is -1, which also counts as true, so stones and pearls alternate on
            // both sides of the middle.
            for (int i = -3; i <= 3; ++i) c.circle(x + i * 8, y - 78, 3.2f, i % 2 ? stone : rgb(0xfff4e0));
            break;
        }
        case 1: {  // chandbali crescent
            Path moon;
            moon.poly(arc(x, y - 40, 34, 34, 200, 340, 24)).poly(arc(x, y - 28, 26, 24, 340, 200, 24), true);
            outlined(c, moon, kGold, kGoldDark, 2);
            for (int i = 0; i < 7; ++i) {
                float a = 205 + i * 21.0f;
                c.circle(x + 38 * std::cos(rad(a)), y - 40 + 38 * std::sin(rad(a)), 3, rgb(0xfff4e0));
            }
            c.circle(x, y - 62, 6, stone);
            break;
        }
        case 2: c.ring(x, y - 44, 36, 5, kGold); c.circle(x, y - 80, 6, stone); break;
        case 3:
            c.line({x, y - 8}, {x, y - 30}, 2.5f, kGold);
            outlined(c, Path().poly(concat(arc(x, y - 60, 16, 16, 180, 360, 16), std::vector<P>{{x, y - 28}})), stone, kGoldDark, 2);
            break;
        case 4:
            for (int i = -1; i <= 1; ++i) {
                c.line({x, y - 8}, {x + i * 12, y - 96}, 2, kGold);
                c.circle(x + i * 12, y - 100, 4.5f, stone);
            }
            break;
        case 5:
            flower(c, x, y, 16, 6, stone, kGold);
            c.circle(x, y - 30, 6, rgb(0xfff4e0));
            break;
        case 6:
            for (int k = 0; k < 3; ++k) {
                // Three bells below each other, 30 apart, growing in half width from 12 to 18 to
                // 24.
                float yy = y - 30 - k * 30, w = 12 + k * 6;
                outlined(c, Path().poly(concat(arc(x, yy, w, 18, 0, 180, 14), std::vector<P>{{x - w, yy}, {x + w, yy}})), kGold, kGoldDark, 1.5f);
                c.circle(x, yy - 4, 3, stone);
            }
            break;
        case 7:
            for (int i = 0; i < 7; ++i) c.circle(x + (i % 3 - 1) * 10, y - 24 - (i / 3) * 12, 6, rgb(0xfff8f0));
            c.circle(x, y - 64, 7, stone);
            break;
        case 8:
            for (int k = 0; k < 3; ++k) {
                float yy = y - 28 - k * 26;
                outlined(c, Path().poly({{x, yy + 12}, {x + 10, yy}, {x, yy - 12}, {x - 10, yy}}), k == 1 ? stone : kGold, kGoldDark, 1.5f);
            }
            break;
        default: {
            Path moon;
            moon.poly(arc(x, y - 48, 44, 44, 200, 340, 26)).poly(arc(x, y - 32, 34, 30, 340, 200, 26), true);
            outlined(c, moon, rgb(0x1f9a92), kGoldDark, 2);
            for (int i = 0; i < 5; ++i) c.circle(x - 28 + i * 14, y - 86, 5, i % 2 ? rgb(0x2a5ac8) : rgb(0x3fae3a));
            break;
        }
    }
}

}  // namespace

// The x values are the ear centres from brideFace. The ears reach from y = 524 to 608, so 540 lies
// on the lobe. If the ears move, these have to move with them.
void brideEarrings(Canvas& c, int v) {
    earringAt(c, 246, 540, v);
    earringAt(c, 554, 540, v);
}

void brideNecklace(Canvas& c, int v) {
    Col stone = stoneColour(v);
    // Variant 10 is the silver set. The shapes below use `metal` and `metalDark` for their metal
    // parts, so the change needs no further special case.
    Col metal = v == 10 ? rgb(0xe8eef5) : kGold;
    Col metalDark = v == 10 ? rgb(0x8a96a8) : kGoldDark;
    // Draws a band around the neck and returns its points, so the caller can place stones on it.
    // The control point is lowered by twice `sag` because the curve goes only half of the way
    // towards it: with sag = 62 the middle is at about 393.5 - 62 = 331.5. The darker line below
    // is 3 wider, which leaves a rim of 1.5 on each side, so `width` has to be above 3.
    auto strand = [&](float sag, float width, Col col) {
        std::vector<P> pts = quadBezier({290, 392}, {405, 392 - sag * 2}, {522, 398}, 40);
        c.polyline(pts, width, shade(col, 0.6f));
        c.polyline(pts, width - 3, col);
        return pts;
    };
    switch ((v - 1) % 10) {
        case 0: {
            auto pts = strand(62, 20, metal);
            // Stones start and stop a little before the ends, where the necklace goes round the
            // neck. Writing the limit as i + 2 < size, not i < size - 2, keeps the unsigned count
            // from wrapping round on a short list.
            for (size_t i = 2; i + 2 < pts.size(); i += 4) c.circle(pts[i].x, pts[i].y, 6, stone);
            break;
        }
        case 1:
            for (int k = 0; k < 3; ++k) {
                // Three strands with sags of 62, 88 and 114, each hanging below the one before.
                auto pts = strand(62 + k * 26.0f, 9, metal);
                for (size_t i = 3; i + 3 < pts.size(); i += 6) c.circle(pts[i].x, pts[i].y, 4, stone);
            }
            break;
        case 2: {
            auto pts = strand(62, 6, rgb(0xfff4e8));
            for (size_t i = 0; i < pts.size(); i += 2) c.circle(pts[i].x, pts[i].y, 5, rgb(0xfffaf2));
            outlined(c, Path().poly(concat(arc(405, 250, 20, 20, 0, 180, 16), std::vector<P>{{405, 212}})), stone, metalDark, 2);
            break;
        }
        case 3: {
            auto pts = strand(62, 30, metal);
            for (size_t i = 2; i + 2 < pts.size(); i += 3) {
                c.circle(pts[i].x, pts[i].y, 6, stone);
                c.line(pts[i], {pts[i].x, pts[i].y - 22}, 2, metalDark);
                c.circle(pts[i].x, pts[i].y - 25, 4, rgb(0xfff4e0));
            }
            break;
        }
        case 4: {
            strand(56, 14, metal);
            // The long chain's control point lies far below its ends, so the middle comes down to
            // (380 - 80 + 384) / 4 = 171. The pendant at y = 168 hangs on that point; a different
            // control point needs a different pendant position.
            std::vector<P> haar = quadBezier({300, 380}, {405, -40}, {512, 384}, 48);
            c.polyline(haar, 7, metalDark);
            for (size_t i = 0; i < haar.size(); i += 3) c.circle(haar[i].x, haar[i].y, 5, stone);
            outlined(c, Path().circle(405, 168, 18), metal, metalDark, 2);
            c.circle(405, 168, 10, stone);
            break;
        }
        case 5: {
            auto pts = strand(66, 10, metal);
            for (size_t i = 1; i + 1 < pts.size(); i += 4) {
                outlined(c, Path().circle(pts[i].x, pts[i].y - 12, 9), metal, metalDark, 1.5f);
                c.circle(pts[i].x, pts[i].y - 12, 3, stone);
            }
            break;
        }
        case 6: {
            auto pts = strand(64, 6, metalDark);
            for (size_t i = 0; i < pts.size(); i += 2) c.circle(pts[i].x, pts[i].y, 6.5f, stone);
            break;
        }
        case 7: {
            auto pts = strand(70, 5, rgb(0x141414));
            for (size_t i = 0; i < pts.size(); i += 2) c.circle(pts[i].x, pts[i].y, 3.5f, rgb(0x101010));
            outlined(c, Path().poly({{405, 268}, {420, 240}, {405, 212}, {390, 240}}), metal, metalDark, 2);
            break;
        }
        case 8: {
            // This repeats the curve that `strand` would give for a sag of 62 (392 - 124 = 268),
            // but without drawing a band, because the flowers themselves form the necklace.
            std::vector<P> pts = quadBezier({290, 392}, {405, 268}, {522, 398}, 30);
            flowerString(c, pts, 16, 10, {stone, rgb(0xffffff), rgb(0xffb000)}, false);
            break;
        }
        default: {
            auto pts = strand(62, 16, metal);
            for (size_t i = 1; i + 1 < pts.size(); i += 3) c.circle(pts[i].x, pts[i].y, 5, rgb(0xdff4ff));
            c.poly(regularStar(405, 250, 18, 8, 4), rgb(0xdff4ff));
            break;
        }
    }
    badge(c, 548, 408, 12, v, stone);
}

namespace {

// Hair colours from black to golden brown, one per style.
Col hairColour(int v) {
    static const uint32_t colours[10] = {0x1c1414, 0x3b2314, 0x5a3218, 0x6e2c1a, 0x4a1530,
                                         0x3a2050, 0x16203a, 0x7a4020, 0x4e2a20, 0x6a4a22};
    return rgb(colours[(v - 1) % 10]);
}

// Mirrors an outline about the face's middle line, x = 400, so 250 becomes 550. Mirroring alone
// would reverse the direction in which the outline turns; going through the points backwards keeps
// it the same as in the original.
std::vector<P> mirrorX(const std::vector<P>& pts) {
    std::vector<P> out;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) out.push_back({800 - it->x, it->y});
    return out;
}

void braid(Canvas& c, P from, P to, float w, Col col) {
    // Neighbouring knots are 0.8 of the width apart, so they overlap and read as one plait. For
    // the braid of variant 3, about 531 long and 46 wide, this gives 531 / 36.8, cut down to 14,
    // and so 15 knots.
    int n = int(std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y)) / (w * 0.8f));
    for (int i = 0; i <= n; ++i) {
        P p = lerp(from, to, float(i) / std::max(1, n));
        // The knots shrink to 65 percent of their size at the end, and their tilt changes sides
        // from one to the next. The lower limit of 1 keeps both divisions valid for a braid
        // shorter than one step.
        float s = 1 - 0.35f * i / std::max(1, n);
        outlined(c, Path().ellipse(p.x, p.y, w * 0.55f * s, w * 0.5f * s, i % 2 ? 25.0f : -25.0f), col, shade(col, 0.5f), 2);
    }
}

}  // namespace

void brideHair(Canvas& c, int v) {
    Col col = hairColour(v);
    Col hi = shade(col, 1.14f);
    int style = (v - 1) % 10;
    // Cap, side hair, buns, curls and fringe are all gathered into one path, which is filled and
    // outlined once. Drawn separately, each part would show its own outline inside the hair.
    Path hair;
    hair.ellipse(400, 698, 194, 192);
    // Side masses: how far down and how wide, per style.
    float bottom = 150, width = 62;
    switch (style) {
        case 0: bottom = 150; width = 66; break;
        case 1: bottom = 470; width = 40; break;
        case 2: bottom = 430; width = 44; break;
        case 3: bottom = 250; width = 84; break;
        case 4: bottom = 200; width = 70; break;
        case 5: bottom = 430; width = 46; break;
        case 6: bottom = 440; width = 48; break;
        case 7: bottom = 90; width = 74; break;
        case 8: bottom = 450; width = 58; break;
        default: bottom = 440; width = 46; break;
    }
    std::vector<P> left;
    if (style == 7) {
        // Wavy edges.
        for (int i = 0; i <= 24; ++i) {
            float y = 720 - (720 - bottom) * i / 24.0f;
            // The outer edge goes down from y = 720 to `bottom`, drifting outwards by half of
            // `width`, with a sine wave of 14 on top.
            left.push_back({230 - width * 0.5f * i / 24 - 14 * std::sin(i * 0.9f), y});
        }
        for (int i = 24; i >= 0; --i) {
            float y = 720 - (720 - bottom) * i / 24.0f;
            // The inner edge comes back up with a smaller, shifted wave, so the two sides do not
            // look like copies. For `i` above 18, the lowest quarter, it widens inwards by up to
            // 36 and gives full ends.
            left.push_back({258 + (i > 18 ? (i - 18) * 6.0f : 0) - 10 * std::sin(i * 0.9f + 1), y});
        }
    } else {
        // Down the outer edge, across the rounded end, then up the inner edge to (262, 700). The
        // upper part lies under the cap ellipse, which hides where the side hair begins.
        left = concat(bezier({236, 760}, {206, 640}, {200 - width * 0.3f, 420}, {220 - width * 0.6f, bottom}, 20),
                      bezier({220 - width * 0.6f, bottom}, {240, bottom - 16}, {262, bottom + 10}, {266, bottom + 40}, 8));
        left = concat(left, bezier({266, bottom + 40}, {262, 450}, {254, 560}, {262, 700}, 16));
    }
    // Only the left side is designed; the right side is its mirror image. Anything that should
    // differ between the sides has to be added separately, as the side bun and the fringe are.
    hair.poly(left).poly(mirrorX(left));
    if (style == 3) {
        for (int i = 0; i < 26; ++i) {
            // Curls in an arc over the head: 26 circles from 200 degrees on the left, over the
            // crown, to -15 degrees on the right.
            float a = 200 - i * 8.6f;
            hair.circle(400 + 200 * std::cos(rad(a)), 700 + 190 * std::sin(rad(a)), 34);
        }
    }
    if (style == 1) hair.circle(400, 880, 74);
    if (style == 6) hair.circle(578, 440, 70);
    // The face window, cut with a soft middle parting.
    std::vector<P> window = concat(bezier({254, 600}, {250, 700}, {300, 766}, {392, 770}, 18),
                                   std::vector<P>{{400, 758}});
    window = concat(window, bezier({408, 770}, {500, 766}, {550, 700}, {546, 600}, 18));
    window = concat(window, arc(400, 600, 146, 190, 0, -180, 40));
    hair.poly(window, true);
    if (style == 4) {
        // A side-swept fringe over the left temple.
        hair.poly(concat(bezier({256, 650}, {270, 760}, {360, 790}, {430, 762}, 16),
                         bezier({430, 762}, {350, 740}, {290, 710}, {256, 650}, 16)));
    }
    outlined(c, hair, Paint::linear({400, 890}, hi, {400, 500}, col), shade(col, 0.45f), 3);
    // Strands and the parting.
    for (int i = 0; i < 6; ++i) {
        float x = 250 + i * 60.0f;
        // Highlights fan out from the crown at (400, 880), three to each side. They are
        // translucent, so the gradient beneath them still shows.
        c.polyline(quadBezier({400, 880}, {x, 860 - std::abs(x - 400) * 0.2f}, {x < 400 ? x - 30 : x + 30, 760}, 14), 2.5f,
                   withAlpha(shade(col, 1.6f), 0.45f));
    }
    c.polyline({{400, 888}, {400, 768}}, 3, withAlpha(shade(col, 0.5f), 0.9f));
    // Style accessories.
    switch (style) {
        case 1:
            for (int i = 0; i < 14; ++i) {
                float a = 180 + i * (180.0f / 13);
                flower(c, 400 + 78 * std::cos(rad(a)), 868 + 24 * std::sin(rad(a)), 11, 5, rgb(0xfffaf0), rgb(0xf2d060));
            }
            break;
        case 2: braid(c, {548, 600}, {520, 70}, 46, col); c.circle(520, 50, 14, rgb(0xe02050)); break;
        case 4: rose(c, 246, 762, 26, rgb(0xd81b3a)); leaf(c, {250, 740}, {214, 716}, 18, rgb(0x3f9b35)); break;
        case 5:
            braid(c, {238, 560}, {222, 80}, 40, col);
            braid(c, {562, 560}, {578, 80}, 40, col);
            break;
        case 6:
            for (int i = 0; i < 11; ++i) {
                float a = -60 + i * 22.0f;
                flower(c, 578 + 80 * std::cos(rad(a)), 440 + 80 * std::sin(rad(a)), 12, 5, rgb(0xfffaf0), rgb(0xf2d060));
            }
            break;
        case 9: {
            braid(c, {560, 560}, {560, 150}, 40, col);
            for (int i = -2; i <= 2; ++i) {
                // Five tassel threads spread from the braid's end. The colour index i + 4 runs
                // from 2 to 6, inside the range that variantColour accepts.
                c.line({560, 150}, {560 + i * 8.0f, 70}, 5, variantColour(i + 4));
                c.circle(560 + i * 8.0f, 64, 6, kGold);
            }
            break;
        }
        default: break;
    }
    badge(c, 246, 846, 16, v, shade(col, 1.8f));
}

// --- the figure (bride container coordinates) ---------------------------------------
// One model for every picture of the bride at full length: the head of the
// makeup bust at a quarter of its size, where the full figure's head
// container puts it in portrait (p -> (258 + p.x/4, 662 + p.y/4), the face's
// centre at (358, 814.5)), over a body of seven and a half heads whose axis
// runs under the face: shoulders at 740, waist at 604, feet at 66. Arms are
// 136 from shoulder to elbow and 128 from elbow to wrist in every pose.

namespace {

const float kFigureAxis = 358;

// Joints of one arm in the figure's coordinates. The arm drawing and the haldi paste both work
// from these three points, so a pose is changed in one place.
struct Arm {
    P shoulder, elbow, wrist;
};

// `side` -1 is the bride's right, on the picture's left.
Arm standingArm(float side) {
    // The arm hangs almost straight: from the shoulder 20 out and 134 down to the elbow, which is
    // 135.5 long, then 4 back in and 128 down to the wrist.
    return {{kFigureAxis + side * 52, 740}, {kFigureAxis + side * 72, 606}, {kFigureAxis + side * 68, 478}};
}

// Elbows out and hands before the hips, palms forward, for the haldi paste.
Arm haldiArm(float side) {
    const P shoulder{kFigureAxis + side * 52, 740};
    // The upper arm swings 28 degrees outwards, then the forearm turns 15 degrees back towards the
    // body. On the right side the elbow comes to about (474, 620) and the wrist to about (441,
    // 497). The lengths match standingArm, so the arms do not change size between poses.
    const P elbow = shoulder + P{side * std::sin(rad(28)), -std::cos(rad(28))} * 135.5f;
    const P wrist = elbow + P{-side * std::sin(rad(15)), -std::cos(rad(15))} * 128;
    return {shoulder, elbow, wrist};
}

// Returns the point at `distance` from `from` in the direction of `to`. The distance may be longer
// than the segment, which is how the hand gets placed beyond the wrist. The two points must
// differ, since their distance is a divisor.
P along(P from, P to, float distance) {
    P d = to - from;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    return from + d * (distance / len);
}

void brideArm(Canvas& c, const Arm& a, bool bangles) {
    const std::vector<P> limb = {a.shoulder, a.elbow, a.wrist};
    // The wide dark line under the narrower skin line leaves an outline of 2 on each side.
    c.polyline(limb, 22, kLine);
    c.polyline(limb, 18, kSkin);
    const P hand = along(a.elbow, a.wrist, 128 + 12);
    const P d = a.wrist - a.elbow;
    // The forearm's angle from hanging straight down: 0 for a vertical arm, about -15 for the
    // right arm in the haldi pose. Hand and bangles are turned by the same angle, so they stay in
    // line with the arm.
    const float tilt = std::atan2(d.x, -d.y) * 180 / kPi;
    outlined(c, Path().ellipse(hand.x, hand.y, 12, 16, tilt), kSkin, kLine, 2);
    c.circle(hand.x, hand.y + 2, 5, rgb(0xa8461c));
    if (bangles)
        for (int k = 0; k < 4; ++k) {
            // Bangles at 102, 109, 116 and 123 from the elbow, all just before the wrist at 128.
            const P at = along(a.elbow, a.wrist, 128 - 26 + k * 7.0f);
            c.ellipse(at.x, at.y, 12, 3, k % 2 ? kGold : rgb(0xd0101a), tilt);
        }
}

// Applies the head container's placement, then draws in head coordinates.
template <typename F>
void inHead(Canvas& c, F draw) {
    c.push();
    // The shift has to come before the scaling, so that it counts in the figure's units. For
    // example, the left eye at (311, 614) lands at (335.75, 815.5). In the other order the shift
    // itself would shrink to a quarter.
    c.translate(258, 662);
    c.scale(0.25f);
    draw();
    c.pop();
}

}  // namespace

// --- the dress (bride container coordinates) --------------------------------------

void brideDress(Canvas& c, int v) {
    const float ax = kFigureAxis;
    // The special colours of variants 1 and 10 have to be set before anything is derived from
    // `main`: the shaded gradient, the panels, the outlines and the veil all follow from it.
    Col main = variantColour(v, 0.8f, 0.82f);
    if (v == 1) main = rgb(0xc8102e);
    if (v == 10) main = rgb(0xf4ead0);
    Col trim = v == 3 ? rgb(0xd02040) : kGold;
    Col dark = shade(main, 0.55f);
    // Feet and anklets under the hem.
    for (float dx : {-16.0f, 16.0f}) {
        outlined(c, Path().ellipse(ax + dx, 66, 16, 10), kSkin, kLine, 2);
        c.polyline(arc(ax + dx, 74, 14, 4, 180, 360, 10), 3, kGold);
    }
    // Lehenga: flared skirt made of alternating panels, with a broad border.
    std::vector<P> hem = arc(ax, 96, 188, 34, 180, 360, 40);
    Path skirt;
    skirt.poly(concat(std::vector<P>{{ax - 46, 604}}, concat(hem, std::vector<P>{{ax + 46, 604}})));
    outlined(c, skirt, Paint::linear({ax, 80}, dark, {ax, 604}, main), shade(main, 0.35f), 3);
    for (int i = -4; i <= 4; ++i) {
        if (i % 2 == 0) continue;
        float x0 = ax + i * 6.0f, x1 = ax + i * 40.0f;
        // Only the odd values -3, -1, 1 and 3 are drawn, which leaves plain cloth between the
        // lighter panels. The cosine bends their lower ends along the hem: about y = 68 for the
        // inner panels and 81 for the outer ones.
        c.poly({{x0 - 4, 600}, {x0 + 4, 600}, {x1 + 20, 96 - 30 * std::cos(i * 0.35f)}, {x1 - 20, 96 - 30 * std::cos(i * 0.35f)}},
               withAlpha(shade(main, 1.25f), 0.45f));
    }
    std::vector<P> upperHem = arc(ax, 150, 176, 32, 180, 360, 40);
    c.polyline(upperHem, 16, trim);
    c.polyline(hem, 12, trim);
    // A fixed seed for each variant keeps the scattered motifs in the same places in every run.
    // The order of the random calls is part of that: an extra call, or x drawn before y, would
    // move them all.
    Rng rng(uint32_t(v * 101));
    for (int i = 0; i < 40; ++i) {
        float y = rng.uniform(190, 580);
        // Half the skirt's width at this height: 46 at the waist, about 160 at y = 190. The factor
        // 0.9 below keeps the motifs clear of the side outlines.
        float spread = 46 + (604 - y) / 508 * 140;
        float x = ax + rng.uniform(-spread, spread) * 0.9f;
        if (v % 2) flower(c, x, y, 7, 5, trim, shade(trim, 0.7f));
        else c.poly(regularStar(x, y, 6, 2.5f, 4), trim);
    }
    // Waist and midriff.
    c.rect(ax - 40, 604, ax + 40, 622, kSkin);
    c.rect(ax - 46, 598, ax + 46, 610, trim);
    // Arms hanging beside the body, with bangles and hennaed hands.
    for (float side : {-1.0f, 1.0f}) brideArm(c, standingArm(side), true);
    // Blouse with short sleeves.
    Path blouse;
    // brideHaldi uses the same outline, so a new cut has to be entered in both places.
    blouse.poly({{ax - 44, 620}, {ax - 50, 700}, {ax - 60, 742}, {ax - 30, 752}, {ax - 12, 742}, {ax + 12, 742},
                 {ax + 30, 752}, {ax + 60, 742}, {ax + 50, 700}, {ax + 44, 620}});
    outlined(c, blouse, main, shade(main, 0.35f), 2.5f);
    c.polyline({{ax - 30, 752}, {ax - 12, 742}, {ax + 12, 742}, {ax + 30, 752}}, 5, trim);
    for (float side : {-1.0f, 1.0f})
        outlined(c, Path().poly({{ax + side * 46, 752}, {ax + side * 76, 736}, {ax + side * 74, 700}, {ax + side * 50, 706}}),
                 main, shade(main, 0.35f), 2);
    // Neck and collarbone.
    c.fill(Path().rect(ax - 11, 738, ax + 11, 772), Paint::linear({ax - 11, 0}, kSkinShade, {ax + 4, 0}, kSkin));
    // Dupatta over the left shoulder, falling to the right hip.
    Col veil = v == 10 ? rgb(0xd02040, 0.6f) : withAlpha(shade(turnHue(main, 30), 1.2f), 0.6f);
    Path dupatta;
    dupatta.poly({{ax - 62, 746}, {ax - 30, 756}, {ax + 40, 560}, {ax + 96, 300}, {ax + 70, 290}, {ax + 10, 540}});
    c.fill(dupatta, veil);
    c.polyline({{ax - 30, 756}, {ax + 40, 560}, {ax + 96, 300}}, 5, trim);
    badge(c, ax + 150, 130, 16, v, shade(main, 0.8f));
}

// --- compositions -------------------------------------------------------------------

void brideHead(Canvas& c, const BrideLook& look, bool fullFigure) {
    // The layers go from back to front. Whites and eyeballs come before the face, whose openings
    // show them; make-up lies on the skin; the necklace comes before the hair, so that long hair
    // falls over it; earrings, nose ring and tikka come last, because they rest on the hair or
    // reach into it.
    brideEyeWhites(c);
    // A value of 0 means that a layer is not chosen. Shadow, blush, bindi and jewellery are then
    // left out, but eyeballs, lashes, lips and hair cannot be missing, so they fall back to
    // variant 1. With the eyes closed, eyeballs and lashes are skipped.
    if (!look.happy) brideEyeballs(c, std::max(1, look.eyeball));
    brideFace(c, look.happy);
    if (look.eyeShadow) brideEyeShadow(c, look.eyeShadow);
    if (!look.happy) brideEyeLash(c, std::max(1, look.eyeLash));
    brideLips(c, std::max(1, look.lips));
    if (look.blush) brideBlush(c, look.blush);
    if (look.necklace) {
        c.push();
        // At full length the necklace sits 12 higher and 2 further right in head units, which is
        // only 3 and 0.5 in the figure after scaling. The surrounding push and pop keep the shift
        // from reaching the hair and the other layers.
        if (fullFigure) c.translate(2, 12);
        brideNecklace(c, look.necklace);
        c.pop();
    }
    if (look.bindi) brideBindi(c, look.bindi);
    brideHair(c, std::max(1, look.hair));
    if (look.earrings) brideEarrings(c, look.earrings);
    if (look.noseRing) brideNoseRing(c, look.noseRing);
    if (look.tikka) brideTikka(c, look.tikka);
}

void brideBust(Canvas& c, const BrideLook& look) {
    // The body comes first, so that chin, necklace and hair lie over the neck and the blouse.
    brideBody(c);
    brideHead(c, look, false);
}

void brideFull(Canvas& c, const BrideLook& look) {
    // The dress comes before the head, so the face covers the top of the neck and long hair falls
    // over the shoulders. A look without a dress gets variant 1.
    brideDress(c, std::max(1, look.dress));
    inHead(c, [&] { brideHead(c, look, true); });
}

void brideHaldi(Canvas& c) {
    const float ax = kFigureAxis;
    const Col dress = rgb(0xfdd835), dressDark = rgb(0xf9a825), edge = rgb(0xa07000), border = rgb(0xe53935);
    // Bare shins and feet under a lehenga that ends above the ankles.
    for (float side : {-1.0f, 1.0f}) {
        // The legs start at y = 190, above the skirt's hem at about 165 here. The skirt is drawn
        // next and hides their upper ends. brideHaldiPaste uses the same 31 from the axis.
        const float x = ax + side * 31;
        c.polyline({{x, 190}, {x, 84}}, 26, kLine);
        c.polyline({{x, 190}, {x, 84}}, 22, kSkin);
        outlined(c, Path().ellipse(x + side * 8, 70, 22, 11), kSkin, kLine, 2);
        c.polyline(arc(x, 96, 12, 4, 180, 360, 10), 3, kGold);
    }
    Path skirt;
    skirt.poly(concat(std::vector<P>{{ax - 46, 604}}, concat(arc(ax, 190, 150, 26, 180, 360, 36), std::vector<P>{{ax + 46, 604}})));
    outlined(c, skirt, Paint::linear({ax, 170}, dressDark, {ax, 604}, dress), edge, 3);
    c.polyline(arc(ax, 198, 146, 24, 180, 360, 36), 12, border);
    // Nine flowers from 120 left to 120 right. The sine lowers the middle one to y = 172 while the
    // outer ones stay at 192, so the row follows the curve of the border.
    for (int i = 0; i < 9; ++i) flower(c, ax - 120 + i * 30.0f, 192 - 20 * std::sin(kPi * i / 8), 7, 5, rgb(0xff9800), kWhite);
    c.rect(ax - 40, 604, ax + 40, 622, kSkin);
    c.rect(ax - 46, 598, ax + 46, 610, border);
    // No bangles here, which leaves the forearms free for the paste.
    for (float side : {-1.0f, 1.0f}) brideArm(c, haldiArm(side), false);
    Path blouse;
    blouse.poly({{ax - 44, 620}, {ax - 50, 700}, {ax - 60, 742}, {ax - 30, 752}, {ax - 12, 742}, {ax + 12, 742},
                 {ax + 30, 752}, {ax + 60, 742}, {ax + 50, 700}, {ax + 44, 620}});
    outlined(c, blouse, Paint::linear({ax, 620}, dressDark, {ax, 752}, dress), edge, 2.5f);
    for (float side : {-1.0f, 1.0f})
        outlined(c, Path().poly({{ax + side * 46, 752}, {ax + side * 76, 736}, {ax + side * 78, 702}, {ax + side * 52, 706}}),
                 dress, edge, 2);
    for (int i = 0; i < 5; ++i) flower(c, ax - 24 + i * 12.0f, 738, 5, 5, border, kWhite);
    c.fill(Path().rect(ax - 11, 738, ax + 11, 772), Paint::linear({ax - 11, 0}, kSkinShade, {ax + 4, 0}, kSkin));
    // A string of marigolds for jewellery, and the bride's own face.
    flowerString(c, quadBezier({ax - 40, 748}, {ax, 690}, {ax + 40, 748}, 16), 9, 6, {rgb(0xff9800), rgb(0xffd000)});
    inHead(c, [&] { brideHead(c, BrideLook{}, true); });
}

// Only the paste, meant to go on top of brideHaldi in the same coordinates. It finds the arms
// through haldiArm, but the shins, feet and face positions are repeated as numbers, so a change of
// pose there has to be made here too.
void brideHaldiPaste(Canvas& c) {
    const Col paste = withAlpha(rgb(0xffb300), 0.88f);
    auto grainy = [&](float x, float y, float rx, float ry, float grain) {
        c.ellipse(x, y, rx, ry, paste);
        // Lighter and darker specks of turmeric make the paste grainy.
        for (int i = 0; i < 6; ++i) {
            // Each speck is turned by about 137.5 degrees from the one before and sits at 0.6 of
            // the patch's radii. Six of them spread evenly without forming a line and stay inside
            // the patch.
            const float a = i * 2.39996f;
            c.circle(x + rx * 0.6f * std::cos(a), y + ry * 0.6f * std::sin(a), grain, rgb(i % 2 ? 0xffd54f : 0xe69100));
        }
    };
    // Forehead, cheeks and chin, leaving the eyes and the lips free.
    inHead(c, [&] {
        // Sizes here are in head units, so a grain of 6 becomes 1.5 in the figure, close to the 2
        // used directly for the feet. The chin patch ends at y = 444, just under the lower lip,
        // and the forehead patch starts at 690, above the brows.
        grainy(400, 712, 92, 22, 6);
        grainy(302, 505, 40, 28, 6);
        grainy(498, 505, 40, 28, 6);
        grainy(400, 428, 44, 16, 6);
    });
    for (float side : {-1.0f, 1.0f}) {
        const Arm a = haldiArm(side);
        // The paste begins 40 down the upper arm, at about y = 705, where the sleeve ends. At 14
        // wide on an arm of 18 it leaves a rim of skin on each side.
        c.polyline({along(a.shoulder, a.elbow, 40), a.elbow, a.wrist}, 14, paste);
        const P hand = along(a.elbow, a.wrist, 140);
        c.circle(hand.x, hand.y, 10, paste);
        const float x = kFigureAxis + side * 31;
        c.polyline({{x, 156}, {x, 88}}, 16, paste);
        grainy(x + side * 8, 70, 17, 7, 2);
    }
}

// --- pictures ---------------------------------------------------------------------------

void addBridePictures() {
    setGroup("bride");
    // The numbers are the picture's width and height, then the point of the drawing that becomes
    // its centre. Lips, for example, cover x from 341 to 461 and y from 426 to 496. Art that grows
    // beyond its rectangle needs a larger size here.
    layer("SV_Character1.png", 600, 520, 400, 180, [](Canvas& c) { brideBody(c); });
    layer("SV_Character5.png", 360, 500, 396, 629, [](Canvas& c) { brideFace(c); });
    layer("MV_EyeWhitePart.png", 320, 100, 401, 614, [](Canvas& c) { brideEyeWhites(c); });
    // Ten variants, matching the ten entries of the colour tables. Each lambda copies `v`, so a
    // picture keeps its own number even when it is drawn after the loop has moved on.
    for (int v = 1; v <= 10; ++v) {
        layer(nameOf("MV_EyeballUsed%d.png", v), 320, 100, 402, 617, [v](Canvas& c) { brideEyeballs(c, v); });
        layer(nameOf("MV_EyeShadow%d.png", v), 340, 110, 400, 614, [v](Canvas& c) { brideEyeShadow(c, v); });
        layer(nameOf("MV_EyeLash%d.png", v), 340, 110, 402, 620, [v](Canvas& c) { brideEyeLash(c, v); });
        layer(nameOf("MV_Lips%d.png", v), 120, 70, 401, 461, [v](Canvas& c) { brideLips(c, v); });
        layer(nameOf("MV_Blush%d.png", v), 340, 130, 400, 491, [v](Canvas& c) { brideBlush(c, v); });
        // The scope object needs a name: an unnamed one would be destroyed at the end of its own
        // statement, before the drawing starts. Necklace, hair and dress are the three routines
        // here that place a badge, so only their pictures open the scope.
        layer(nameOf("MV_Necklace%d.png", v), 340, 700, 398, 82, [v](Canvas& c) { Badges numbered; brideNecklace(c, v); });
        layer(nameOf("MV_Bindi%d.png", v), 44, 60, 400, 679, [v](Canvas& c) { brideBindi(c, v); });
        layer(nameOf("MV_Hair%d.png", v), 480, 1000, 403, 468, [v](Canvas& c) { Badges numbered; brideHair(c, v); });
        layer(nameOf("MV_Earing%d.png", v), 400, 210, 396, 481, [v](Canvas& c) { brideEarrings(c, v); });
        layer(nameOf("MV_Nosering%d.png", v), 210, 270, 487, 567, [v](Canvas& c) { brideNoseRing(c, v); });
        layer(nameOf("MV_Tikka%d.png", v), 80, 230, 398, 810, [v](Canvas& c) { brideTikka(c, v); });
        // Unlike the others, this picture is cut from the figure's coordinates. Its height of 720
        // around y = 412 covers 52 to 772, from just below the feet to the top of the neck.
        layer(nameOf("DV_Dress%d.png", v), 480, 720, 406, 412, [v](Canvas& c) { Badges numbered; brideDress(c, v); });
    }
}

}  // namespace gen
