// The words in the pictures: every label of every language stays on its
// board, and the Indic labels are shaped (their letters joined as the
// script joins them), as HarfBuzz over FreeType shapes and draws them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/languages.h"
#include "assets/generator/canvas.h"

namespace {

// --- the labels' report -------------------------------------------------------------

struct Label {
    std::string picture, language, text;
    double board[4] = {};
    int ink[4] = {};
    double asked = 0, drawn = 0;
};

std::vector<Label> readReport() {
    std::vector<Label> labels;
    std::ifstream in(JOYFUL_LABEL_REPORT);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (cells.size() != 6) {
            ADD_FAILURE() << "unreadable report line: " << line;
            continue;
        }
        Label l;
        l.picture = cells[0];
        l.language = cells[1];
        l.text = cells[5];
        std::istringstream(cells[2]) >> l.board[0] >> l.board[1] >> l.board[2] >> l.board[3];
        std::istringstream(cells[3]) >> l.ink[0] >> l.ink[1] >> l.ink[2] >> l.ink[3];
        std::istringstream(cells[4]) >> l.asked >> l.drawn;
        labels.push_back(l);
    }
    return labels;
}

TEST(Words, EveryLabelOfEveryLanguageStaysOnItsBoardAtAReadableSize) {
    const std::vector<Label> labels = readReport();
    ASSERT_FALSE(labels.empty()) << "no labels in " << JOYFUL_LABEL_REPORT;
    // An anti-aliased edge may round one pixel further (English's "Loading"
    // has always reached one pixel below its picture).
    constexpr double kEdge = 1.0;
    std::map<std::string, std::map<std::string, int>> counts;  // picture -> language -> labels
    for (const Label& l : labels) {
        ++counts[l.picture][l.language];
        const std::string where = l.picture + " (" + l.language + ") \"" + l.text + "\"";
        EXPECT_LT(l.ink[0], l.ink[2]) << where << " draws nothing";
        EXPECT_GE(l.ink[0], l.board[0] - kEdge) << where << " leaves its board on the left";
        EXPECT_GE(l.ink[1], l.board[1] - kEdge) << where << " leaves its board at the top";
        EXPECT_LE(l.ink[2], l.board[2] + kEdge) << where << " leaves its board on the right";
        EXPECT_LE(l.ink[3], l.board[3] + kEdge) << where << " leaves its board at the bottom";
        // Shrunk to fit, a label stays readable: a translation that needs
        // less is too long for its board.
        EXPECT_GE(l.drawn, l.asked * 0.45) << where << " is drawn at " << l.drawn << " of " << l.asked;
    }
    // Every label is drawn in every language (the language names once each).
    for (const auto& [picture, languages] : counts) {
        if (picture.rfind("Language", 0) == 0) continue;
        for (const Language& language : kLanguages)
            EXPECT_EQ(languages.count(language.code) ? languages.at(language.code) : 0, languages.at("en"))
                << picture << " in " << language.code;
    }
}

// --- shaping --------------------------------------------------------------------------

// An alpha mask, cropped to its ink.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    float at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[size_t(y) * w + x]; }
};

Mask crop(const std::vector<float>& a, int w, int h) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a[size_t(y) * w + x] > 0.25f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Mask m;
    if (x1 < 0) return m;
    m.w = x1 - x0 + 1;
    m.h = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) m.a.push_back(a[size_t(y) * w + x]);
    return m;
}

// How alike two masks are: the overlap of their ink over its union, the
// masks laid on each other by their ink's top-left corner (1 = the same).
double likeness(const Mask& p, const Mask& q) {
    double both = 0, either = 0;
    for (int y = 0; y < std::max(p.h, q.h); ++y)
        for (int x = 0; x < std::max(p.w, q.w); ++x) {
            const bool a = p.at(x, y) > 0.5f, b = q.at(x, y) > 0.5f;
            both += a && b;
            either += a || b;
        }
    return either > 0 ? both / either : 0;
}

constexpr int kPixels = 64;

struct Reference {
    FT_Library library = nullptr;
    Reference() { FT_Init_FreeType(&library); }
    ~Reference() { FT_Done_FreeType(library); }

