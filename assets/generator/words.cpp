/*
 * Loads the translations and fonts, and draws words so that they fit their place on a picture.
 * `loadLanguages` fills one shared state and has to run before a language other than 0 is chosen;
 * `setLanguage` then decides what `tr` looks up and how `say` draws. While a picture name is set,
 * `draw` also notes where board and ink came to lie, and `writeLabelReport` writes those notes
 * out.
 */
#include "words.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace gen {

namespace {

using Catalog = std::map<std::string, std::string>;

// Catalogs and fonts share the index of `kLanguages`. Catalog 0 stays empty, because language 0
// shows the message ids themselves. An empty `picture` means that no report lines are kept.
struct State {
    std::vector<Catalog> catalogs = std::vector<Catalog>(kLanguageCount);
    std::vector<ShapedFont> fonts = std::vector<ShapedFont>(kLanguageCount);
    int language = 0;
    bool worded = false;
    std::string picture;
    std::vector<std::string> report;
};

State& state() {
    static State s;
    return s;
}

// A GNU message catalog: a header of 32-bit words (magic, revision, count,
// offsets of the two tables), then for each message a (length, offset) pair
// in each table. The format is small and fixed; reading it here keeps the
// translations off the build machine's locale set-up, which gettext's own
// lookup would need.
bool readCatalog(const std::string& path, Catalog& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path;
        return false;
    }
    if (bytes.size() < 28) {
        error = path + " is not a message catalog";
        return false;
    }
    // Builds the number byte by byte, so the host's byte order and alignment do not matter. The
    // unsigned cast stops bytes from 0x80 up being sign-extended. The caller must first check that
    // four bytes are there.
    const auto word = [&](size_t at, bool big) -> uint32_t {
        const auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
        return big ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)) : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
    };
    bool big = false;
    if (word(0, false) != 0x950412deu) {
        big = true;
        if (word(0, true) != 0x950412deu) {
            error = path + " is not a message catalog";
            return false;
        }
    }
    const uint32_t count = word(8, big), originals = word(12, big), translations = word(16, big);
    const auto text = [&](uint32_t table, uint32_t i, std::string& s) {
        // Offsets count from the start of the file. With a table at 28, message 2 has its length
        // at 44 and its text's offset at 48; both the pair and the text are checked before they
        // are read.
        const size_t entry = size_t(table) + size_t(i) * 8;
        if (entry + 8 > bytes.size()) return false;
        const uint32_t length = word(entry, big), offset = word(entry + 4, big);
        if (size_t(offset) + length > bytes.size()) return false;
        s.assign(bytes, offset, length);
        return true;
    };
    for (uint32_t i = 0; i < count; ++i) {
        std::string id, translated;
        if (!text(originals, i, id) || !text(translations, i, translated)) {
            error = path + " is truncated";
            return false;
        }
        // The message with an empty id is the catalog's header, not a text. Blank translations are
        // left out so that `tr` falls back to the id.
        if (!id.empty() && !translated.empty()) out[id] = translated;
    }
    return true;
}

}  // namespace

// Stops at the first failure with the reason in `error`; languages before it stay loaded. Fonts
// are only opened here, not parsed.
bool loadLanguages(const std::string& catalogDir, const std::string& fontDir, const ShapedFont& latin,
                   std::string& error) {
    State& s = state();
    s.fonts[0] = latin;
    for (int i = 1; i < kLanguageCount; ++i) {
        if (!readCatalog(catalogDir + "/" + kLanguages[i].code + ".mo", s.catalogs[i], error)) return false;
        const std::string stem = fontDir + "/" + kLanguages[i].font;
        s.fonts[i] = {stem + "-Regular.ttf", stem + "-Bold.ttf", kLanguages[i].script};
        for (const std::string& file : {s.fonts[i].regular, s.fonts[i].bold}) {
            std::ifstream probe(file, std::ios::binary);
            if (!probe) {
                error = "cannot open the font " + file;
                return false;
            }
        }
    }
    return true;
}

void setLanguage(int index) { state().language = std::clamp(index, 0, kLanguageCount - 1); }
int language() { return state().language; }
const ShapedFont& shapedFont(int index) { return state().fonts[std::clamp(index, 0, kLanguageCount - 1)]; }

// The flag goes up before the language test, so words in language 0 count too. A message without a
// translation comes back as its id; `msgid` must not be null.
std::string tr(const char* msgid) {
    State& s = state();
    s.worded = true;
    if (s.language == 0) return msgid;
    const Catalog& catalog = s.catalogs[s.language];
    auto found = catalog.find(msgid);
    return found == catalog.end() ? std::string(msgid) : found->second;
}

