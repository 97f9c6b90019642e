/*
 * Turns two folders of PNGs into a list of verdicts and an HTML page. CompareGallery unites the
 * names found under both folders, sorts them with GalleryOrderLess and hands them one by one to
 * compareOne, which loads, reduces, compares and writes the helper pictures. WriteComparisonIndex
 * links to those pictures by relative path, so it belongs after CompareGallery on the same gallery
 * folder. The picture's name is the key throughout: file paths, sort order and caption are all
 * derived from it. Pixels travel as tightly packed Picture buffers, with SDL surfaces used only
 * while converting, loading and saving.
 */
#include "driver/golden.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "driver/html.h"
#include "engine/core/files.h"
#include "engine/render/render_canvas.h"
#include "engine/render/texture.h"
#include "screens/scene_places.h"

namespace driver {

namespace fs = std::filesystem;

// Converting first lets the copy below assume four bytes a pixel in R, G, B, A order, whatever the
// source format. A null surface and a failed conversion both give an empty Picture. The argument
// stays the caller's to free; only the converted copy is freed here.
Picture PictureFromSurface(SDL_Surface* surface) {
    Picture out;
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        // SDL may pad its rows, so pitch can exceed width * 4. Going row by row drops the padding;
        // one block copy would shift every row after the first.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        std::copy(row, row + size_t(out.width) * 4, out.rgba.begin() + size_t(y) * out.width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

bool LoadPicture(const std::string& path, Picture& out) {
    // Through the engine's reader and its header check, as the game reads a
    // picture: a golden folder holding a pipe, a huge file or a PNG that
    // claims a huge size is refused, not waited on or decoded.
    std::vector<unsigned char> bytes;
    int width = 0, height = 0;
    if (!engine::readFile(path, bytes, engine::FileKind::Picture) || !engine::pngDimensions(bytes, width, height) ||
        width <= 0 || height <= 0 || width > engine::TextureCache::kMaxEdge || height > engine::TextureCache::kMaxEdge)
        return false;
    // The stream reads straight from `bytes` without copying, so the vector has to outlive it.
    // IMG_LoadPNG_RW leaves the stream open, hence the close whether or not decoding worked.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!stream) return false;
    SDL_Surface* loaded = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    // A failed decode leaves `loaded` null, which becomes an empty picture and so a false return.
    // `out` is overwritten in that case, but keeps its old content when an earlier check refuses
    // the file.
    out = PictureFromSurface(loaded);
    if (loaded) SDL_FreeSurface(loaded);
    return !out.empty();
}

bool SavePicture(const std::string& path, const Picture& picture) {
    if (picture.empty()) return false;
    // The surface borrows the picture's own pixels instead of copying them, so it must not outlive
    // `picture`, and freeing it leaves the pixels alone. The cast is there because SDL takes a
    // non-const pointer. The row length is exactly width * 4 since a Picture has no padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool saved = engine::writePngFile(surface, path);
    SDL_FreeSurface(surface);
    return saved;
}

Picture ReducePicture(const Picture& picture, int factor) {
    Picture out;
    if (picture.empty() || factor < 1) return out;
    // Rounds up: a width of 1026 with factor 4 gives (1026 + 3) / 4 = 257 columns, the last one
    // covering only pixels 1024 and 1025.
    out.width = (picture.width + factor - 1) / factor;
    out.height = (picture.height + factor - 1) / factor;
    out.rgba.assign(size_t(out.width) * out.height * 4, 0);
    for (int by = 0; by < out.height; ++by) {
        for (int bx = 0; bx < out.width; ++bx) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            // The upper bounds cut off blocks that reach past the picture. Since the reduced size
            // is rounded up just far enough, each block still starts inside the picture, so
            // `count` is at least 1 and the division below cannot be by zero.
            for (int y = by * factor; y < std::min(picture.height, (by + 1) * factor); ++y) {
                for (int x = bx * factor; x < std::min(picture.width, (bx + 1) * factor); ++x) {
                    const uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    ++count;
                }
            }
            uint8_t* q = &out.rgba[(size_t(by) * out.width + bx) * 4];
            // Adding half the divisor rounds to nearest: 16 pixels summing to 1000 give (1000 + 8)
            // / 16 = 63, where plain division would give 62.
            for (int c = 0; c < 4; ++c) q[c] = uint8_t((sum[c] + count / 2) / count);  // rounded average
        }
    }
    return out;
}

namespace {

// Takes the largest channel gap, not a sum, so the tolerance is in plain channel steps. Alpha
// counts like a colour: (10, 20, 30, 255) against (12, 50, 30, 255) gives 30.
int channelDifference(const uint8_t* a, const uint8_t* b) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
    return worst;
}

bool sameSize(const Picture& a, const Picture& b) { return a.width == b.width && a.height == b.height; }

// The largest spread of one channel over the 3 × 3 pixels around (x, y).
int localContrast(const Picture& p, int x, int y) {
    int contrast = 0;
    // Channels are measured separately, so an edge between two colours of equal brightness still
    // has contrast. The window is clamped at the borders (a corner sees four pixels) and always
    // holds the centre pixel, so `high` ends no lower than `low`.
    for (int c = 0; c < 4; ++c) {
        int low = 255, high = 0;
        for (int yy = std::max(0, y - 1); yy <= std::min(p.height - 1, y + 1); ++yy) {
            for (int xx = std::max(0, x - 1); xx <= std::min(p.width - 1, x + 1); ++xx) {
                const int v = p.rgba[(size_t(yy) * p.width + xx) * 4 + c];
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        contrast = std::max(contrast, high - low);
    }
    return contrast;
}

// Per pixel of two pictures of the same size: beyond the tolerance or not.
// The allowance grows with the contrast around the pixel: an edge that
// rounding moves by one full-size pixel changes its reduced pixel by at most
// a quarter of the edge's contrast, an edge moved by a whole reduced pixel
// (four design points) by half of it or more.
std::vector<char> differingPixels(const Picture& a, const Picture& b, int tolerance, int* worst) {
    // Holds 0 or 1 per pixel, which lets ComparePictures add the entries up as a count. One index
    // serves both pictures, so callers must check that the sizes agree first.
    std::vector<char> mask(size_t(a.width) * a.height, 0);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t i = size_t(y) * a.width + x;
            const int d = channelDifference(&a.rgba[i * 4], &b.rgba[i * 4]);
            // Recorded before the tolerance test, so the reported worst value includes differences
            // that are then forgiven; a matching picture can have a nonzero one. It only ever
            // grows, so the caller has to start it at 0.
            if (worst) *worst = std::max(*worst, d);
            // The cheap test comes first, so the neighbourhood scans run only for pixels already
            // beyond the tolerance.
            if (d <= tolerance) continue;
            const int contrast = std::max(localContrast(a, x, y), localContrast(b, x, y));
            // Marked when the difference is more than half the contrast. With a contrast of 100, a
            // difference of 40 passes (80 is not above 100) and one of 60 is marked (120 is). In a
            // flat area the contrast is 0, so whatever got past the tolerance is marked.
            mask[i] = d * 2 > contrast;
        }
    }
    return mask;
}

}  // namespace

