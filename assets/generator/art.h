// Reusable drawing pieces for the placeholder pictures: outlines, labels,
// flowers, leaves, pots, lamps, icons, panel boards and backdrops. Every
// routine draws in the canvas's current local coordinates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace gen {

constexpr float kPi = 3.14159265358979f;
inline float rad(float degrees) { return degrees * kPi / 180; }

// The gold of trims, rims and ornaments in every scene.
inline const Col kGold = rgb(0xf2c14e);
inline const Col kGoldDark = rgb(0xa8780a);

// Draws `draw` so that the scene rectangle (x0, y0)-(x1, y1) fits the box
// (bx0, by0)-(bx1, by1), centred in it.
template <typename F>
void fitted(Canvas& c, float x0, float y0, float x1, float y1, float bx0, float by0, float bx1, float by1, F draw) {
    float s = std::min((bx1 - bx0) / (x1 - x0), (by1 - by0) / (y1 - y0));
    c.push();
    c.translate((bx0 + bx1) / 2, (by0 + by1) / 2);
    c.scale(s);
    c.translate(-(x0 + x1) / 2, -(y0 + y1) / 2);
    draw();
    c.pop();
}

// A w x h panel card: a rounded border in a dark shade of `accent` around
// a pale paper gradient; `inset` leaves that much clear on the left and the
// right, for a card narrower than the picture (and its touch area).
void card(Canvas& c, float w, float h, Col accent, float inset = 0);

// Fixed-seed generator for scattered details (same seed, same picture).
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t next();
    float uniform(float lo, float hi);

private:
    uint32_t state_;
};

// Ten clearly different hues for numbered variants (index 1 to 10).
Col variantColour(int index, float saturation = 0.75f, float value = 0.9f);

void outlined(Canvas& c, const Path& path, const Paint& fill, Col line, float width);
inline void outlined(Canvas& c, const Path& path, Col fill, Col line, float width) {
    outlined(c, path, Paint::solid(fill), line, width);
}
// White text with a dark outline, for names and numbers testers read.
void label(Canvas& c, const std::string& text, float x, float y, float size, Col colour = kWhite,
           Col outline = {0.15f, 0.1f, 0.1f, 1}, bool bold = true);
// A variant's number in a coloured circle, for reviewers. Drawn only while
// a Badges scope is open and the picture is drawn for the contact sheet:
// the pictures the game shows never carry it, and the previews, thumbnails
// and standalone figures built from the same routines do not either.
void badge(Canvas& c, float x, float y, float r, int number, Col background);
// Always drawn.
void numberBadge(Canvas& c, float x, float y, float r, int number, Col background);
struct Badges {
    Badges();
    ~Badges();
};
// Switches between drawing a picture for the game (no badges) and for the
// contact sheet (badges); clears badgeAsked.
void setSheetCopy(bool sheet);
// True when a drawing since setSheetCopy placed a badge (drawn or not), so
// the contact sheet needs its own copy of the picture.
bool badgeAsked();

void flower(Canvas& c, float x, float y, float r, int petals, Col petal, Col centre, float rotation = 0);
void marigold(Canvas& c, float x, float y, float r, Col colour);
void rose(Canvas& c, float x, float y, float r, Col colour);
void leaf(Canvas& c, P base, P tip, float width, Col colour);
// Flowers along a polyline, alternating the colours, one every `spacing`.
void flowerString(Canvas& c, const std::vector<P>& path, float spacing, float r, const std::vector<Col>& colours,
                  bool marigolds = true);
// A drooping garland between two points.
std::vector<P> droop(P a, P b, float sag, int steps = 24);

// A kalash standing on its base at (x, y); `h` is its height without the coconut.
void kalash(Canvas& c, float x, float y, float h, Col body, bool coconut = true, Col band = {0.9f, 0.1f, 0.1f, 1});
void diya(Canvas& c, float x, float y, float w, bool lit = true, Col body = {0.75f, 0.38f, 0.16f, 1});
void flameShape(Canvas& c, float x, float y, float h, float lean = 0, float phase = 0);
// A round bowl seen a little from above; `fillColour` alpha 0 for an empty bowl.
void bowl(Canvas& c, float x, float y, float w, float h, Col body, Col fillColour);
void swastika(Canvas& c, float x, float y, float s, Col colour, float width);
void rangoli(Canvas& c, float x, float y, float r, const std::vector<Col>& rings, int petals);
void rays(Canvas& c, float x, float y, float r, int count, Col colour);
void bunting(Canvas& c, float x0, float x1, float y, float sag, int flags, float seedHue);

// Arrow pointing right, centred on (x, y).
void arrowRight(Canvas& c, float x, float y, float w, float h, Col fill, Col line);
// A round button base with a soft shine.
void buttonBase(Canvas& c, float x, float y, float r, Col colour);
void houseIcon(Canvas& c, float x, float y, float s, Col colour);
void cameraIcon(Canvas& c, float x, float y, float s, Col colour);
void speakerIcon(Canvas& c, float x, float y, float s, Col colour, bool on);
void shareIcon(Canvas& c, float x, float y, float s, Col colour);
void gridIcon(Canvas& c, float x, float y, float s, Col colour);
void playIcon(Canvas& c, float x, float y, float s, Col colour);
void pictureIcon(Canvas& c, float x, float y, float s, Col colour);

// A panel board with rounded corners, a border and small ornaments.
void board(Canvas& c, float x0, float y0, float x1, float y1, float radius, Col colour, Col border);
// A full backdrop: sky gradient, a floor from `floorY` down.
void backdrop(Canvas& c, float w, float h, Col skyTop, Col skyBottom, Col floorTop, Col floorBottom, float floorY);
// A picture frame (border) around a rectangle.
void frame(Canvas& c, float x0, float y0, float x1, float y1, float width, Col colour);
// Soft round glow.
void glow(Canvas& c, float x, float y, float r, Col colour);

}  // namespace gen
