/*
 * Draws the ornaments, icons and panels of the game's pictures as vector shapes on a Canvas, and
 * supplies the random numbers and variant colours that go with them. Coordinates have y pointing
 * up, and shapes are laid from back to front, so the order of the calls decides what covers what.
 * Sizes are fractions of one or two given measures, often with a minimum line width so that small
 * copies keep their outlines. The number badges alone share state: a count of open scopes, a
 * switch for the sheet copy and a note that a badge was asked for.
 */
#include "art.h"

#include <cmath>

namespace gen {

// A state of 0 stays 0 through every shift and xor, so the generator has to start from another
// value. The shift amounts and their order fix the sequence: changing them changes whatever is
// drawn from a given seed.
uint32_t Rng::next() {
    // xorshift32: tiny, fixed, the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Picks one of 100000 even steps from lo, the last lying one step short of hi. A remainder of
// 25000 in uniform(2, 6) gives 2 + 4 * 0.25 = 3.
float Rng::uniform(float lo, float hi) { return lo + (hi - lo) * (next() % 100000) / 100000.0f; }

// Variants count from 1 and repeat after ten, so 11 has the colour of 1. The remainder of a
// negative number is negative in C++, hence the correction: index 0 gives -1, then 9, the brown.
Col variantColour(int index, float saturation, float value) {
    static const float hues[10] = {350, 25, 48, 95, 160, 195, 225, 270, 305, 0};
    int i = (index - 1) % 10;
    if (i < 0) i += 10;
    // This one ignores the saturation and value passed in.
    if (i == 9) return hsv(20, 0.55f, 0.45f);  // the tenth: a warm brown
    return hsv(hues[i], saturation, value);
}

void outlined(Canvas& c, const Path& path, const Paint& fill, Col line, float width) {
    // The canvas gets 0.6 of the width asked for, so a width of 2.5 is passed on as 1.5; the
    // widths given throughout this code are on that scale.
    c.fillOutlined(path, fill, line, width * 0.6f);
}

void label(Canvas& c, const std::string& text, float x, float y, float size, Col colour, Col outline, bool bold) {
    // The outline grows with the text, 2 for size 18, and stays at 1 below size 9.
    c.text(text, x, y, size, colour, Align::Centre, bold, std::max(1.0f, size / 9), outline);
}

// A darker plate with a cream to white face 4 units inside it, which leaves the accent as a
// border. inset narrows the card at the left and right only; top and bottom stay put.
void card(Canvas& c, float w, float h, Col accent, float inset) {
    c.roundRect(inset + 2, 2, w - inset - 2, h - 2, 16, shade(accent, 0.6f));
    c.fill(Path().roundRect(inset + 6, 6, w - inset - 6, h - 6, 13), Paint::linear({0, 0}, rgb(0xfff6ea), {0, h}, rgb(0xffffff)));
}

namespace {
int badgeScopes = 0;
bool sheetCopy = false;
bool asked = false;
}  // namespace

// Scopes are counted, not switched, so they can nest: badges stay possible until the outermost
// object is gone.
Badges::Badges() { ++badgeScopes; }
Badges::~Badges() { --badgeScopes; }

// Clearing the note here makes badgeAsked() speak only of what was drawn since this call.
void setSheetCopy(bool sheet) {
    sheetCopy = sheet;
    asked = false;
}

bool badgeAsked() { return asked; }

// The request is noted even when nothing is drawn, so after a plain copy badgeAsked() tells
// whether the sheet copy would carry a number. Outside a Badges scope the call leaves no trace,
// which is why that test comes first.
void badge(Canvas& c, float x, float y, float r, int number, Col background) {
    if (badgeScopes == 0) return;
    asked = true;
    if (sheetCopy) numberBadge(c, x, y, r, number, background);
}

// Draws whatever the scope and the sheet switch say; badge() is the way that respects them.
void numberBadge(Canvas& c, float x, float y, float r, int number, Col background) {
    c.circle(x, y, r + 1.5f, shade(background, 0.5f));
    c.circle(x, y, r, background);
    c.text(std::to_string(number), x, y, r * 1.25f, kWhite, Align::Centre, true, std::max(1.0f, r / 8),
           shade(background, 0.35f));
}

// Petals are ellipses centred 0.55 r out and turned by their own angle, so the long axis points
// away from the middle; with a half length of 0.5 r they reach 1.05 r, slightly past r. Five
// petals stand 72 degrees apart. The centre comes last to cover their inner ends.
void flower(Canvas& c, float x, float y, float r, int petals, Col petal, Col centre, float rotation) {
    for (int i = 0; i < petals; ++i) {
        float a = rotation + 360.0f * i / petals;
        float px = x + std::cos(rad(a)) * r * 0.55f, py = y + std::sin(rad(a)) * r * 0.55f;
        c.ellipse(px, py, r * 0.5f, r * 0.3f, shade(petal, 0.8f), a);
        c.ellipse(px, py, r * 0.44f, r * 0.24f, petal, a);
    }
    c.circle(x, y, r * 0.3f, centre);
    c.circle(x - r * 0.08f, y + r * 0.08f, r * 0.12f, shade(centre, 1.4f));
}

void marigold(Canvas& c, float x, float y, float r, Col colour) {
    // The three stars have 14, 12 and 10 points and different start angles, so their points do not
    // line up and the edge looks ruffled.
    c.fill(Path().poly(regularStar(x, y, r, r * 0.82f, 14, 0)), shade(colour, 0.7f));
    c.fill(Path().poly(regularStar(x, y, r * 0.8f, r * 0.64f, 12, 15)), colour);
    c.fill(Path().poly(regularStar(x, y, r * 0.56f, r * 0.44f, 10, 5)), shade(colour, 1.15f));
    c.circle(x, y, r * 0.22f, shade(colour, 0.75f));
}

void rose(Canvas& c, float x, float y, float r, Col colour) {
    c.circle(x, y, r, shade(colour, 0.7f));
    c.circle(x, y, r * 0.85f, colour);
    // The rings have radii 0.7, 0.5 and 0.3 of r, each moved a little further right and down,
    // which gives the look of a spiral.
    for (int i = 0; i < 3; ++i) {
        float rr = r * (0.7f - i * 0.2f);
        c.ring(x + i * r * 0.05f, y - i * r * 0.03f, rr, r * 0.08f, shade(colour, 0.65f));
    }
    c.circle(x, y, r * 0.15f, shade(colour, 0.6f));
}

void leaf(Canvas& c, P base, P tip, float width, Col colour) {
    P d = tip - base;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Base and tip in one place give no direction, and the division by len below would fail.
    if (len < 1e-3f) return;
    // n is at right angles to the leaf and half its width long. It offsets the control points,
    // which the curves do not touch, so the drawn leaf is narrower than width.
    P n{-d.y / len * width / 2, d.x / len * width / 2};
    P m1 = lerp(base, tip, 0.3f) + n, m2 = lerp(base, tip, 0.3f) - n;
    P q1 = lerp(base, tip, 0.75f) + n * 0.8f, q2 = lerp(base, tip, 0.75f) - n * 0.8f;
    std::vector<P> side1 = bezier(base, m1, q1, tip, 16);
    // This side runs from the tip back to the base, so the joined points go round the outline once
    // without crossing.
    std::vector<P> side2 = bezier(tip, q2, m2, base, 16);
    std::vector<P> outline = concat(side1, side2);
    outlined(c, Path().poly(outline), colour, shade(colour, 0.55f), std::max(1.0f, width * 0.08f));
    c.line(base, lerp(base, tip, 0.9f), std::max(1.0f, width * 0.07f), shade(colour, 0.6f));
}

// Places flowers at equal distances along the whole path, not per segment, and takes the colours
// in turn. spacing must be above 0, or the inner loop would not end.
void flowerString(Canvas& c, const std::vector<P>& path, float spacing, float r, const std::vector<Col>& colours,
                  bool marigolds) {
    if (path.size() < 2 || colours.empty()) return;
    c.polyline(path, std::max(1.0f, r * 0.25f), rgb(0x2f7a2a));
    float carried = 0;
    int k = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        P a = path[i], b = path[i + 1];
        float seg = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        float t = carried;
        while (t <= seg) {
            // A repeated point makes a segment of length 0, and the test avoids dividing 0 by 0.
            P p = lerp(a, b, seg > 0 ? t / seg : 0);
            Col col = colours[k % colours.size()];
            if (marigolds) marigold(c, p.x, p.y, r, col);
            else flower(c, p.x, p.y, r, 5, col, rgb(0xffd23f));
            ++k;
            t += spacing;
        }
        // What is left over is the distance into the next segment. With spacing 10 and a first
        // segment of 25, flowers stand at 0, 10 and 20, t stops at 30, and the next segment starts
        // at 5.
        carried = t - seg;
    }
}

std::vector<P> droop(P a, P b, float sag, int steps) {
    P mid = lerp(a, b, 0.5f);
    // A quadratic curve comes only halfway to its control point, so the point is lowered by twice
    // the sag. Ends at height 100 with sag 20 put it at 60, and the middle of the curve at 80.
    mid.y -= sag * 2;
    return quadBezier(a, mid, b, steps);
}

// (x, y) is the middle of the foot. The rim ends at about 0.91 h, but a coconut reaches 1.16 h, so
// a picture with one needs room above h.
void kalash(Canvas& c, float x, float y, float h, Col body, bool coconut, Col band) {
    float w = h * 0.8f;
    Col dark = shade(body, 0.6f);
    // Foot, round belly, narrow neck and a flared rim.
    outlined(c, Path().ellipse(x, y + h * 0.03f, w * 0.28f, h * 0.04f), dark, shade(body, 0.4f), 2);
    Path belly;
    belly.ellipse(x, y + h * 0.38f, w * 0.5f, h * 0.36f);
    outlined(c, belly, Paint::radial({x - w * 0.15f, y + h * 0.5f}, w * 0.6f, shade(body, 1.3f), body),
             shade(body, 0.45f), 2.5f);
    c.rect(x - w * 0.5f, y + h * 0.34f, x + w * 0.5f, y + h * 0.42f, withAlpha(band, 0.9f));
    for (int i = -2; i <= 2; ++i) c.circle(x + i * w * 0.18f, y + h * 0.38f, h * 0.025f, rgb(0xffe066));
    outlined(c, Path().rect(x - w * 0.2f, y + h * 0.68f, x + w * 0.2f, y + h * 0.84f), body, shade(body, 0.45f), 2);
    outlined(c, Path().ellipse(x, y + h * 0.86f, w * 0.32f, h * 0.05f), shade(body, 1.15f), shade(body, 0.45f), 2);
    if (coconut) {
        // Seven leaves fan out from 18 to 162 degrees in steps of 24; they are drawn before the
        // coconut, which hides their bases.
        for (int i = -3; i <= 3; ++i) {
            float a = 90 + i * 24;
            P base{x + i * w * 0.05f, y + h * 0.88f};
            P tip{base.x + std::cos(rad(a)) * h * 0.35f, base.y + std::sin(rad(a)) * h * 0.2f};
            leaf(c, base, tip, h * 0.1f, rgb(0x3f9b35));
        }
        outlined(c, Path().ellipse(x, y + h * 1.0f, w * 0.22f, h * 0.16f),
                 Paint::radial({x - w * 0.05f, y + h * 1.05f}, w * 0.25f, rgb(0xb5773f), rgb(0x6b3f1d)), rgb(0x3d2410), 2);
        c.polyline(arc(x, y + h * 1.0f, w * 0.22f, h * 0.16f, 200, 340, 12), h * 0.03f, withAlpha(band, 0.9f));
    }
}

// Three teardrops grow from the same base point, so the smaller, brighter ones sit low in the
// larger. lean moves the tip sideways by a share of the height, and phase, in radians, sways the
// upper part by at most 0.12 of the width.
void flameShape(Canvas& c, float x, float y, float h, float lean, float phase) {
    float w = h * 0.42f;
    float wob = std::sin(phase) * w * 0.12f;
    auto teardrop = [&](float s, Col col) {
        std::vector<P> pts = concat(bezier({x, y}, {x - w * s, y + h * 0.15f * s}, {x - w * 0.5f * s + wob, y + h * 0.6f * s},
                                           {x + lean * h * s + wob, y + h * s}, 20),
                                    bezier({x + lean * h * s + wob, y + h * s}, {x + w * 0.5f * s + wob, y + h * 0.6f * s},
                                           {x + w * s, y + h * 0.15f * s}, {x, y}, 20));
        c.poly(pts, col);
    };
    glow(c, x, y + h * 0.4f, h * 0.8f, rgb(0xffb000, 0.35f));
    teardrop(1.0f, rgb(0xff6a00));
    teardrop(0.75f, rgb(0xffb300));
    teardrop(0.45f, rgb(0xfff3b0));
}

void diya(Canvas& c, float x, float y, float w, bool lit, Col body) {
    float h = w * 0.35f;
    // The outline runs along the underside from left to right, out to the spout, and back along
    // the mouth from right to left.
    std::vector<P> pts = concat(arc(x, y + h * 0.75f, w * 0.5f, h * 0.75f, 180, 360, 24),
                                std::vector<P>{{x + w * 0.62f, y + h * 1.05f}, {x + w * 0.42f, y + h * 0.8f}});
    pts = concat(pts, arc(x, y + h * 0.8f, w * 0.42f, h * 0.18f, 0, 180, 16));
    outlined(c, Path().poly(pts), Paint::linear({x, y}, shade(body, 0.7f), {x, y + h}, shade(body, 1.2f)),
             shade(body, 0.4f), 2);
    c.ellipse(x, y + h * 0.8f, w * 0.38f, h * 0.14f, rgb(0xd9a441));
    for (int i = -2; i <= 2; ++i) c.circle(x + i * w * 0.15f, y + h * 0.35f, w * 0.03f, rgb(0xffe28a));
    // The flame stands at the right, by the spout, not over the middle of the lamp.
    if (lit) flameShape(c, x + w * 0.5f, y + h * 1.0f, w * 0.5f, 0.05f);
}

void bowl(Canvas& c, float x, float y, float w, float h, Col body, Col fillColour) {
    // (x, y) is the centre of the mouth.
    Path shell;
    // The near lip is followed from left to right, then the body back from right to left, its
    // depth h hanging below y.
    shell.poly(concat(arc(x, y, w / 2, h * 0.2f, 180, 360, 32),
                      arc(x, y, w / 2, h, 0, -180, 32)));
    outlined(c, shell, Paint::linear({x, y - h}, shade(body, 0.7f), {x, y}, shade(body, 1.15f)), shade(body, 0.45f), 2);
    c.ellipse(x, y, w / 2, h * 0.2f, shade(body, 0.6f));
    // A fill colour with alpha 0 means an empty bowl.
    if (fillColour.a > 0) c.ellipse(x, y - h * 0.02f, w * 0.45f, h * 0.15f, fillColour);
    c.fill(Path().ellipse(x, y, w / 2, h * 0.2f).ellipse(x, y, w / 2 - 3, h * 0.2f - 3, 0, true), shade(body, 1.3f));
}

// s is the full width. The ends bend clockwise, the top one to the right and the right one down;
// the four hook lines belong together, since changing one alone breaks the turn.
void swastika(Canvas& c, float x, float y, float s, Col colour, float width) {
    float h = s / 2;
    c.line({x - h, y}, {x + h, y}, width, colour);
    c.line({x, y - h}, {x, y + h}, width, colour);
    c.line({x + h, y}, {x + h, y - h}, width, colour);
    c.line({x, y + h}, {x + h, y + h}, width, colour);
    c.line({x - h, y}, {x - h, y + h}, width, colour);
    c.line({x, y - h}, {x - h, y - h}, width, colour);
    for (int i = 0; i < 4; ++i) {
        float a = 45 + 90 * i;
        c.circle(x + std::cos(rad(a)) * h * 0.5f, y + std::sin(rad(a)) * h * 0.5f, width * 0.7f, colour);
    }
}

void rangoli(Canvas& c, float x, float y, float r, const std::vector<Col>& rings, int petals) {
    int n = int(rings.size());
    for (int i = 0; i < n; ++i) {
        // Rings shrink evenly and are drawn from the outside in: four of them have radii 1, 0.75,
        // 0.5 and 0.25 of r. Even ones are filled stars, odd ones loose petals that let the ring
        // beneath show. With no colours just the centre dots are drawn.
        float rr = r * (1 - float(i) / n);
        Col col = rings[i];
        if (i % 2 == 0) {
            c.fill(Path().poly(regularStar(x, y, rr, rr * 0.8f, petals, 90 + i * 7)), col);
        } else {
            for (int k = 0; k < petals; ++k) {
                float a = 360.0f * k / petals + i * 11;
                c.ellipse(x + std::cos(rad(a)) * rr * 0.6f, y + std::sin(rad(a)) * rr * 0.6f, rr * 0.32f, rr * 0.14f,
                          col, a);
            }
        }
    }
    c.circle(x, y, r * 0.12f, rgb(0xffffff));
    c.circle(x, y, r * 0.07f, rgb(0xe02020));
}

void rays(Canvas& c, float x, float y, float r, int count, Col colour) {
    for (int i = 0; i < count; ++i) {
        // Each ray fills half of its step, so 12 rays are 15 degrees wide with gaps of 15.
        float a0 = 360.0f * i / count, a1 = a0 + 180.0f / count;
        c.fill(Path().poly({{x, y},
                            {x + std::cos(rad(a0)) * r, y + std::sin(rad(a0)) * r},
                            {x + std::cos(rad(a1)) * r, y + std::sin(rad(a1)) * r}}),
               Paint::radial({x, y}, r, colour, withAlpha(colour, 0)));
    }
}

void bunting(Canvas& c, float x0, float x1, float y, float sag, int flags, float seedHue) {
    std::vector<P> rope = droop({x0, y}, {x1, y}, sag, 40);
    c.polyline(rope, 3, rgb(0x8a5a2b));
    for (int i = 0; i < flags; ++i) {
        // Flags hang at the middle of equal parts, for four of them at 0.125, 0.375, 0.625 and
        // 0.875 of the rope. t stays below 1, so k is a valid index.
        float t = (i + 0.5f) / flags;
        size_t k = size_t(t * (rope.size() - 1));
        P p = rope[k];
        float fw = (x1 - x0) / flags * 0.4f;
        outlined(c, Path().poly({{p.x - fw, p.y}, {p.x + fw, p.y}, {p.x, p.y - fw * 2.2f}}),
                 hsv(seedHue + i * 47, 0.75f, 0.95f), rgb(0x5a3010), 1.5f);
    }
}

void arrowRight(Canvas& c, float x, float y, float w, float h, Col fill, Col line) {
    float hw = w / 2, hh = h / 2;
    Path p;
    p.poly({{x - hw, y - hh * 0.45f}, {x + hw * 0.05f, y - hh * 0.45f}, {x + hw * 0.05f, y - hh},
            {x + hw, y}, {x + hw * 0.05f, y + hh}, {x + hw * 0.05f, y + hh * 0.45f}, {x - hw, y + hh * 0.45f}});
    outlined(c, p, Paint::linear({x, y - hh}, shade(fill, 0.8f), {x, y + hh}, shade(fill, 1.2f)), line,
             std::max(2.0f, w * 0.06f));
}

void buttonBase(Canvas& c, float x, float y, float r, Col colour) {
    c.circle(x, y - r * 0.06f, r, withAlpha(kBlack, 0.25f));
    c.circle(x, y, r, shade(colour, 0.55f));
    c.fill(Path().circle(x, y, r * 0.9f), Paint::radial({x - r * 0.3f, y + r * 0.35f}, r * 1.3f, shade(colour, 1.35f), colour));
    c.ellipse(x - r * 0.2f, y + r * 0.5f, r * 0.45f, r * 0.2f, withAlpha(kWhite, 0.35f), 15);
}

void houseIcon(Canvas& c, float x, float y, float s, Col colour) {
    c.poly({{x - s * 0.55f, y + s * 0.05f}, {x, y + s * 0.5f}, {x + s * 0.55f, y + s * 0.05f}}, colour);
    c.rect(x - s * 0.38f, y - s * 0.45f, x + s * 0.38f, y + s * 0.08f, colour);
    c.rect(x + s * 0.18f, y + s * 0.2f, x + s * 0.32f, y + s * 0.45f, colour);
    c.roundRect(x - s * 0.1f, y - s * 0.45f, x + s * 0.1f, y - s * 0.08f, s * 0.05f, shade(colour, 0.55f));
}

void cameraIcon(Canvas& c, float x, float y, float s, Col colour) {
    c.roundRect(x - s * 0.5f, y - s * 0.32f, x + s * 0.5f, y + s * 0.28f, s * 0.1f, colour);
    c.rect(x - s * 0.18f, y + s * 0.26f, x + s * 0.18f, y + s * 0.4f, colour);
    c.circle(x, y - s * 0.02f, s * 0.24f, shade(colour, 0.4f));
    c.circle(x, y - s * 0.02f, s * 0.16f, rgb(0x7fb8ff));
    c.circle(x - s * 0.05f, y + s * 0.04f, s * 0.05f, kWhite);
    c.circle(x + s * 0.36f, y + s * 0.17f, s * 0.05f, rgb(0xffd000));
}

void speakerIcon(Canvas& c, float x, float y, float s, Col colour, bool on) {
    c.poly({{x - s * 0.45f, y - s * 0.15f}, {x - s * 0.25f, y - s * 0.15f}, {x, y - s * 0.38f},
            {x, y + s * 0.38f}, {x - s * 0.25f, y + s * 0.15f}, {x - s * 0.45f, y + s * 0.15f}},
           colour);
    // The waves open to the right, 50 degrees either side of level; the red cross for off takes
    // the same space.
    if (on) {
        c.polyline(arc(x + s * 0.02f, y, s * 0.18f, s * 0.18f, -50, 50, 12), s * 0.07f, colour);
        c.polyline(arc(x + s * 0.02f, y, s * 0.34f, s * 0.34f, -50, 50, 16), s * 0.07f, colour);
    } else {
        c.line({x + s * 0.1f, y - s * 0.2f}, {x + s * 0.45f, y + s * 0.2f}, s * 0.09f, rgb(0xe8202a));
        c.line({x + s * 0.1f, y + s * 0.2f}, {x + s * 0.45f, y - s * 0.2f}, s * 0.09f, rgb(0xe8202a));
    }
}

void shareIcon(Canvas& c, float x, float y, float s, Col colour) {
    P a{x + s * 0.3f, y + s * 0.3f}, b{x - s * 0.3f, y}, d{x + s * 0.3f, y - s * 0.3f};
    c.line(a, b, s * 0.08f, colour);
    c.line(d, b, s * 0.08f, colour);
    // The dots come after the lines to cover their ends.
    c.circle(a.x, a.y, s * 0.14f, colour);
    c.circle(b.x, b.y, s * 0.14f, colour);
    c.circle(d.x, d.y, s * 0.14f, colour);
}

void gridIcon(Canvas& c, float x, float y, float s, Col colour) {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // Tile centres lie 0.22 s from the middle and the tiles reach 0.17 s each way, leaving
            // a gap of 0.1 s between them.
            float cx = x + (i - 0.5f) * s * 0.44f, cy = y + (j - 0.5f) * s * 0.44f;
            c.roundRect(cx - s * 0.17f, cy - s * 0.17f, cx + s * 0.17f, cy + s * 0.17f, s * 0.05f, colour);
        }
}