PictureDifference ComparePictures(const Picture& a, const Picture& b, int tolerance) {
    PictureDifference result;
    if (!sameSize(a, b) || a.empty()) {
        result.pixels = std::max({a.width * a.height, b.width * b.height, 1});
        result.worst = 255;
        return result;
    }
    for (char differs : differingPixels(a, b, tolerance, &result.worst)) result.pixels += differs;
    return result;
}

// Starts from the new picture, so the result has its size. If the golden's size differs there is
// no mask, and the loop's `!comparable` test has to come before `mask[i]` to keep the empty vector
// from being indexed; every pixel is then marked.
Picture DifferencePicture(const Picture& fresh, const Picture& golden, int tolerance) {
    Picture out = fresh;
    const bool comparable = sameSize(fresh, golden);
    const std::vector<char> mask = comparable ? differingPixels(fresh, golden, tolerance, nullptr) : std::vector<char>();
    for (size_t i = 0; i * 4 < out.rgba.size(); ++i) {
        uint8_t* p = &out.rgba[i * 4];
        if (!comparable || mask[i]) {
            p[0] = 255;
            p[1] = 0;
            p[2] = 255;
        } else {
            // A quarter of the brightness: the picture stays recognisable
            // behind the marks without competing with them.
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] / 4);
        }
        // Full opacity keeps marks and dimmed pixels visible even where the new picture is
        // transparent.
        p[3] = 255;
    }
    return out;
}

