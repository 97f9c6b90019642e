// The groom, drawn in his container's coordinates: face at (356, 845), head
// piece over it, a neck piece below it and the outfit from the collar down.
#include <cmath>

#include "art.h"
#include "figures.h"
#include "registry.h"
#include "words.h"

namespace gen {

namespace {

const Col kSkin = rgb(0xd9a070);
const Col kSkinShade = rgb(0xbf8658);
const Col kLine = rgb(0x6a3a22);
const float kAxis = 356;
// The head (face, hair, head piece) is drawn at this scale about the chin,
// so it stands to his body as the bride's head to hers, its lines as fine;
// the chin is raised to kRaisedChin, over a longer neck, so that the neck
// pieces (which reach up to 806) hang below it.
const float kChin = 779.4f;
const float kRaisedChin = 822;
const float kHeadScale = 0.62f;

void inHeadScale(Canvas& c) {
    c.translate(kAxis, kRaisedChin);
    c.scale(kHeadScale);
    c.translate(-kAxis, -kChin);
}

}  // namespace

void groomFace(Canvas& c, bool underTurban, bool happy) {
    c.fill(Path().rect(kAxis - 14, 712, kAxis + 14, kRaisedChin + 10), Paint::linear({kAxis - 14, 0}, kSkinShade, {kAxis + 5, 0}, kSkin));
    // The head, drawn a little smaller than its picture so the neck shows.
    c.push();
    inHeadScale(c);
    c.translate(kAxis, 845);
    c.scale(0.8f);
    c.translate(-kAxis, -845);
    for (float x : {292.0f, 420.0f}) outlined(c, Path().ellipse(x, 842, 11, 21), kSkin, kLine, 2.5f);
    outlined(c, Path().ellipse(kAxis, 845, 64, 82), Paint::radial({340, 870}, 110, shade(kSkin, 1.08f), kSkinShade), kLine, 3);
    Col hair = rgb(0x1a1210);
    if (!underTurban) {
        std::vector<P> cap = concat(arc(kAxis, 866, 70, 92, 172, 8, 30),
                                    quadBezier({kAxis + 66, 880}, {kAxis, 930}, {kAxis - 66, 880}, 16));
        outlined(c, Path().poly(cap), hair, shade(hair, 0.5f), 2);
    } else {
        c.polyline(quadBezier({kAxis - 62, 876}, {kAxis, 912}, {kAxis + 62, 876}, 16), 10, hair);
    }
    c.rect(kAxis - 66, 832, kAxis - 58, 878, hair);
    c.rect(kAxis + 58, 832, kAxis + 66, 878, hair);
    // Eyes, brows, nose, moustache and a smile.
    for (float x : {kAxis - 24.0f, kAxis + 24.0f}) {
        if (happy) {
            c.polyline(arc(x, 848, 11, 8, 20, 160, 10), 4, rgb(0x201010));
        } else {
            c.ellipse(x, 852, 12, 8, kWhite);
            c.circle(x + 1, 851, 5.5f, rgb(0x3a2214));
            c.circle(x + 1, 851, 2.5f, kBlack);
            c.circle(x + 3, 854, 1.5f, kWhite);
        }
        c.polyline(quadBezier({x - 14, 868}, {x, 876}, {x + 14, 869}, 8), 4.5f, hair);
    }
    c.polyline(quadBezier({kAxis, 846}, {kAxis - 6, 826}, {kAxis + 2, 820}, 8), 3, kSkinShade);
    for (float side : {-1.0f, 1.0f})
        c.poly({{kAxis, 812}, {kAxis + side * 10, 816}, {kAxis + side * 28, 806}, {kAxis + side * 32, 796},
                {kAxis + side * 20, 804}, {kAxis, 806}},
               hair);
    c.polyline(arc(kAxis, 800, 16, 10, 200, 340, 10), 3, rgb(0x8a2a20));
    c.pop();
}

// The safa is wound round the head: its band sits on the forehead over the
// hairline, just above the brows, and its crown covers the top of the head
// (which reaches 911 before the head's scale), rising 70 points above it;
// scaled with the head, the fan of cloth at the side and the plume stay
// under 952, inside the photo shoot's backdrop, which ends at 994 in these
// coordinates.
void groomTurban(Canvas& c, int v) {
    c.push();
    inHeadScale(c);
    Col main = variantColour(v, 0.78f, 0.9f);
    Col dark = shade(main, 0.6f);
    const float ax = kAxis;
    Path crown;
    crown.poly(concat(bezier({ax - 60, 896}, {ax - 80, 948}, {ax - 42, 982}, {ax + 4, 978}, 20),
                      bezier({ax + 4, 978}, {ax + 54, 974}, {ax + 80, 944}, {ax + 60, 896}, 20)));
    outlined(c, crown, Paint::linear({ax, 890}, dark, {ax, 980}, shade(main, 1.2f)), shade(main, 0.35f), 3);
    // Wrapped folds across the crown.
    for (int i = 0; i < 4; ++i) {
        float y = 912 + i * 16.0f;
        c.polyline(quadBezier({ax - 62 + i * 5.0f, y - 6}, {ax + 4, y + 22}, {ax + 64 - i * 7.0f, y + 2}, 16), 4, withAlpha(dark, 0.7f));
    }
    // Pattern: dots, stripes or plain.
    if (v % 3 == 1) {
        Rng rng(uint32_t(v * 13));
        for (int i = 0; i < 24; ++i) {
            float x = ax + rng.uniform(-52, 52), y = rng.uniform(912, 966);
            if (std::pow((x - ax) / 64, 2.0f) + std::pow((y - 930) / 46, 2.0f) < 1) c.circle(x, y, 2.6f, withAlpha(kWhite, 0.9f));
        }
    } else if (v % 3 == 2) {
        for (int i = 0; i < 3; ++i)
            c.polyline(quadBezier({ax - 54.0f + i * 8, 930.0f + i * 14}, {ax + 4, 956.0f + i * 12}, {ax + 56.0f - i * 8, 934.0f + i * 14}, 14),
                       3.5f, withAlpha(shade(turnHue(main, 150), 1.1f), 0.8f));
    }
    // The band round the forehead, with a golden edge below.
    Path band;
    band.poly(concat(quadBezier({ax - 62, 878}, {ax, 864}, {ax + 62, 878}, 16), quadBezier({ax + 62, 908}, {ax, 896}, {ax - 62, 908}, 16)));
    outlined(c, band, Paint::linear({ax, 866}, shade(main, 0.8f), {ax, 908}, shade(main, 1.05f)), shade(main, 0.35f), 3);
    c.polyline(quadBezier({ax - 61, 880}, {ax, 867}, {ax + 61, 880}, 16), 6, kGold);
    // The fan of cloth at the side, tucked in above the ear.
    c.fill(Path().poly({{ax + 54, 916}, {ax + 92, 968}, {ax + 102, 944}, {ax + 92, 918}, {ax + 64, 900}}), Paint::linear({ax + 54, 910}, main, {ax + 100, 964}, dark));
    // The brooch at the front with its plume and a string of pearls.
    c.polyline(quadBezier({ax - 2, 906}, {ax - 24, 942}, {ax - 10, 980}, 14), 6, rgb(0xfff4f0));
    for (int i = 0; i < 5; ++i) c.circle(ax - 12 - i * 1.5f, 926 + i * 12.0f, 3.5f, rgb(0xfff8f4));
    for (int i = -3; i <= 3; ++i) c.circle(ax + i * 9.0f, 884 - std::abs(i) * 1.5f, 3, rgb(0xfff4e8));
    outlined(c, Path().circle(ax, 902, 13), kGold, kGoldDark, 2);
    c.circle(ax, 902, 6.5f, variantColour(v + 4, 0.9f, 0.8f));
    c.pop();
    badge(c, 440, 860, 14, v, dark);
}

void groomNeckPiece(Canvas& c, int v) {
    Col col = variantColour(v, 0.85f, 0.95f);
    // A quadratic curve does not reach its middle control point: this one hangs down to (806 + 2 *
    // 560 + 806) / 4 = 683, not 560.
    std::vector<P> u = quadBezier({312, 806}, {364, 560}, {414, 806}, 32);
    // Five styles serve ten variants, so 1 and 6 share a style but not a colour. v counts from 1;
    // groomFull skips the call for 0.
    switch ((v - 1) % 5) {
        case 0: flowerString(c, u, 13, 11, {col, rgb(0xffd000), shade(col, 0.8f)}, true); break;
        case 1: flowerString(c, u, 14, 11, {col, rgb(0xfffaf0)}, false); break;
        case 2:
            for (int k = 0; k < 3; ++k) {
                // The strands nest: their ends move inwards by 4 each time while their lowest
                // points go down from 700 to 680 and 660.
                std::vector<P> s = quadBezier({318.0f + k * 4, 800}, {364, 600.0f - k * 40}, {408.0f - k * 4, 800}, 28);
                for (size_t i = 0; i < s.size(); ++i) c.circle(s[i].x, s[i].y, 4, k == 1 ? col : rgb(0xfff8f0));
            }
            break;
        case 3: {
            // A stole around the neck, both ends falling to the chest.
            for (float side : {-1.0f, 1.0f}) {
                Path end;
                end.poly({{364 + side * 40, 806}, {364 + side * 58, 800}, {364 + side * 52, 640}, {364 + side * 24, 640}});
                outlined(c, end, Paint::linear({364, 640}, shade(col, 0.8f), {364, 806}, col), shade(col, 0.45f), 2);
                // min and max keep the left edge first on both sides; for side -1 the products are
                // -52 and -24, in the reverse order of side 1.
                c.rect(364 + std::min(side * 52, side * 24), 640, 364 + std::max(side * 52, side * 24), 652, kGold);
            }
            // The loop round the neck comes last and covers the upper ends of both halves.
            c.polyline(arc(364, 800, 46, 14, 180, 360, 16), 14, col);
            break;
        }
        default: {
            std::vector<P> s = quadBezier({318, 800}, {364, 640}, {410, 800}, 28);
            c.polyline(s, 4, kGoldDark);
            // i is even here, so i % 4 is 0 or 2 and the beads alternate between the colour and
            // gold.
            for (size_t i = 0; i < s.size(); i += 2) c.circle(s[i].x, s[i].y, 5, i % 4 ? kGold : col);
            outlined(c, Path().circle(364, 714, 14), kGold, kGoldDark, 2);
            c.circle(364, 714, 7, col);
            break;
        }
    }
    // The extra drop tells variants 6 to 10 from the first five, whose styles they repeat.
    if (v > 5) c.circle(364, 668, 10, shade(col, 0.8f));
    badge(c, 452, 660, 13, v, shade(col, 0.7f));
}

void groomOutfit(Canvas& c, int v) {
    bool plain = v == 0;
    Col main = plain ? rgb(0xf2ead6) : variantColour(v, 0.65f, 0.82f);
    if (v == 10) main = rgb(0xf4e6c4);
    Col dark = shade(main, 0.55f);
    Col trim = plain ? rgb(0xd8c8a0) : kGold;
    Col legs = rgb(0xf7f1e3);
    // The coat (or a plain kurta) ends here; the trousers reach up under it.
    float hemY = plain ? 380 : 300;
    // Legs and shoes.
    for (float dx : {-17.0f, 17.0f}) {
        outlined(c, Path().rect(kAxis + dx - 12, 118, kAxis + dx + 12, hemY + 24), legs, rgb(0x9a8a70), 2);
        for (int k = 0; k < 4; ++k) c.line({kAxis + dx - 11, 130.0f + k * 9}, {kAxis + dx + 11, 134.0f + k * 9}, 2, rgb(0xc8bca0));
        outlined(c, Path().poly({{kAxis + dx - 16, 100}, {kAxis + dx + 22, 100}, {kAxis + dx + 30, 112}, {kAxis + dx + 14, 122},
                                 {kAxis + dx - 14, 122}}),
                 plain ? rgb(0x8a5a2a) : kGold, rgb(0x5a3a10), 2);
    }
    // Sleeves and hands.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<P> sleeve = {{kAxis + side * 56, 768}, {kAxis + side * 76, 640}, {kAxis + side * 82, 480}};
        c.polyline(sleeve, 34, shade(main, 0.45f));
        c.polyline(sleeve, 31, shade(main, 0.95f));
        c.line({kAxis + side * 82, 492}, {kAxis + side * 82, 476}, 34, trim);
        outlined(c, Path().ellipse(kAxis + side * 82, 456, 13, 17), kSkin, kLine, 2);
    }
    // The coat (or a plain kurta).
    Path coat;
    coat.poly({{kAxis - 22, 798}, {kAxis - 62, 772}, {kAxis - 54, 620}, {kAxis - 50, 560}, {kAxis - 70, hemY},
               {kAxis + 70, hemY}, {kAxis + 50, 560}, {kAxis + 54, 620}, {kAxis + 62, 772}, {kAxis + 22, 798}});
    outlined(c, coat, Paint::linear({kAxis, hemY}, shade(main, 0.85f), {kAxis, 790}, shade(main, 1.15f)), shade(main, 0.4f), 2);
    c.line({kAxis, 790}, {kAxis, hemY + 4}, 3, shade(main, 0.6f));
    for (float y = 770; y > hemY + 30; y -= 38) outlined(c, Path().circle(kAxis + 6, y, 5), trim, shade(trim, 0.6f), 1.5f);
    // Collar, hem border, embroidery.
    c.fill(Path().poly({{kAxis - 24, 786}, {kAxis + 24, 786}, {kAxis + 22, 806}, {kAxis - 22, 806}}), trim);
    c.polyline({{kAxis - 70, hemY + 8}, {kAxis + 70, hemY + 8}}, 14, trim);
    if (!plain) {
        Rng rng(uint32_t(v * 29));
        for (int i = 0; i < 22; ++i) {
            float y = rng.uniform(hemY + 30, 740), spread = 50 + (560 - std::min(y, 560.0f)) * 0.08f;
            float x = kAxis + rng.uniform(-spread, spread);
            if (std::fabs(x - kAxis) < 12) continue;
            if (v % 2) c.poly(regularStar(x, y, 7, 3, 4), withAlpha(trim, 0.9f));
            else flower(c, x, y, 7, 5, withAlpha(trim, 0.9f), shade(trim, 0.7f));
        }
        if (v % 3 == 0) {
            // A sash across the chest.
            c.fill(Path().poly({{kAxis - 60, 770}, {kAxis - 42, 780}, {kAxis + 54, 560}, {kAxis + 40, 548}}),
                   withAlpha(shade(turnHue(main, 180), 1.1f), 0.9f));
        }
    }
    badge(c, kAxis + 150, 150, 16, v, plain ? rgb(0x9a8a70) : dark);
}