void playIcon(Canvas& c, float x, float y, float s, Col colour) {
    c.poly({{x - s * 0.3f, y - s * 0.4f}, {x + s * 0.42f, y}, {x - s * 0.3f, y + s * 0.4f}}, colour);
}

void pictureIcon(Canvas& c, float x, float y, float s, Col colour) {
    c.roundRect(x - s * 0.5f, y - s * 0.38f, x + s * 0.5f, y + s * 0.38f, s * 0.06f, colour);
    c.rect(x - s * 0.42f, y - s * 0.3f, x + s * 0.42f, y + s * 0.3f, rgb(0x9fd8ff));
    c.poly({{x - s * 0.42f, y - s * 0.3f}, {x - s * 0.12f, y + s * 0.08f}, {x + s * 0.1f, y - s * 0.12f},
            {x + s * 0.22f, y}, {x + s * 0.42f, y - s * 0.3f}},
           rgb(0x3f9b35));
    c.circle(x + s * 0.22f, y + s * 0.16f, s * 0.08f, rgb(0xffd000));
}

// Three nested plates at 0, 4 and 12 units from the edge. The radius shrinks with them to keep the
// corners in step, so it should be above 8.
void board(Canvas& c, float x0, float y0, float x1, float y1, float radius, Col colour, Col border) {
    c.roundRect(x0, y0, x1, y1, radius, shade(border, 0.6f));
    c.roundRect(x0 + 4, y0 + 4, x1 - 4, y1 - 4, radius - 3, border);
    c.fill(Path().roundRect(x0 + 12, y0 + 12, x1 - 12, y1 - 12, radius - 8),
           Paint::linear({x0, y0}, shade(colour, 0.85f), {x0, y1}, shade(colour, 1.15f)));
    // A row of small ornaments along the inner border.
    Col dot = shade(border, 1.4f);
    float step = 28;
    // The dots sit 8 units in, the middle of the border band. They start 26 from one end with a
    // fixed step, so the gap at the other end varies: a board 200 wide has its last dot at 166, 34
    // from the edge.
    for (float x = x0 + 26; x <= x1 - 26; x += step) {
        c.circle(x, y1 - 8, 3, dot);
        c.circle(x, y0 + 8, 3, dot);
    }
    for (float y = y0 + 26; y <= y1 - 26; y += step) {
        c.circle(x0 + 8, y, 3, dot);
        c.circle(x1 - 8, y, 3, dot);
    }
}