std::string GoldenResult::describe() const {
    switch (status) {
        case Status::Match: return "";
        case Status::Differs:
            return "differs " + name + ": " + std::to_string(difference.pixels) + " pixels, worst channel difference " +
                   std::to_string(difference.worst);
        case Status::Missing: return "missing " + name;
        case Status::NoGolden: return "no golden " + name;
    }
    // Reached only for a value outside the enumerators; the switch has no default, so compilers
    // can warn when a new status lacks a case.
    return "";
}

namespace {

// A gallery name cut into the pieces that GalleryOrderLess sorts by and GalleryCaption words. The
// number is kept as an integer so that 10 sorts after 9.
struct NameParts {
    std::string orientation;
    int number = 0;
    std::string screen;
    std::string moment;
};

// "portrait/06-haldi-covered" → {portrait, 6, haldi, covered}.
NameParts splitName(const std::string& name) {
    NameParts parts;
    const size_t slash = name.find('/');
    parts.orientation = slash == std::string::npos ? "" : name.substr(0, slash);
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const size_t first = base.find('-');
    const size_t last = base.rfind('-');
    // Yields 0 when the base does not start with digits. Without a dash `first` is npos and the
    // whole base is parsed.
    parts.number = std::atoi(base.substr(0, first).c_str());
    // The number ends at the first dash and the moment starts after the last one, so a screen may
    // contain dashes but a moment may not: "07-a-b-start" gives screen "a-b" and moment "start".
    // With a single dash, as in "01-loading", the moment stays empty.
    if (first != std::string::npos && last > first) {
        parts.screen = base.substr(first + 1, last - first - 1);
        parts.moment = base.substr(last + 1);
    } else {
        parts.screen = first == std::string::npos ? base : base.substr(first + 1);
    }
    return parts;
}

// Any other moment, an empty one included, ranks between the two; GalleryOrderLess then orders
// those sharing a rank by their text.
int momentRank(const std::string& moment) {
    if (moment == "start") return 0;
    if (moment == "done") return 2;
    return 1;
}

// The gallery's screens: every place of the scene table, and the loading
// screen between them.
const std::map<std::string, std::string>& screenTitles() {
    static const std::map<std::string, std::string> titles = [] {
        std::map<std::string, std::string> out = {{"loading", "Loading screen"}};
        // emplace keeps an entry that is already there, so for a repeated gallery key the first
        // title wins.
        for (const PlaceFacts& place : kPlaces) out.emplace(place.gallery, place.title);
        return out;
    }();
    return titles;
}

// Each text is worded to follow the comma in a caption. A moment not listed here still works:
// GalleryCaption shows its raw word.
const std::map<std::string, std::string>& momentTitles() {
    static const std::map<std::string, std::string> titles = {
        {"start", "at its start"},
        {"done", "completed"},
        {"covered", "face covered in paste"},
        {"popup", "with its pop-up"},
        {"aarti", "during the aarti"},
        {"again", "on the way back"},
        {"hint", "with its idle hint"},
    };
    return titles;
}

std::string capitalised(std::string text) {
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    return text;
}

// The PNG names (without extension) in dir/ORIENTATION/.
std::set<std::string> picturesIn(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ec;
    // Only the known shape folders are searched, so the reduced/, diff/ and golden/ folders that
    // compareOne writes into the same gallery are not taken for screens on a later run.
    for (const GalleryShape& shape : kGalleryShapes) {
        const char* orientation = shape.folder;
        const fs::path sub = fs::path(dir) / orientation;
        // The error-code forms make a missing folder contribute no names instead of throwing, and
        // an error while advancing ends that folder's loop.
        for (fs::directory_iterator it(sub, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == ".png")
                names.insert(std::string(orientation) + "/" + it->path().stem().string());
        }
    }
    return names;
}

bool makeParent(const fs::path& file) { return engine::makeDirectories(file.parent_path().string()); }

// The page shows a failure's golden from inside the gallery, so it can be
// looked at wherever the gallery folder is copied.
void keepGoldenCopy(const fs::path& goldenPath, const std::string& galleryDir, const std::string& name) {
    const fs::path copy = fs::path(galleryDir) / "golden" / (name + ".png");
    std::error_code ec;
    // Overwriting matters when the gallery folder is reused, or an earlier run's golden would stay
    // beside the new result. A failed copy is ignored and does not alter the verdict.
    if (makeParent(copy)) fs::copy_file(goldenPath, copy, fs::copy_options::overwrite_existing, ec);
}

// A picture that fails to load is treated as absent. The new side is tested first, so a name that
// loads on neither side is reported as Missing. The status starts as Match and changes only on the
// paths that find a problem.
GoldenResult compareOne(const std::string& name, const std::string& galleryDir, const std::string& goldenDir) {
    GoldenResult result;
    result.name = name;
    const fs::path freshPath = fs::path(galleryDir) / (name + ".png");
    const fs::path goldenPath = fs::path(goldenDir) / (name + ".png");
    Picture fresh, golden;
    const bool haveFresh = LoadPicture(freshPath.string(), fresh);
    const bool haveGolden = LoadPicture(goldenPath.string(), golden);
    if (!haveFresh) {
        result.status = GoldenResult::Status::Missing;
        if (haveGolden) keepGoldenCopy(goldenPath, galleryDir, name);
        return result;
    }
    const Picture reduced = ReducePicture(fresh, kGoldenScale);
    const fs::path reducedPath = fs::path(galleryDir) / "reduced" / (name + ".png");
    // Written before the golden is looked at, because the page shows this file for NoGolden too. A
    // failure to save it leaves the verdict unchanged.
    if (makeParent(reducedPath)) SavePicture(reducedPath.string(), reduced);
    if (!haveGolden) {
        result.status = GoldenResult::Status::NoGolden;
        return result;
    }
    result.difference = ComparePictures(reduced, golden);
    // A few pixels within the allowance still leave their count in `difference`, while the status
    // remains Match.
    if (!result.difference.differs()) return result;
    result.status = GoldenResult::Status::Differs;
    const fs::path diffPath = fs::path(galleryDir) / "diff" / (name + ".png");
    if (makeParent(diffPath)) SavePicture(diffPath.string(), DifferencePicture(reduced, golden));
    keepGoldenCopy(goldenPath, galleryDir, name);
    return result;
}

}  // namespace

