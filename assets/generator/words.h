// The words in the pictures, in every language of app/languages.h. Each
// language's translations come from its PO file (po/CODE.po), compiled by
// msgfmt into a catalog (CODE.mo) the generator reads; a text without a
// translation stays English. English is drawn exactly as the pictures
// always were (DejaVu through SDL_ttf, at the sizes the recipes ask for);
// every other language is shaped by HarfBuzz (through SDL_ttf) in its Noto
// font, as large as the recipe's size allows within the label's board.
//
// Every label drawn is noted with its board and where its ink went
// (writeLabelReport), so a test can see that each one stays on its board
// in every language.
#pragma once

#include <string>

#include "app/languages.h"
#include "art.h"
#include "canvas.h"
#include "engine/core/words.h"

namespace gen {

// Reads CODE.mo from `catalogDir` for every language but English, and the
// fonts from `fontDir` (the Noto files named in app/languages.h). False,
// with the reason, when a catalog or a font is missing or broken.
// The Latin font shapes English where sayIn asks for it.
bool loadLanguages(const std::string& catalogDir, const std::string& fontDir, const ShapedFont& latin,
                   std::string& error);

// The language the pictures are drawn in (its place in kLanguages).
void setLanguage(int index);
int language();
const ShapedFont& shapedFont(int index);

// A text of the words (N_-marked) in the language drawn; English: itself.
// Marks the picture being drawn as one with words.
std::string tr(const char* msgid);
// Whether tr() was called since the last reset (the picture has words and
// so one version per language).
void resetWorded();
bool worded();

// The space a label must keep to: w × h around the point it is centred on,
// in the drawing's local units. `englishWidth` > 0: the English text is
// made smaller when its width is more than that (the dialogs' lines always
// were).
struct Board {
    float w = 0, h = 0;
    float englishWidth = 0;
};

// Draws words, already in the language drawn (tr), centred on (x, y): white
// with a dark outline as label() does, or without one when the outline's
// alpha is 0 (as text() draws).
void say(Canvas& c, const std::string& text, float x, float y, float size, Board board, Col colour = kWhite,
         Col outline = {0.15f, 0.1f, 0.1f, 1}, bool bold = true);
// The same in the script and font of another language than the one drawn
// (a language's own name); English here is shaped too, in the Latin font.
void sayIn(Canvas& c, int languageIndex, const std::string& text, float x, float y, float size, Board board,
           Col colour = kWhite, Col outline = {0.15f, 0.1f, 0.1f, 1}, bool bold = true);

// The picture that the next labels belong to (for the report); none (""):
// the labels are not noted (a contact sheet's second copy).
void setReportPicture(const std::string& name);
// One line a label: picture, language, board and ink (canvas pixels x0 y0
// x1 y1, y down), size asked and size drawn, text; tab-separated.
bool writeLabelReport(const std::string& path, std::string& error);

}  // namespace gen