void backdrop(Canvas& c, float w, float h, Col skyTop, Col skyBottom, Col floorTop, Col floorBottom, float floorY) {
    c.gradientRect(0, floorY, w, h, skyBottom, skyTop);
    c.gradientRect(0, 0, w, floorY, floorBottom, floorTop);
    // This strip covers the line where sky and floor meet.
    c.rect(0, floorY - 3, w, floorY + 3, shade(floorTop, 0.7f));
}

void frame(Canvas& c, float x0, float y0, float x1, float y1, float width, Col colour) {
    Path p;
    p.rect(x0, y0, x1, y1).rect(x0 + width, y0 + width, x1 - width, y1 - width, true);
    c.fill(p, Paint::linear({x0, y0}, shade(colour, 0.75f), {x1, y1}, shade(colour, 1.25f)));
    Path inner;
    inner.rect(x0 + width - 3, y0 + width - 3, x1 - width + 3, y1 - width + 3)
        .rect(x0 + width, y0 + width, x1 - width, y1 - width, true);
    c.fill(inner, shade(colour, 0.5f));
}

void glow(Canvas& c, float x, float y, float r, Col colour) {
    // The outer colour is the same one with alpha 0, so the glow fades without shifting towards
    // another hue.
    c.fill(Path().circle(x, y, r), Paint::radial({x, y}, r, colour, withAlpha(colour, 0)));
}

}  // namespace gen