bool GalleryOrderLess(const std::string& a, const std::string& b) {
    const NameParts x = splitName(a), y = splitName(b);
    // Landscape is played first, as the gallery plays it.
    const auto key = [](const NameParts& p) {
        // An unknown folder ends with the index one past the table, so it sorts after all known
        // shapes; the orientation text in the key then keeps several such folders apart.
        int folder = 0;
        while (folder < int(std::size(kGalleryShapes)) && p.orientation != kGalleryShapes[folder].folder) ++folder;
        // Tuples compare left to right, so the folder outweighs the number: "landscape/10-x-done"
        // comes before "portrait/02-y-start". The screen's name is not in the key; order between
        // screens rests on their numbers.
        return std::make_tuple(folder, p.orientation, p.number, momentRank(p.moment), p.moment);
    };
    return key(x) < key(y);
}

std::string GalleryCaption(const std::string& name) {
    const NameParts parts = splitName(name);
    const auto screen = screenTitles().find(parts.screen);
    const auto moment = momentTitles().find(parts.moment);
    std::string caption = capitalised(parts.orientation);
    // The bytes are a middle dot in UTF-8, matching the charset the page declares. A name without
    // a folder gets no separator.
    caption += caption.empty() ? "" : " \xC2\xB7 ";
    caption += screen != screenTitles().end() ? screen->second : parts.screen;
    if (!parts.moment.empty()) caption += ", " + (moment != momentTitles().end() ? moment->second : parts.moment);
    return caption;
}