// Painted from back to front: the collar goes over the neck and the neck piece over the coat.
// Outfit 0 is still drawn, as the plain kurta, while 0 for the head or neck piece means none.
void groomFull(Canvas& c, const GroomLook& look) {
    groomFace(c, look.headPiece > 0, look.happy);
    groomOutfit(c, look.outfit);
    if (look.headPiece) groomTurban(c, look.headPiece);
    if (look.neckPiece) groomNeckPiece(c, look.neckPiece);
}

namespace {

// What his head with a head piece covers, for the thumbnails.
constexpr float kHeadLeft = 286, kHeadBottom = 790, kHeadRight = 436, kHeadTop = 958;

// The groom's thumbnails: a rounder, warmer card than the shared one.
// `inset` as for the shared card.
void groomCard(Canvas& c, float w, float h, Col accent, float inset) {
    // With a width of 200 and an inset of 15 the card spans 17 to 183. The lighter fill leaves a
    // frame of 4 in the accent colour.
    c.roundRect(inset + 2, 2, w - inset - 2, h - 2, 18, shade(accent, 0.6f));
    c.fill(Path().roundRect(inset + 6, 6, w - inset - 6, h - 6, 15), Paint::linear({0, 0}, rgb(0xfff8ec), {0, h}, rgb(0xffffff)));
}

}  // namespace