void resetWorded() { state().worded = false; }
bool worded() { return state().worded; }

void setReportPicture(const std::string& name) { state().picture = name; }

namespace {

void draw(Canvas& c, int lang, bool shaped, const std::string& text, float x, float y, float size, Board board,
          Col colour, Col outline, bool bold) {
    State& s = state();
    const bool outlined = outline.a > 0;
    const auto outlineFor = [&](float at) { return outlined ? std::max(1.0f, at / 9) : 0.0f; };
    float drawnSize = size;
    Canvas::Ink ink;
    if (!shaped) {
        // Exactly the lettering the pictures always had.
        if (board.englishWidth > 0) {
            // One ratio is enough, taking width to grow in step with size: 200 wide against a
            // limit of 150 turns size 20 into 15.
            const float wide = c.textWidth(text, size, bold);
            if (wide > board.englishWidth) drawnSize *= board.englishWidth / wide;
        }
        ink = c.textInk(text, x, y, drawnSize, Align::Centre, bold, outlineFor(drawnSize));
        if (outlined) label(c, text, x, y, drawnSize, colour, outline, bold);
        else c.text(text, x, y, drawnSize, colour, Align::Centre, bold);
    } else {
        // The board in canvas pixels (less one for where the ink's edge
        // rounds to); the largest size up to a little over the English one
        // (the Indic letters are smaller at one size) whose ink fits it.
        const float k = c.transform().scaleFactor();
        // Lines the English shrinks to a narrower width keep to it too.
        const float wide = board.englishWidth > 0 ? std::min(board.w, board.englishWidth) : board.w;
        const float roomW = wide * k - 1, roomH = board.h * k - 1;
        const ShapedFont& font = s.fonts[lang];
        const float smallest = size * 0.4f;
        drawnSize = size * 1.1f;
        // Size 20 tries 22, then about 21.3 and 20.7, in steps of 3 percent but at least 0.5. At
        // the floor, here 8, the loop ends even if the ink is still too large, so long text can
        // overhang its board.
        for (;;) {
            const Canvas::Ink need = c.shapedInk(text, font, drawnSize, bold, outlineFor(drawnSize));
            if ((need.x1 - need.x0 <= roomW && need.y1 - need.y0 <= roomH) || drawnSize <= smallest) break;
            drawnSize = std::max(smallest, drawnSize - std::max(0.5f, drawnSize * 0.03f));
        }
        ink = c.shapedText(text, font, x, y, drawnSize, colour, bold, outlineFor(drawnSize), outline);
    }
    if (s.picture.empty()) return;
    const P centre = c.transform().apply({x, y});
    const float k = c.transform().scaleFactor();
    // Turns y to count from the top edge: unscaled, 22 on a canvas 150 high becomes 128.
    const float cx = centre.x, cy = float(c.height()) - centre.y;
    char line[512];
    std::snprintf(line, sizeof line, "%s\t%s\t%.1f %.1f %.1f %.1f\t%d %d %d %d\t%.1f %.1f\t", s.picture.c_str(),
                  kLanguages[lang].code, cx - board.w * k / 2, cy - board.h * k / 2, cx + board.w * k / 2,
                  cy + board.h * k / 2, ink.x0, ink.y0, ink.x1, ink.y1, size, drawnSize);
    // The text is joined on here, outside `line`, so its length is not bound by the 512 bytes.
    s.report.push_back(line + text);
}

}  // namespace

void say(Canvas& c, const std::string& text, float x, float y, float size, Board board, Col colour, Col outline,
         bool bold) {
    const int lang = state().language;
    draw(c, lang, lang != 0, text, x, y, size, board, colour, outline, bold);
}

// Takes no notice of `setLanguage` and does no lookup: the text is drawn as given. Even index 0
// goes the shaped way, with the latin font.
void sayIn(Canvas& c, int languageIndex, const std::string& text, float x, float y, float size, Board board,
           Col colour, Col outline, bool bold) {
    draw(c, std::clamp(languageIndex, 0, kLanguageCount - 1), true, text, x, y, size, board, colour, outline, bold);
}

bool writeLabelReport(const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << "# picture\tlanguage\tboard x0 y0 x1 y1\tink x0 y0 x1 y1\tsize asked, drawn\ttext\n";
    for (const std::string& line : state().report) out << line << '\n';
    // A failed stream ignores writes and stays failed, so this test also catches a file that could
    // not be opened.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace gen