    // HarfBuzz's shaping of the text in the font, drawn glyph by glyph by
    // FreeType at its positions; `shaped` false: each character's own glyph
    // one after the other, as text comes out without shaping.
    Mask draw(const std::string& fontFile, const std::string& text, const char* script, bool shaped) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) return {};
        FT_Set_Pixel_Sizes(face, 0, kPixels);
        const int w = kPixels * 8, h = kPixels * 3, baseline = kPixels * 2;
        std::vector<float> a(size_t(w) * h, 0);
        std::vector<std::pair<unsigned, std::pair<double, double>>> glyphs;  // glyph, pen position
        if (shaped) {
            hb_font_t* font = hb_ft_font_create_referenced(face);
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
            hb_buffer_set_script(buffer, hb_script_from_string(script, -1));
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_shape(font, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            double pen = 0;
            for (unsigned i = 0; i < count; ++i) {
                glyphs.push_back({info[i].codepoint, {pen + pos[i].x_offset / 64.0, pos[i].y_offset / 64.0}});
                pen += pos[i].x_advance / 64.0;
            }
            hb_buffer_destroy(buffer);
            hb_font_destroy(font);
        } else {
            double pen = 0;
            for (size_t at = 0; at < text.size();) {
                // UTF-8 to code points (the samples are well formed).
                const unsigned char b = static_cast<unsigned char>(text[at]);
                const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
                uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
                for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
                at += extra + 1;
                const unsigned glyph = FT_Get_Char_Index(face, cp);
                glyphs.push_back({glyph, {pen, 0.0}});
                if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x / 64.0;
            }
        }
        for (const auto& [glyph, pen] : glyphs) {
            if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT) != 0) continue;
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int left = kPixels + int(std::lround(pen.first)) + face->glyph->bitmap_left;
            const int top = baseline - int(std::lround(pen.second)) - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int x = left + int(col), y = top + int(row);
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    float& cell = a[size_t(y) * w + x];
                    cell = std::max(cell, bitmap.buffer[row * bitmap.pitch + col] / 255.0f);
                }
        }
        FT_Done_Face(face);
        return crop(a, w, h);
    }
};

struct Sample {
    const char* text;
    int language;  // its place in kLanguages (the script and font)
};

// The text as the generator draws it (the canvas's shaped text).
Mask generatorDrawing(const std::string& text, const gen::ShapedFont& font) {
    gen::Canvas canvas(kPixels * 8, kPixels * 3);
    canvas.shapedText(text, font, kPixels * 4.0f, kPixels * 1.5f, kPixels, gen::kWhite, true);
    SDL_Surface* surface = canvas.toSurface();
    std::vector<float> a(size_t(surface->w) * surface->h);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            a[size_t(y) * surface->w + x] = static_cast<const uint8_t*>(surface->pixels)[y * surface->pitch + x * 4 + 3] / 255.0f;
    SDL_UnlockSurface(surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    return crop(a, w, h);
}

TEST(Words, IndicLabelsAreShapedAsHarfBuzzShapesThem) {
    ASSERT_TRUE(gen::initFonts(JOYFUL_ASSET_FONT, JOYFUL_ASSET_BOLD_FONT));
    Reference reference;
    const Sample samples[] = {
        {"\u0939\u093f\u0928\u094d\u0926\u0940", 1},  // हिन्दी: the i-sign before its letter, न्द joined
        {"\u0995\u09cd\u09b7", 2},                    // ক্ষ: one conjunct
        {"\u0b95\u0bcd\u0bb7", 5},                    // க்ஷ
        {"\u0c15\u0c4d\u0c37", 4},                    // క్ష: ష below క
    };
    for (const Sample& sample : samples) {
        const Language& language = kLanguages[sample.language];
        const std::string stem = std::string(JOYFUL_NOTO_DIR) + "/" + language.font;
        const gen::ShapedFont font{stem + "-Regular.ttf", stem + "-Bold.ttf", language.script};
        const Mask drawn = generatorDrawing(sample.text, font);
        const Mask shaped = reference.draw(font.bold, sample.text, language.script, true);
        const Mask unshaped = reference.draw(font.bold, sample.text, language.script, false);
        ASSERT_GT(drawn.w, 0) << sample.text;
        ASSERT_GT(shaped.w, 0) << sample.text;
        // The check tells the two apart: unshaped letters look unlike the
        // shaped ones...
        const double apart = likeness(unshaped, shaped);
        EXPECT_LT(apart, 0.7) << sample.text << ": shaped and unshaped look alike (" << apart << ")";
        // ...and the generator's drawing is the shaped one.
        const double alike = likeness(drawn, shaped);
        EXPECT_GT(alike, 0.8) << sample.text << " is not drawn as HarfBuzz shapes it (" << alike << ")";
        EXPECT_GT(alike, likeness(drawn, unshaped) + 0.15) << sample.text << " looks unshaped";
        EXPECT_LE(std::abs(drawn.w - shaped.w), 3) << sample.text;
        EXPECT_LE(std::abs(drawn.h - shaped.h), 3) << sample.text;
    }
    gen::closeFonts();
}

}  // namespace
