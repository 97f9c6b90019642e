// Contact sheets for reviewers: every picture as a thumbnail on a checkerboard
// (so transparent margins show) with its file name and pixel size.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "canvas.h"
#include "outputs.h"

namespace gen {

namespace {
constexpr int kColumns = 8;
constexpr int kRows = 6;
constexpr int kCellW = 190;
constexpr int kCellH = 214;
constexpr int kThumb = 170;
constexpr int kHeader = 50;
}  // namespace

// A null surface counts as a failed save, so write() can pass on what toSurface() returns without
// checking it.
bool savePng(SDL_Surface* surface, const std::string& path) { return surface && IMG_SavePNG(surface, path.c_str()) == 0; }

void ContactSheet::add(const std::string& group, const std::string& name, SDL_Surface* picture) {
    Canvas thumb(kThumb, kThumb);
    for (int y = 0; y < kThumb; y += 10)
        for (int x = 0; x < kThumb; x += 10)
            thumb.rect(float(x), float(y), float(x + 10), float(y + 10), ((x + y) / 10) % 2 ? rgb(0xd8d8d8) : rgb(0xf4f4f4));
    // The smaller ratio fits both sides and leaves at least 3 pixels of checkerboard around the
    // picture: 400 x 720 gets 164 / 720, about 0.23, and becomes 91 x 164.
    float s = std::min(float(kThumb - 6) / picture->w, float(kThumb - 6) / picture->h);
    s = std::min(s, 3.0f);
    float w = picture->w * s, h = picture->h * s;
    thumb.blitScaled(picture, (kThumb - w) / 2, (kThumb - h) / 2, (kThumb + w) / 2, (kThumb + h) / 2);
    entries_.push_back({group, name, thumb.toSurface(), picture->w, picture->h});
}

ContactSheet::~ContactSheet() {
    for (Entry& e : entries_) SDL_FreeSurface(e.thumb);
}

bool ContactSheet::write(const std::string& dir, std::string& error) {
    // A group's pictures together, the groups in the order they first came
    // (the words in each language come picture by picture).
    std::map<std::string, size_t> firstSeen;
    // emplace leaves a known group's number alone, so pictures from groups a, b, a give a = 0 and
    // b = 1.
    for (const Entry& e : entries_) firstSeen.emplace(e.group, firstSeen.size());
    // The sort has to be stable: pictures of one group compare equal and must keep the order of
    // the add() calls.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [&](const Entry& a, const Entry& b) { return firstSeen[a.group] < firstSeen[b.group]; });
    size_t i = 0;
    int sheetNumber = 1;
    while (i < entries_.size()) {
        const std::string group = entries_[i].group;
        // A sheet ends at a change of group or at 48 pictures, so a group of 100 fills sheets of
        // 48, 48 and 4.
        size_t end = i;
        while (end < entries_.size() && entries_[end].group == group && end - i < size_t(kColumns * kRows)) ++end;
        int count = int(end - i);
        int rows = (count + kColumns - 1) / kColumns;
        Canvas sheet(kColumns * kCellW, kHeader + rows * kCellH);
        sheet.clear(rgb(0x2b2b33));
        sheet.text(group + " (" + std::to_string(count) + ")", 16, float(sheet.height() - kHeader / 2), 26, kWhite, Align::Left, true);
        for (int k = 0; k < count; ++k) {
            const Entry& e = entries_[i + k];
            int col = k % kColumns, row = k / kColumns;
            float x0 = float(col * kCellW + (kCellW - kThumb) / 2);
            // y grows upwards, so rows step down from under the header: with two rows the height
            // is 478 and the tops are 428 and 214, the last cell ending at 0.
            float top = float(sheet.height() - kHeader - row * kCellH);
            sheet.blitScaled(e.thumb, x0, top - kThumb - 6, x0 + kThumb, top - 6);
            std::string name = e.name;
            float size = 13;
            while (size > 8 && sheet.textWidth(name, size) > kCellW - 6) size -= 1;
            sheet.text(name, x0 + kThumb / 2.0f, top - kThumb - 20, size, kWhite);
            sheet.text(std::to_string(e.width) + " x " + std::to_string(e.height), x0 + kThumb / 2.0f, top - kThumb - 36, 11,
                       rgb(0xb0b0c0));
        }
        char file[64];
        // The number runs on across groups, which keeps the sheets of a split group from
        // overwriting each other.
        std::snprintf(file, sizeof file, "%02d-", sheetNumber++);
        std::string path = dir + "/" + file + group + ".png";
        SDL_Surface* s = sheet.toSurface();
        bool ok = savePng(s, path);
        // Freed before the check so that the failure return does not leak it; sheets written
        // earlier stay on disk.
        SDL_FreeSurface(s);
        if (!ok) {
            error = "cannot write " + path;
            return false;
        }
        i = end;
    }
    return true;
}

}  // namespace gen