void addGroomPictures() {
    setGroup("groom");
    layer("MD_Face1.png", 210, 260, 356, 845, [](Canvas& c) { groomFace(c, false); });
    layer("MD_Face2.png", 210, 260, 356, 845, [](Canvas& c) { groomFace(c, true); });
    layer("MDV_Panel3_UI0.png", 400, 720, 366, 449, [](Canvas& c) { Badges numbered; groomOutfit(c, 0); });
    for (int v = 1; v <= 10; ++v) {
        layer(nameOf("MDV_Panel1_UI%d.png", v), 260, 300, 371, 949, [v](Canvas& c) { Badges numbered; groomTurban(c, v); });
        layer(nameOf("MDV_Panel2_UI%d.png", v), 240, 200, 363, 728, [v](Canvas& c) { Badges numbered; groomNeckPiece(c, v); });
        layer(nameOf("MDV_Panel3_UI%d.png", v), 400, 720, 366, 449, [v](Canvas& c) { Badges numbered; groomOutfit(c, v); });
        picture(nameOf("MDV_Panel1_Thumb%d.png", v), 200, 180, [v](Canvas& c) {
            groomCard(c, 200, 180, variantColour(v), 15);
            fitted(c, kHeadLeft, kHeadBottom, kHeadRight, kHeadTop, 29, 10, 171, 170, [&] {
                groomFace(c, true);
                groomTurban(c, v);
            });
        });
        picture(nameOf("MDV_Panel2_Thumb%d.png", v), 200, 180, [v](Canvas& c) {
            groomCard(c, 200, 180, variantColour(v), 15);
            fitted(c, 250, 630, 480, 830, 27, 10, 173, 170, [&] {
                c.fill(Path().rect(kAxis - 19, 760, kAxis + 19, 830), kSkin);
                c.fill(Path().poly({{kAxis - 22, 798}, {kAxis - 110, 760}, {kAxis - 110, 630}, {kAxis + 110, 630},
                                    {kAxis + 110, 760}, {kAxis + 22, 798}}),
                       rgb(0xf2ead6));
                groomNeckPiece(c, v);
            });
        });
        picture(nameOf("MDV_Panel3_Thumb%d.png", v), 200, 300, [v](Canvas& c) {
            groomCard(c, 200, 300, variantColour(v), 15);
            fitted(c, 166, 89, 566, 975, 25, 10, 175, 290, [&] {
                groomFace(c, false);
                groomOutfit(c, v);
            });
        });
    }
    const char* names[3] = {N_("Safa"), N_("Mala"), N_("Sherwani")};
    for (int k = 1; k <= 3; ++k) {
        picture(nameOf("MDV_Panel_item_%d.png", k), 200, 150, [k, names](Canvas& c) {
            groomCard(c, 200, 150, rgb(0xc0392b), 18);
            if (k == 1) fitted(c, kHeadLeft, kHeadBottom, kHeadRight, kHeadTop, 40, 34, 160, 146, [&] { groomFace(c, true); groomTurban(c, 3); });
            if (k == 2) fitted(c, 250, 630, 480, 830, 40, 34, 160, 146, [&] { groomNeckPiece(c, 1); });
            if (k == 3) fitted(c, 166, 89, 566, 809, 40, 34, 160, 146, [&] { groomOutfit(c, 7); });
            say(c, tr(names[k - 1]), 100, 20, 20, {148, 32});
        });
    }
}

}  // namespace gen
