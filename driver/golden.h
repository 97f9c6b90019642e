// Golden pictures: the store gallery compared with reviewed pictures of every
// screen. Both sides are compared at a reduced scale (each side divided by
// kGoldenScale, every reduced pixel the average of the block it covers), so
// the reviewed set stays small and single-pixel rounding is absorbed, while
// anything a person would notice (a moved node, a missing item, a changed
// tint) still changes whole reduced pixels by far more than the tolerance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace driver {

// Each side of a golden is the gallery picture's side divided by this.
constexpr int kGoldenScale = 4;

// The gallery's folders, in the order it plays them: both orientations at
// their design's own shape (the whole design, nothing beside it), then the
// portrait game as a window or the page frames it in two other shapes, a
// tall phone held upright (9:19.5) and a wide screen (21:9): its content
// only, the scene's backdrop going on to the edges.
struct GalleryShape {
    const char* folder;
    int width, height;  // window pixels
    bool landscape;     // the landscape design (else portrait)
    bool asWindow;      // framed and continued as a window shows it (--bleed)
};
constexpr GalleryShape kGalleryShapes[] = {
    {"landscape", 1024, 768, true, false},
    {"portrait", 768, 1024, false, false},
    {"tall-phone", 360, 780, false, true},
    {"wide-screen", 1680, 720, false, true},
};
// A reduced pixel differs when one of its channels differs by more than
// this and by more than half the contrast around it (the largest spread of a
// channel over its 3 × 3 neighbourhood in either picture). A single stray
// full-size pixel changes its block's average by at most 255 / 16 < 16, and
// rounding that moves an edge by one full-size pixel changes it by at most a
// quarter of the edge's contrast; a node moved by four design points moves
// its edges by a whole reduced pixel, half their contrast or more.
constexpr int kGoldenTolerance = 16;
// A screen differs when more than this many reduced pixels differ: the few
// that rounding can leave where edges meet, far fewer than the smallest item
// the screens show covers.
constexpr int kGoldenAllowedPixels = 4;

// An RGBA picture, row 0 at the top, 4 bytes a pixel in memory order R G B A.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};

// A copy of any SDL surface's pixels (empty for a null one).
Picture PictureFromSurface(SDL_Surface* surface);
// A PNG file, read and checked as the game reads its pictures.
bool LoadPicture(const std::string& path, Picture& out);
bool SavePicture(const std::string& path, const Picture& picture);

// Each side divided by `factor` (rounded up: a partial block at the right or
// bottom edge averages the pixels it has).
Picture ReducePicture(const Picture& picture, int factor);

struct PictureDifference {
    int pixels = 0;  // reduced pixels beyond the tolerance
    int worst = 0;   // largest channel difference seen anywhere
    bool differs() const { return pixels > kGoldenAllowedPixels; }
};

// Pictures of different sizes differ in every pixel (worst 255).
PictureDifference ComparePictures(const Picture& a, const Picture& b, int tolerance = kGoldenTolerance);

// The new picture dimmed, with every pixel beyond the tolerance marked in
// magenta, so a reviewer sees at once where the change is.
Picture DifferencePicture(const Picture& fresh, const Picture& golden, int tolerance = kGoldenTolerance);

// One gallery picture's result. `name` is "ORIENTATION/NN-SCREEN-MOMENT"
// (no extension), the same under the gallery and the golden folders.
struct GoldenResult {
    enum class Status { Match, Differs, Missing, NoGolden };
    std::string name;
    Status status = Status::Match;
    PictureDifference difference;
    // The line printed for a failure ("differs NAME: …", "missing NAME",
    // "no golden NAME"); empty for a match.
    std::string describe() const;
};

// Compares the gallery in `galleryDir` (ORIENTATION/NAME.png at full size)
// with `goldenDir` (the same names at the reduced scale). Writes the reduced
// new pictures to galleryDir/reduced/, the marked differences to
// galleryDir/diff/, and returns one result per name found on either side, in
// the order the game shows the screens.
std::vector<GoldenResult> CompareGallery(const std::string& galleryDir, const std::string& goldenDir);

// Orders gallery names as the game shows them: by orientation, then by the
// screen's number, a screen's start first, its completed state last and any
// other moment of it in between.
bool GalleryOrderLess(const std::string& a, const std::string& b);

// A caption a reviewer reads beside a picture: "Portrait · Doli decoration,
// at its start".
std::string GalleryCaption(const std::string& name);

// The comparison page: golden | new | difference for every failure first,
// then every matching screen. Paths in the page are relative to galleryDir.
bool WriteComparisonIndex(const std::string& galleryDir, const std::string& goldenDir,
                          const std::vector<GoldenResult>& results);

}  // namespace driver