std::vector<GoldenResult> CompareGallery(const std::string& galleryDir, const std::string& goldenDir) {
    std::set<std::string> names = picturesIn(galleryDir);
    const std::set<std::string> golden = picturesIn(goldenDir);
    // Taking both sides lets a picture that exists only in the gallery surface as NoGolden and one
    // that exists only among the goldens as Missing; the set keeps shared names single.
    names.insert(golden.begin(), golden.end());
    std::vector<std::string> ordered(names.begin(), names.end());
    std::sort(ordered.begin(), ordered.end(), GalleryOrderLess);
    std::vector<GoldenResult> results;
    for (const std::string& name : ordered) results.push_back(compareOne(name, galleryDir, goldenDir));
    return results;
}

bool WriteComparisonIndex(const std::string& galleryDir, const std::string& goldenDir,
                          const std::vector<GoldenResult>& results) {
    // Opening the stream does not create folders, so galleryDir has to exist already.
    std::ofstream html(fs::path(galleryDir) / "index.html");
    if (!html) return false;
    size_t failures = 0;
    for (const GoldenResult& r : results) failures += r.status != GoldenResult::Status::Match;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
            "<title>Saffron Joyful Day - golden pictures</title>\n"
            "<style>body{font-family:sans-serif;background:#fdf6e3;margin:24px}"
            "section{margin:12px 0 24px}h3{margin:4px 0}"
            ".row{display:flex;gap:12px;align-items:flex-start}"
            "figure{margin:0;text-align:center}figcaption{font-size:13px}"
            "img{width:256px;border:1px solid #c9a227;image-rendering:pixelated}"
            ".fail h3{color:#b00020}.ok{display:inline-block;margin:6px}"
            ".ok img{width:192px}.none{width:256px;height:192px;border:1px dashed #b00020;"
            "display:flex;align-items:center;justify-content:center;color:#b00020}</style></head><body>\n"
            "<h1>Saffron Joyful Day: golden pictures</h1>\n"
         << "<p>Compared with <code>" << HtmlEscape(goldenDir) << "</code> at 1/" << kGoldenScale
         << " of each side; a pixel differs when a channel is off by more than " << kGoldenTolerance
         << " and by more than half the contrast around it, a screen when more than " << kGoldenAllowedPixels
         << " pixels differ. " << failures << " of " << results.size() << " pictures need a look.</p>\n";

    const auto image = [&html](const std::string& path, const std::string& label) {
        html << "<figure><a href=\"" << HtmlEscape(path) << "\"><img src=\"" << HtmlEscape(path) << "\" alt=\""
             << HtmlEscape(label) << "\"></a><figcaption>" << HtmlEscape(label) << "</figcaption></figure>";
    };
    const auto absent = [&html](const std::string& label) {
        html << "<figure><div class=\"none\">none</div><figcaption>" << HtmlEscape(label) << "</figcaption></figure>";
    };

    if (failures > 0) html << "<h2>Changed</h2>\n";
    for (const GoldenResult& r : results) {
        if (r.status == GoldenResult::Status::Match) continue;
        html << "<section class=\"fail\"><h3>" << HtmlEscape(GalleryCaption(r.name)) << "</h3><p>"
             << HtmlEscape(r.describe()) << "</p><div class=\"row\">";
        // These choices mirror what compareOne writes: NoGolden has no golden copy, Missing has no
        // reduced picture, and only Differs has a marked one. A change to either function has to
        // be matched in the other.
        if (r.status == GoldenResult::Status::NoGolden) absent("golden");
        else image("golden/" + r.name + ".png", "golden");
        if (r.status == GoldenResult::Status::Missing) absent("new");
        else image("reduced/" + r.name + ".png", "new");
        if (r.status == GoldenResult::Status::Differs) image("diff/" + r.name + ".png", "difference");
        html << "</div></section>\n";
    }
    html << "<h2>Unchanged</h2>\n";
    for (const GoldenResult& r : results) {
        if (r.status != GoldenResult::Status::Match) continue;
        html << "<div class=\"ok\">";
        // Matches link to the full-size gallery picture itself, whereas the failures above show
        // the reduced one beside a golden of the same scale.
        image(r.name + ".png", GalleryCaption(r.name));
        html << "</div>\n";
    }
    html << "</body></html>\n";
    return static_cast<bool>(html);
}

}  // namespace driver
