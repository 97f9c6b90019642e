// Haldi paste making, haldi application, mandap and doli decoration. The set
// pieces are drawn in scene coordinates at the places the game puts them.
#include <cmath>

#include "art.h"
#include "figures.h"
#include "registry.h"
#include "words.h"

namespace gen {

namespace {

// Shared by the scene heap HMK_Haldi1 and its panel picture HMK_PanelItem1, so the powder keeps
// one colour in both places.
const Col kHaldi = rgb(0xffc107);

// The label is centred at y = 22 and the callers fit their thumbnail into a box starting at y =
// 40, so the lower strip of the card belongs to the text. The name goes through tr() here, when
// the card is drawn, which is why callers pass strings marked with N_ and not translated ones.
void toolCard(Canvas& c, float w, float h, const char* name) {
    card(c, w, h, rgb(0x6a1b9a));
    say(c, tr(name), w / 2, 22, 20, {w - 24, 32});
}

// --- haldi paste ----------------------------------------------------------------------

void haldiBackground(Canvas& c) {
    // The gradient starts at y = 300 because the floor mat, painted further down, covers
    // everything below that height.
    c.fill(Path().rect(0, 0, 1024, 1024), Paint::linear({0, 300}, rgb(0xffe082), {0, 1024}, rgb(0xfff8e1)));
    // Marigold curtains hanging from the top, a mat on the floor.
    for (int i = 0; i < 16; ++i) {
        // Sixteen strings 64 apart run from x = 32 to x = 992, leaving the same margin of 32 at
        // both sides. Their lower ends cycle through 640, 700 and 760.
        float x = 32 + i * 64.0f;
        flowerString(c, {{x, 1024}, {x, 640.0f + (i % 3) * 60}}, 20, 12, {rgb(0xff9800), rgb(0xffd000)});
    }
    c.fill(Path().rect(0, 0, 1024, 300), Paint::linear({0, 0}, rgb(0xc8a165), {0, 300}, rgb(0xe6c68c)));
    for (int i = 0; i < 10; ++i) c.rect(0, i * 30.0f, 1024, i * 30.0f + 6, rgb(0xb38b50, 0.6f));
    for (int i = 0; i < 4; ++i) {
        // Centres fall at 128, 384, 640 and 896. These pale panels come last so that they tint the
        // wall and the garlands behind them, and their low alpha keeps both visible.
        float x = 128 + i * 256.0f;
        c.fill(Path().poly({{x - 80, 560}, {x + 80, 560}, {x + 60, 900}, {x - 60, 900}}), rgb(0xfff3c4, 0.35f));
    }
}

void table(Canvas& c) {
    // A low carved wooden table; its top is under the bowl.
    Col wood = rgb(0x8d5a2b);
    // The legs go first: they reach up to y = 420, and the front board drawn next from y = 380
    // hides their upper ends. The top is a trapezoid narrowing from 570 to 502 units, which makes
    // it look seen from slightly above.
    outlined(c, Path().rect(120, 110, 160, 420), shade(wood, 0.8f), shade(wood, 0.45f), 3);
    outlined(c, Path().rect(602, 110, 642, 420), shade(wood, 0.8f), shade(wood, 0.45f), 3);
    outlined(c, Path().rect(100, 380, 662, 440), Paint::linear({0, 380}, shade(wood, 0.8f), {0, 440}, wood), shade(wood, 0.45f), 3);
    for (int i = 0; i < 8; ++i) flower(c, 135 + i * 70.0f, 410, 12, 6, kGold, rgb(0xc62828));
    outlined(c, Path().poly({{96, 440}, {666, 440}, {632, 482}, {130, 482}}), Paint::linear({0, 440}, shade(wood, 1.1f), {0, 482}, shade(wood, 1.3f)),
             shade(wood, 0.45f), 3);
}

void powderHeap(Canvas& c, float x, float y, float w, float h, Col colour) {
    Path heap;
    heap.poly(concat(arc(x, y - h * 0.3f, w / 2, h * 0.8f, 0, 180, 24), arc(x, y - h * 0.3f, w / 2, h * 0.2f, 180, 360, 16)));
    outlined(c, heap, Paint::radial({x - w * 0.15f, y + h * 0.3f}, w * 0.7f, shade(colour, 1.2f), shade(colour, 0.8f)), shade(colour, 0.55f), 2);
    // The speck pattern is seeded from the position: (432, 584) gives 1880, while both panel heaps
    // at (75, 50) give 275. Keep x * 3 + y non-negative, since converting a negative float to an
    // unsigned integer is undefined.
    Rng rng(uint32_t(x * 3 + y));
    for (int i = 0; i < 18; ++i) c.circle(x + rng.uniform(-w * 0.35f, w * 0.35f), y + rng.uniform(-h * 0.3f, h * 0.3f), 2, shade(colour, 0.7f));
}

// Uses the same body rectangle, (20, 8) to (170, 168), as jarFront, so the two pictures line up
// when one is laid over the other. Change the shape in both together.
void jarBack(Canvas& c) {
    c.roundRect(20, 8, 170, 168, 30, rgb(0xcfe8f0, 0.55f));
    c.roundRect(30, 168, 160, 186, 6, rgb(0xb0bec5));
    c.roundRect(24, 182, 166, 198, 6, rgb(0xc62828));
}

// The inner rounded rectangle is a hole inset by 6, which leaves a rim of glass and a transparent
// middle. Whatever lies behind this picture stays visible, apart from the highlight and the red
// band painted over it.
void jarFront(Canvas& c) {
    Path glass;
    glass.roundRect(20, 8, 170, 168, 30).roundRect(26, 14, 164, 162, 26, true);
    c.fill(glass, rgb(0x607d8b, 0.8f));
    c.roundRect(34, 24, 52, 150, 8, rgb(0xffffff, 0.45f));
    c.rect(20, 130, 170, 146, rgb(0xc62828, 0.85f));
}

// The cap is added on top of h, so the whole bottle is h + 16 high: with y = 8 and h = 150 it ends
// at 174. The corner radius is a fixed 12, so w has to be more than 24 for the bottom corners not
// to cross.
void bottle(Canvas& c, float x, float y, float w, float h, Col liquid, Col glassLine) {
    // (x, y) bottom centre.
    Path body;
    // The contour runs counter-clockwise from the left wall: round the two bottom corners, up the
    // right wall to 0.6 h, in to the neck at 0.8 h, then back down the left. Arc directions have
    // to follow this order or the outline would cross itself.
    body.poly(concat(concat(std::vector<P>{{x - w / 2, y + 12}}, arc(x - w / 2 + 12, y + 12, 12, 12, 180, 270, 6)),
                     concat(arc(x + w / 2 - 12, y + 12, 12, 12, 270, 360, 6),
                            std::vector<P>{{x + w / 2, y + h * 0.6f}, {x + w * 0.18f, y + h * 0.8f}, {x + w * 0.18f, y + h},
                                           {x - w * 0.18f, y + h}, {x - w * 0.18f, y + h * 0.8f}, {x - w / 2, y + h * 0.6f}})));
    c.fill(body, rgb(0xe3f2fd, 0.5f));
    // The liquid stops at 0.56 h, just below the shoulder at 0.6 h, so a plain rounded rectangle
    // fits inside the straight part. The body is then outlined again with an almost clear fill, to
    // put the glass line over the liquid.
    c.fill(Path().roundRect(x - w / 2 + 5, y + 5, x + w / 2 - 5, y + h * 0.56f, 10), liquid);
    outlined(c, body, rgb(0xffffff, 0.12f), glassLine, 3);
    c.roundRect(x - w * 0.22f, y + h, x + w * 0.22f, y + h + 16, 4, rgb(0xc62828));
    c.roundRect(x - w / 2 + 10, y + 18, x - w / 2 + 20, y + h * 0.5f, 4, rgb(0xffffff, 0.45f));
}

// The second contour is a hole, so just the glass wall is painted and the inside stays
// transparent. Its eight points are repeated as the milk shape in HMK_Milk.png and
// HMK_PanelItem4.png; move them together or the milk no longer meets the glass.
void milkBottleGlass(Canvas& c) {
    Path glass;
    glass.poly({{15, 10}, {115, 10}, {115, 160}, {85, 196}, {85, 232}, {45, 232}, {45, 196}, {15, 160}})
        .poly({{22, 17}, {108, 17}, {108, 157}, {78, 192}, {78, 226}, {52, 226}, {52, 192}, {22, 157}}, true);
    c.fill(glass, rgb(0x78909c, 0.9f));
}

// The haldi bride is the full figure of the bride model in her haldi pose,
// at the size where the scene's checkpoints lie on her face, arms and feet:
// the face's centre at (388, 914), the feet at (359, 215) and (417, 215).
template <typename F>
void haldiBride(Canvas& c, F draw) {
    // The translation has to precede the scale so that it is measured in scene units: a figure
    // point (x, y) lands at (55.1 + 0.93 x, 156.5 + 0.93 y). For instance (358, 814.5) goes to
    // about (388, 914), the face's centre. The bride and her paste both pass through here, which
    // keeps them aligned; push and pop leave the caller's transform as it was.
    c.push();
    c.translate(55.1f, 156.5f);
    c.scale(0.93f);
    draw();
    c.pop();
}

// --- mandap -----------------------------------------------------------------------------

Col designColour(int design) { return variantColour(design, 0.8f, 0.88f); }

// The ornament repeats every four designs: 1, 5 and 9 get a garland, 2, 6 and 10 leaves, 3 and 7
// beads, 4 and 8 slanted stripes. The loops test where an ornament starts, not where it ends, and
// the gold bands are painted last, over the ornament at both ends of the shaft.
void pillar(Canvas& c, float x, float y0, float y1, float w, Col col, int design) {
    outlined(c, Path().rect(x - w / 2, y0, x + w / 2, y1), Paint::linear({x - w / 2, 0}, shade(col, 0.8f), {x + w / 2, 0}, shade(col, 1.2f)),
             shade(col, 0.45f), 3);
    switch (design % 4) {
        case 0:
            for (float y = y0 + 20; y < y1; y += 40) c.line({x - w / 2, y}, {x + w / 2, y + 20}, 6, shade(col, 1.4f));
            break;
        case 1: flowerString(c, {{x, y1}, {x, y0 + 10}}, 22, w * 0.35f, {rgb(0xffd000), rgb(0xff9800)}); break;
        case 2:
            for (float y = y0 + 30; y < y1; y += 60) leaf(c, {x, y}, {x + w * 0.9f, y + 30}, w * 0.5f, rgb(0x43a047));
            break;
        default:
            for (float y = y0 + 16; y < y1; y += 32) c.circle(x, y, w * 0.18f, kGold);
            break;
    }
    c.rect(x - w / 2 - 8, y1 - 16, x + w / 2 + 8, y1, kGold);
    c.rect(x - w / 2 - 8, y0, x + w / 2 + 8, y0 + 16, kGold);
}

}  // namespace

// The rim is an ellipse centred 42 s above y and the wall hangs 130 s below that centre, so the
// body runs from y - 88 s to the rim's far edge at y + 82 s. The wall contour follows the near rim
// from left to right and returns along the bottom; the dark opening is then filled separately.
void haldiBowlBack(Canvas& c, float x, float y, float s) {
    Col brass = rgb(0xd4a017);
    Path body;
    body.poly(concat(arc(x, y + 42 * s, 150 * s, 40 * s, 180, 360, 32), arc(x, y + 42 * s, 150 * s, 130 * s, 0, -180, 32)));
    outlined(c, body, Paint::linear({x, y - 88 * s}, shade(brass, 0.6f), {x, y + 42 * s}, shade(brass, 1.2f)), shade(brass, 0.4f), 3);
    c.fill(Path().ellipse(x, y + 42 * s, 150 * s, 40 * s), Paint::linear({x, y + 2 * s}, shade(brass, 0.45f), {x, y + 82 * s}, shade(brass, 0.85f)));
    c.ellipse(x, y - 86 * s, 60 * s, 10 * s, shade(brass, 0.5f));
}

// Repeats the wall contour of haldiBowlBack but leaves the opening unpainted. Contents placed
// between the two pictures therefore show above the near rim and disappear behind the wall,
// provided both are drawn with the same x, y and s.
void haldiBowlFront(Canvas& c, float x, float y, float s) {
    Col brass = rgb(0xd4a017);
    // The front half of the rim and the outer wall in front of the contents.
    Path front;
    front.poly(concat(arc(x, y + 42 * s, 150 * s, 40 * s, 180, 360, 32), arc(x, y + 42 * s, 150 * s, 130 * s, 0, -180, 32)));
    outlined(c, front, Paint::linear({x, y - 88 * s}, shade(brass, 0.7f), {x, y + 42 * s}, shade(brass, 1.25f)), shade(brass, 0.4f), 3);
    c.polyline(arc(x, y + 42 * s, 150 * s, 40 * s, 180, 360, 32), 8 * s, shade(brass, 1.35f));
    // Seven dots from 200 to 339.8 degrees stay in the lower half of their ellipse, so they lie on
    // the front wall below the rim.
    for (int i = 0; i < 7; ++i) {
        float a = 200 + i * 23.3f;
        c.circle(x + 120 * s * std::cos(rad(a)), y + 42 * s + 70 * s * std::sin(rad(a)) - 10 * s, 7 * s, rgb(0xc62828));
    }
}

// --- mandap set pieces ---------------------------------------------------------------------

void mandapBase(Canvas& c) {
    // The beam's top edge, y = 640, is the line that the canopy, the toran and the side pieces of
    // the crown in mandapDecoration stand on. Moving it means moving those as well.
    outlined(c, Path().rect(58, 584, 710, 640), Paint::linear({0, 584}, rgb(0x8e1b3a), {0, 640}, rgb(0xc62848)), rgb(0x4a0a1a), 3);
    c.rect(58, 604, 710, 620, kGold);
    // Seventeen dots 38.5 apart run from 76 to 692, which is 18 in from either end of the beam.
    for (int i = 0; i < 17; ++i) c.circle(76 + i * 38.5f, 612, 6, rgb(0xc62828));
}

namespace {
// Each higher pot is 18% of h smaller and the spacing shrinks with it. With h = 90 and three pots
// the heights are 90, 73.8 and 57.6, at offsets 0, about 59 and about 106. The scale turns
// negative at the seventh pot, so count must not exceed 6. The final argument is true for the
// topmost pot alone.
void potStack(Canvas& c, float x, float y, float h, int count) {
    for (int i = 0; i < count; ++i) {
        float s = 1 - i * 0.18f;
        kalash(c, x, y + i * h * 0.72f * (1 - i * 0.09f), h * s, variantColour(2 + i * 3, 0.6f, 0.8f), i == count - 1);
    }
}
}  // namespace

void mandapBackKalash(Canvas& c) {
    potStack(c, 190, 488, 90, 3);
    potStack(c, 578, 488, 90, 3);
}

void mandapFrontKalash(Canvas& c) {
    kalash(c, 384, 300, 150, rgb(0xb87333));
    diya(c, 250, 302, 70);
    diya(c, 518, 302, 70);
}

// Draws one decoration in scene coordinates, for the full-size layers as well as the tool
// thumbnails. Categories 1 to 5 have their own case and 6 falls to the default. Designs count from
// 1: the colour comes from the design number, while the shape is picked by a remainder and so
// recurs in another colour.
void mandapDecoration(Canvas& c, int category, int design) {
    Col col = designColour(design);
    switch (category) {
        case 1:  // pillars
            // The thin pillars at the back are drawn before the thick front ones. The front pair
            // starts at y = -130, below the scene's origin, and the category's slot reaches down
            // to -140 to hold it.
            pillar(c, 228, 200, 600, 30, shade(col, 1.2f), design);
            pillar(c, 540, 200, 600, 30, shade(col, 1.2f), design);
            pillar(c, 118, -130, 610, 46, col, design);
            pillar(c, 650, -130, 610, 46, col, design);
            break;
        case 2: {  // canopy over the beam
            // Designs 1, 5 and 9 give a triangle, 2, 6 and 10 a dome, 3 and 7 a stepped roof, 4
            // and 8 a cloth with a curved top. They share the base line y = 640, so the one
            // gradient and the trimming below suit every shape.
            int shape = (design - 1) % 4;
            Path roof;
            if (shape == 0) roof.poly({{60, 640}, {708, 640}, {384, 860}});
            else if (shape == 1) roof.poly(concat(std::vector<P>{{70, 640}}, concat(arc(384, 640, 314, 220, 180, 0, 40), std::vector<P>{{698, 640}})));
            else if (shape == 2) roof.poly({{60, 640}, {708, 640}, {620, 740}, {540, 740}, {500, 840}, {268, 840}, {228, 740}, {148, 740}});
            else roof.poly(concat(std::vector<P>{{60, 640}, {708, 640}}, droop({708, 860}, {60, 860}, -20, 24)));
            outlined(c, roof, Paint::linear({0, 640}, shade(col, 0.75f), {0, 860}, shade(col, 1.2f)), shade(col, 0.4f), 4);
            // The step of 53 equals a pennant's width, so the twelve touch without gaps from x =
            // 70 to 706 and hang 28 down over the beam.
            for (int i = 0; i < 12; ++i) c.poly({{70 + i * 53.0f, 640}, {123 + i * 53.0f, 640}, {96.5f + i * 53.0f, 612}}, kGold);
            c.polyline({{80, 668}, {688, 668}}, 6, kGold);
            break;
        }
        case 3: {  // drapes between the back pillars
            Col cloth = withAlpha(shade(col, 1.15f), 0.9f);
            // The sign mirrors one drape about x = 384. For side = 1 the cloth spans 424 to 634 at
            // the top, and the curve gathers it to a strip from 614 to 634 at y = 320; the point
            // pushed afterwards closes that lower edge.
            for (float side : {-1.0f, 1.0f}) {
                float outer = 384 + side * 250, inner = 384 + side * 40;
                std::vector<P> d = concat(std::vector<P>{{outer, 630}, {inner, 630}},
                                          bezier({inner, 630}, {384 + side * 120, 520}, {outer - side * 10, 430}, {outer - side * 20, 320}, 20));
                d.push_back({outer, 320});
                c.fill(Path().poly(d), Paint::linear({inner, 0}, cloth, {outer, 0}, shade(cloth, 0.75f)));
                c.circle(outer - side * 12, 440, 12, kGold);
            }
            flowerString(c, droop({140, 626}, {628, 626}, 30, 30), 20, 10, {rgb(0xffffff), col});
            break;
        }
        case 4: {  // toran swags over the beam
            for (int i = 0; i < 4; ++i) {
                // Four swags of 157 meet end to end from x = 70 to 698. The sag depends on the
                // design: 30, 38 or 46.
                float x0 = 70 + i * 157.0f;
                flowerString(c, droop({x0, 700}, {x0 + 157, 700}, 30 + (design % 3) * 8, 20), 17, 10, {col, rgb(0xffd000)});
                c.line({x0, 700}, {x0, 640}, 3, rgb(0x2f7a2a));
            }
            for (int i = 0; i < 14; ++i) leaf(c, {90 + i * 45.0f, 640}, {90 + i * 45.0f, 580}, 24, i % 2 ? rgb(0x43a047) : rgb(0x2e7d32));
            break;
        }
        case 5: {  // flower stands at the sides, on the floor in front of the pillars
            const float floor = 262;  // the front of the floor, just above the panel
            for (float x : {160.0f, 608.0f}) {
                c.ellipse(x, floor + 2, 40, 7, rgb(0x3e2723, 0.3f));
                outlined(c, Path().poly({{x - 30, floor}, {x + 30, floor}, {x + 44, floor + 90}, {x - 44, floor + 90}}), shade(col, 0.8f), shade(col, 0.4f), 3);
                for (int k = 0; k < 9; ++k) {
                    // Nine flowers at 17.5 degree steps fan from 20 to 160 degrees, symmetric
                    // about the vertical. The middle one (k = 4) is at 90 degrees, straight above
                    // the pot at y = 262 + 100 + 90 = 452. The stem is drawn first so that the
                    // blossom covers its end.
                    float a = 20 + k * 17.5f;
                    float fx = x + 70 * std::cos(rad(a)), fy = floor + 100 + 90 * std::sin(rad(a));
                    c.line({x, floor + 90}, {fx, fy}, 3, rgb(0x2e7d32));
                    if (design % 2) rose(c, fx, fy, 16, col);
                    else flower(c, fx, fy, 18, 6, col, rgb(0xffeb3b));
                }
            }
            flowerString(c, droop({200, floor + 140}, {568, floor + 140}, 40, 24), 20, 9, {col, rgb(0xffffff)}, false);
            break;
        }
        default: {  // the crown on top
            int shape = (design - 1) % 3;
            for (float x : {110.0f, 384.0f, 658.0f}) {
                // The middle piece stands 120 higher than the side ones. Comparing floats with ==
                // works here because x is taken unchanged from the list and 384 is exactly
                // representable.
                float y = x == 384 ? 760 : 640;
                if (shape == 0) kalash(c, x, y, x == 384 ? 100 : 60, col);
                else if (shape == 1) {
                    c.line({x, y}, {x, y + 120}, 4, rgb(0x6d4c41));
                    c.poly({{x, y + 120}, {x + 70, y + 100}, {x, y + 80}}, col);
                } else {
                    c.poly(regularStar(x, y + 50, 40, 18, 8), col);
                    c.circle(x, y + 50, 14, kGold);
                }
            }
            flowerString(c, {{110, 700}, {384, 860}, {658, 700}}, 22, 10, {col, rgb(0xffd000)});
            break;
        }
    }
    // Picks the badge's spot by category: (118, 420) on the left front pillar, (650, 700) for the
    // canopy, then x = 384 with y = 560, 600, 360 and 820 for categories 3 to 6. Each spot lies
    // inside that category's slot in addCeremonyPictures, so a changed slot may need a new spot.
    badge(c, category == 1 ? 118 : (category == 2 ? 650 : 384), category == 1 ? 420 : (category == 2 ? 700 : (category == 3 ? 560 : (category == 4 ? 600 : (category == 5 ? 360 : 820)))),
          14, design, shade(col, 0.6f));
}

// --- doli ----------------------------------------------------------------------------------

void doliBack(Canvas& c) {
    Col wood = rgb(0x8e1b3a);
    // Carrying poles, the rear wall seen through the opening, the roof's back.
    c.fill(Path().roundRect(106, 368, 662, 392, 10), Paint::linear({0, 368}, rgb(0x6d4c41), {0, 392}, rgb(0xa1887f)));
    // The rear wall is larger than the opening cut in doliFront (270 to 498 across, 360 to 590
    // up), so no gap shows round its edges. Both layers use the same size and centre.
    outlined(c, Path().rect(224, 340, 544, 620), Paint::linear({0, 340}, shade(wood, 0.6f), {0, 620}, shade(wood, 0.85f)), shade(wood, 0.4f), 3);
    for (int i = 0; i < 6; ++i) c.line({250 + i * 54.0f, 350}, {250 + i * 54.0f, 610}, 4, shade(wood, 0.5f));
    c.fill(Path().poly(concat(std::vector<P>{{212, 620}}, concat(arc(384, 620, 172, 120, 180, 0, 30), std::vector<P>{{556, 620}}))), shade(wood, 0.7f));
}

void doliFront(Canvas& c) {
    Col wood = rgb(0xc2185b), trim = kGold;
    Path front;
    // The opening is a hole with straight sides up to y = 500 and a half ellipse above, reaching
    // 590. Being transparent, it lets the back layer show through. The trim below and the curtains
    // in doliDecoration repeat these numbers.
    front.rect(214, 330, 554, 630);
    front.poly(concat(std::vector<P>{{270, 360}, {498, 360}}, arc(384, 500, 114, 90, 0, 180, 30)), true);
    outlined(c, front, Paint::linear({0, 330}, shade(wood, 0.8f), {0, 630}, shade(wood, 1.15f)), shade(wood, 0.4f), 3);
    // This polyline trims the left side and the arch; the right side is a separate line that
    // starts where the arch ends, at (498, 500). The sill gets no trim.
    c.polyline(concat(std::vector<P>{{270, 360}}, arc(384, 500, 114, 90, 180, 0, 30)), 8, trim);
    c.line({498, 500}, {498, 360}, 8, trim);
    for (float x : {226.0f, 542.0f}) outlined(c, Path().rect(x - 14, 330, x + 14, 640), trim, kGoldDark, 2);
    // Base platform and the front carrying pole ends.
    outlined(c, Path().rect(196, 296, 572, 336), Paint::linear({0, 296}, rgb(0x6d4c41), {0, 336}, rgb(0x8d6e63)), rgb(0x3e2723), 3);
    for (float x : {124.0f, 644.0f}) outlined(c, Path().roundRect(x - 22, 352, x + 22, 404, 10), trim, kGoldDark, 2);
    // Roof dome with scallops.
    Path roof;
    // The dome comes after the wall and the corner posts so that it covers their upper ends, the
    // posts reaching 640 while the roof starts at 630.
    roof.poly(concat(std::vector<P>{{206, 630}}, concat(arc(384, 630, 178, 110, 180, 0, 36), std::vector<P>{{562, 630}})));
    outlined(c, roof, Paint::linear({0, 630}, shade(wood, 0.85f), {0, 740}, shade(wood, 1.2f)), shade(wood, 0.4f), 3);
    // Centres from 226 to 542 with a radius of 20 make the nine scallops span 206 to 562, the
    // exact width of the roof.
    for (int i = 0; i < 9; ++i) c.polyline(arc(226 + i * 39.5f, 632, 20, 12, 180, 360, 10), 4, trim);
    c.rect(206, 622, 562, 638, trim);
}

// Category must be 1 to 4: the switch has a default, but the badge position is read from
// four-element arrays at category - 1. Designs count from 1, as in mandapDecoration.
void doliDecoration(Canvas& c, int category, int design) {
    Col col = designColour(design);
    switch (category) {
        case 1: {  // curtains and a cushion inside the opening
            // The cushion is painted before the curtains so that they hang in front of it. Turning
            // the curtains' hue by 30 degrees keeps the two apart although both derive from the
            // same design colour.
            c.fill(Path().roundRect(290, 362, 478, 410, 20), Paint::linear({0, 362}, shade(col, 0.7f), {0, 410}, shade(col, 1.1f)));
            for (float side : {-1.0f, 1.0f}) {
                std::vector<P> d = concat(std::vector<P>{{384 + side * 114, 590}, {384 + side * 40, 590}},
                                          bezier({384 + side * 40, 590}, {384 + side * 70, 500}, {384 + side * 110, 460}, {384 + side * 112, 370}, 16));
                d.push_back({384 + side * 118, 370});
                c.fill(Path().poly(d), withAlpha(shade(turnHue(col, 30), 1.1f), 0.92f));
            }
            break;
        }
        case 2: {  // garlands over the front
            std::vector<Col> colours = {col, rgb(0xffffff)};
            flowerString(c, droop({214, 610}, {554, 610}, 60, 30), 18, 12, colours);
            flowerString(c, {{214, 610}, {208, 330}}, 18, 11, colours);
            flowerString(c, {{554, 610}, {560, 330}}, 18, 11, colours);
            break;
        }
        case 3: {  // the top: a finial, an umbrella or a peacock fan
            // Designs 1, 4, 7 and 10 give the finial, 2, 5 and 8 the umbrella, 3, 6 and 9 the fan.
            // The pieces are centred on x = 376, which is also the centre of this category's slot.
            int shape = (design - 1) % 3;
            if (shape == 0) kalash(c, 376, 680, 70, col);
            else if (shape == 1) {
                c.fill(Path().poly(concat(arc(376, 700, 110, 50, 0, 180, 24), std::vector<P>{{266, 700}})), col);
                for (int i = 0; i < 10; ++i) c.circle(266 + i * 24.4f, 696, 7, kGold);
                c.line({376, 750}, {376, 690}, 5, kGoldDark);
            } else {
                for (int i = 0; i < 9; ++i) {
                    // Nine feathers 15 degrees apart run from 30 to 150 degrees, symmetric about
                    // the vertical, with tips on an ellipse of 100 by 80.
                    float a = 30 + i * 15.0f;
                    P tip{376 + 100 * std::cos(rad(a)), 690 + 80 * std::sin(rad(a))};
                    c.line({376, 690}, tip, 4, rgb(0x2e7d32));
                    c.circle(tip.x, tip.y, 12, col);
                    c.circle(tip.x, tip.y, 5, rgb(0x1a237e));
                }
            }
            break;
        }
        default: {  // tassels along the roof's edge
            for (int i = 0; i < 10; ++i) {
                float x = 190 + i * 43.0f;
                c.line({x, 640}, {x, 600}, 3, kGoldDark);
                c.poly({{x - 8, 600}, {x + 8, 600}, {x, 582}}, col);
                c.circle(x, 642, 6, kGold);
            }
            c.polyline(droop({170, 660}, {600, 660}, 10, 24), 6, col);
            break;
        }
    }
    // Badge positions by category, each inside the matching entry of doliSlots; a new category
    // needs an entry in both arrays.
    const float bx[4] = {300, 560, 470, 600};
    const float by[4] = {400, 440, 700, 620};
    badge(c, bx[category - 1], by[category - 1], 13, design, shade(col, 0.6f));
}

// Registers the pictures group by group. A picture() callback draws in the picture's own
// coordinates; a layer() callback draws in scene coordinates, with the layer's size and then its
// centre given in the call. The table's 580 by 380 at (381, 292), for example, covers x 91 to 671
// and y 102 to 482. Art drawn outside that rectangle is lost.
void addCeremonyPictures() {
    setGroup("haldi");
    picture("H_bg.png", 1024, 1024, haldiBackground);
    layer("HMK_table.png", 580, 380, 381, 292, [](Canvas& c) { table(c); });
    layer("HMK_MainHaldiBowl.png", 320, 200, 381, 558, [](Canvas& c) { haldiBowlBack(c, 381, 558, 1); });
    layer("HMK_MainHaldiBowlUpper.png", 320, 200, 381, 558, [](Canvas& c) { haldiBowlFront(c, 381, 558, 1); });
    layer("HMK_Haldi1.png", 150, 90, 432, 584, [](Canvas& c) { powderHeap(c, 432, 584, 130, 70, kHaldi); });
    layer("HMK_Haldi2.png", 160, 90, 325, 570, [](Canvas& c) { powderHeap(c, 325, 570, 140, 70, rgb(0xf5deb3)); });
    // Three arms 120 degrees apart look the same after every 120 degree turn, so starting angles
    // of 90, 180, 270 and 360 appear as 90, 60, 30 and 0. Each frame thus seems to turn by 30
    // degrees, and going from frame 4 back to frame 1 is the same step, which makes the loop
    // seamless.
    for (int f = 1; f <= 4; ++f) {
        layer(nameOf("HMK_Mixture%d.png", f), 280, 80, 386, 581, [f](Canvas& c) {
            c.fill(Path().ellipse(386, 592, 134, 30), Paint::radial({370, 598}, 140, rgb(0xffd54f), rgb(0xf9a825)));
            for (int k = 0; k < 3; ++k) {
                float a0 = f * 90.0f + k * 120;
                std::vector<P> swirl;
                for (int i = 0; i <= 20; ++i) {
                    // An arm sweeps 240 degrees while its radius grows from 20 to 120. Flattened
                    // by 0.22 it reaches 26.4 vertically, so it stays inside the 134 by 30 ellipse
                    // of the paste.
                    float a = rad(a0 + i * 12.0f), r = 20 + i * 5.0f;
                    swirl.push_back({386 + r * std::cos(a), 592 + r * 0.22f * std::sin(a)});
                }
                c.polyline(swirl, 4, rgb(0xff8f00, 0.8f));
            }
        });
    }
    picture("HMK_PanelJarBack.png", 190, 200, jarBack);
    picture("HMK_PanelJarFront.png", 190, 200, jarFront);
    picture("HMK_PanelItem1.png", 150, 100, [](Canvas& c) { powderHeap(c, 75, 50, 130, 70, kHaldi); });
    picture("HMK_PanelItem2.png", 150, 100, [](Canvas& c) { powderHeap(c, 75, 50, 130, 70, rgb(0xf5deb3)); });
    picture("HMK_PanelItem3.png", 110, 190, [](Canvas& c) {
        bottle(c, 55, 8, 90, 150, rgb(0xf06292, 0.9f), rgb(0x90a4ae));
        say(c, tr(N_("Rose")), 55, 52, 16, {84, 26});
    });
    picture("HMK_PanelItem4.png", 110, 200, [](Canvas& c) {
        // Shrinks the 130 by 250 bottle drawing to fit this smaller picture. The milk goes in
        // before the glass, and the cap and label follow on top.
        c.translate(2, 4);
        c.scale(0.8f);
        c.fill(Path().poly({{22, 17}, {108, 17}, {108, 157}, {78, 192}, {78, 226}, {52, 226}, {52, 192}, {22, 157}}), rgb(0xfffdf7));
        milkBottleGlass(c);
        c.roundRect(40, 230, 90, 246, 4, rgb(0x1e88e5));
        say(c, tr(N_("Milk")), 65, 90, 20, {96, 36}, rgb(0x1e88e5), kWhite);
    });
    // The three bottle pictures and HMK_Milk.png share a 130 by 250 frame and one set of
    // coordinates, so glass, label, cap and milk fit together when placed at the same position.
    picture("HMK_MilkBottle1.png", 130, 250, milkBottleGlass);
    picture("HMK_MilkBottle2.png", 130, 250, [](Canvas& c) {
        c.roundRect(28, 30, 40, 150, 6, rgb(0xffffff, 0.55f));
        c.rect(15, 70, 115, 110, rgb(0x1e88e5, 0.85f));
        say(c, tr(N_("Milk")), 65, 90, 20, {96, 36});
    });
    picture("HMK_MilkBottle3.png", 130, 250, [](Canvas& c) { c.roundRect(40, 230, 90, 248, 4, rgb(0x1e88e5)); });
    picture("HMK_Milk.png", 130, 250, [](Canvas& c) {
        c.fill(Path().poly({{22, 17}, {108, 17}, {108, 157}, {78, 192}, {78, 226}, {52, 226}, {52, 192}, {22, 157}}), rgb(0xfffdf7));
    });
    // One routine draws both spoons, so the clean and the coated one differ just in the paste and
    // the tilt. It is captured by value below because the local variable ends with this function.
    auto spoon = [](Canvas& c, bool coated) {
        Col wood = rgb(0xb07a44);
        outlined(c, Path().roundRect(38, 90, 52, 312, 7), wood, shade(wood, 0.5f), 2);
        outlined(c, Path().ellipse(45, 52, 32, 46), Paint::radial({38, 60}, 40, shade(wood, 1.2f), wood), shade(wood, 0.5f), 2);
        if (coated) {
            c.ellipse(45, 48, 28, 40, rgb(0xffb300, 0.9f));
            c.rect(39, 90, 51, 130, rgb(0xffb300, 0.85f));
        }
    };
    picture("HMK_spoon.png", 90, 320, [spoon](Canvas& c) { spoon(c, false); });
    picture("HMK_spoon2.png", 90, 320, [spoon](Canvas& c) {
        // Turns the spoon 6 degrees clockwise about the centre of its 90 by 320 picture. The calls
        // read in reverse: the drawing is moved to the origin, rotated, then moved back.
        c.translate(45, 160);
        c.rotate(-6);
        c.translate(-45, -160);
        spoon(c, true);
    });

    // The two layers differ in size and centre, yet both draw in scene coordinates through
    // haldiBride, so the paste falls on the bride's skin.
    layer("H_girl.png", 360, 840, 373, 612, [](Canvas& c) { haldiBride(c, [&] { brideHaldi(c); }); });
    layer("H_haldi.png", 340, 800, 386, 601, [](Canvas& c) { haldiBride(c, [&] { brideHaldiPaste(c); }); });
    // The leaf and the probe are large enough that the leaf reaches the
    // bride's head in both orientations.
    picture("brush.png", 100, 100, [](Canvas& c) { glow(c, 50, 50, 49, rgb(0xffffff)); });
    picture("H_PanelLeaf.png", 150, 110, [](Canvas& c) {
        c.ellipse(75, 30, 66, 20, rgb(0x5d4037, 0.35f));
        leaf(c, {20, 30}, {135, 80}, 60, rgb(0x43a047));
    });
    picture("H_lefe.png", 150, 300, [](Canvas& c) {
        leaf(c, {75, 14}, {75, 288}, 110, rgb(0x43a047));
        c.ellipse(75, 190, 28, 52, rgb(0xffb300, 0.9f));
    });
    auto sponge = [](Canvas& c, bool stained) {
        c.ellipse(75, 22, 66, 14, rgb(0x5d4037, 0.3f));
        outlined(c, Path().roundRect(18, 22, 132, 92, 22), rgb(0x81d4fa), rgb(0x0277bd), 3);
        Rng rng(stained ? 5 : 4);
        for (int i = 0; i < 26; ++i) c.circle(rng.uniform(28, 122), rng.uniform(30, 84), rng.uniform(2, 5), rgb(0x4fc3f7));
        if (stained) c.fill(Path().ellipse(80, 60, 40, 22), rgb(0xffb300, 0.8f));
    };
    picture("H_SpongePanel.png", 150, 110, [sponge](Canvas& c) { sponge(c, false); });
    picture("H_haldiremover.png", 150, 110, [sponge](Canvas& c) { sponge(c, true); });

    setGroup("mandap");
    picture("MND_bg.png", 1024, 1024, [](Canvas& c) {
        backdrop(c, 1024, 1024, rgb(0x7e57c2), rgb(0xf8bbd0), rgb(0xd7ccc8), rgb(0x8d6e63), 330);
        for (int i = 0; i < 8; ++i) bunting(c, i * 128.0f, i * 128.0f + 128, 1000, 24, 5, i * 40.0f);
        for (int i = 0; i < 5; ++i) rangoli(c, 128 + i * 192.0f, 170, 60, {rgb(0xffffff, 0.5f), rgb(0xe91e63, 0.5f), rgb(0xffeb3b, 0.6f)}, 8);
    });
    layer("MND_Patti.png", 660, 70, 384, 612, [](Canvas& c) { mandapBase(c); });
    layer("MND_BackKalash.png", 660, 220, 384, 592, [](Canvas& c) { mandapBackKalash(c); });
    layer("MND_FrontKalash.png", 720, 260, 384, 412, [](Canvas& c) { mandapFrontKalash(c); });
    // Centre and size of a layer in scene units. The same rectangle serves as the layer's frame
    // and as the source box for its thumbnail. The first slot covers x 48 to 708 and y -140 to
    // 640.
    struct Slot { float x, y; int w, h; };
    const Slot slots[6] = {{378, 250, 660, 780}, {384, 741, 680, 280}, {389, 470, 560, 340},
                           {388, 643, 680, 200}, {384, 447, 660, 400}, {391, 749, 640, 300}};
    // Indexed by category - 1, like the slots, so both must keep the order of the cases in
    // mandapDecoration.
    const char* mandapNames[6] = {N_("Pillars"), N_("Canopy"), N_("Drapes"), N_("Toran"), N_("Flowers"), N_("Crown")};
    for (int cat = 1; cat <= 6; ++cat) {
        Slot s = slots[cat - 1];
        // The callbacks capture cat and d by value, so each keeps its own numbers after the loop
        // moves on. The Badges object exists just while a full-size design is drawn; the
        // thumbnails are drawn without one.
        for (int d = 1; d <= 10; ++d)
            layer(nameOf("MND_Panel%d_UI%d.png", cat, d), s.w, s.h, s.x, s.y, [cat, d](Canvas& c) { Badges numbered; mandapDecoration(c, cat, d); });
        picture(nameOf("MND_PanelTool%d.png", cat), 200, 150, [cat, s, mandapNames](Canvas& c) {
            toolCard(c, 200, 150, mandapNames[cat - 1]);
            // Maps the category's slot into the card's box from (20, 40) to (180, 142), above the
            // label, and draws design 1 through the same routine as the full-size layer.
            fitted(c, s.x - s.w / 2.0f, s.y - s.h / 2.0f, s.x + s.w / 2.0f, s.y + s.h / 2.0f, 20, 40, 180, 142,
                   [&] { mandapDecoration(c, cat, 1); });
        });
    }

    setGroup("doli");
    picture("D_Bg.png", 1024, 1024, [](Canvas& c) {
        backdrop(c, 1024, 1024, rgb(0x4dd0e1), rgb(0xfff9c4), rgb(0xaed581), rgb(0x689f38), 320);
        for (int i = 0; i < 6; ++i) {
            float x = 90 + i * 170.0f;
            c.rect(x - 8, 320, x + 8, 520, rgb(0x6d4c41));
            c.circle(x, 560, 70, rgb(0x66bb6a));
            c.circle(x - 40, 520, 50, rgb(0x43a047));
            c.circle(x + 40, 520, 50, rgb(0x388e3c));
        }
        // Six spans of 171 share their end points and reach 1026, just past the right edge, so the
        // bunting crosses the whole width.
        for (int i = 0; i < 6; ++i) bunting(c, i * 171.0f, i * 171.0f + 171, 990, 26, 6, 20 + i * 50.0f);
    });
    layer("D_Back.png", 560, 560, 384, 476, [](Canvas& c) { doliBack(c); });
    layer("D_Front.png", 560, 560, 384, 476, [](Canvas& c) { doliFront(c); });
    // Same order as the cases in doliDecoration. An enlarged or moved decoration needs its slot
    // adjusted, since the slot frames both the layer and the thumbnail.
    const Slot doliSlots[4] = {{384, 451, 360, 320}, {386, 464, 480, 360}, {376, 670, 300, 200}, {385, 636, 480, 140}};
    const char* doliNames[4] = {N_("Curtains"), N_("Garlands"), N_("Top"), N_("Tassels")};
    for (int cat = 1; cat <= 4; ++cat) {
        Slot s = doliSlots[cat - 1];
        for (int d = 1; d <= 10; ++d)
            layer(nameOf("D_Panel%d_UI%d.png", cat, d), s.w, s.h, s.x, s.y, [cat, d](Canvas& c) { Badges numbered; doliDecoration(c, cat, d); });
        picture(nameOf("D_PanelTool%d.png", cat), 220, 160, [cat, s, doliNames](Canvas& c) {
            toolCard(c, 220, 160, doliNames[cat - 1]);
            fitted(c, s.x - s.w / 2.0f, s.y - s.h / 2.0f, s.x + s.w / 2.0f, s.y + s.h / 2.0f, 20, 40, 200, 152,
                   [&] { doliDecoration(c, cat, 1); });
        });
    }
}

}  // namespace gen
