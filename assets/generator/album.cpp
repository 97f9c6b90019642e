// The wedding album: the title's album button, the album screen's page,
// photo frames, the empty album's camera and the large view's buttons; and
// the grown-ups' gate (its board, question, numbers and buttons), in the
// title screen's colours.
#include <cmath>
#include <string>

#include "app/grown_up_gate_pictures.h"
#include "art.h"
#include "registry.h"
#include "words.h"

namespace gen {

namespace {

namespace pic = gatepictures;

const Col kMaroon = rgb(0x8e1b3a);
const Col kGold = rgb(0xf2b632);
const Col kCream = rgb(0xfff6e0);

// A small closed album: a maroon cover with a gold corner and a photo on it.
void albumBook(Canvas& c, float x, float y, float s) {
    c.push();
    c.translate(x, y);
    c.rotate(-8);
    c.roundRect(-s * 0.42f, -s * 0.5f, s * 0.46f, s * 0.46f, s * 0.06f, shade(kMaroon, 0.6f));
    c.roundRect(-s * 0.46f, -s * 0.46f, s * 0.42f, s * 0.5f, s * 0.06f, kMaroon);
    c.rect(-s * 0.46f, -s * 0.46f, -s * 0.34f, s * 0.5f, shade(kMaroon, 0.75f));
    c.poly({{s * 0.42f, s * 0.5f}, {s * 0.42f, s * 0.26f}, {s * 0.18f, s * 0.5f}}, kGold);
    c.roundRect(-s * 0.24f, -s * 0.22f, s * 0.3f, s * 0.24f, s * 0.03f, kWhite);
    pictureIcon(c, s * 0.03f, s * 0.01f, s * 0.44f, kWhite);
    c.pop();
}

void albumButton(Canvas& c) {
    buttonBase(c, 60, 61, 55, rgb(0xf4511e));
    c.ring(60, 61, 47, 4, rgb(0xffe082));
    albumBook(c, 60, 60, 62);
    // A tiny heart: the child's own pictures.
    c.circle(84, 88, 7, rgb(0xe91e63));
}

// An open album lying on a festive cloth: two cream pages under a string of
// marigolds, the spine down the middle.
void albumBoard(Canvas& c) {
    const float w = 1024, h = 1024;
    c.fill(Path().rect(0, 0, w, h), Paint::radial({512, 512}, 760, rgb(0xd84372), rgb(0x5e1030)));
    rangoli(c, 512, 512, 430, {rgb(0xffffff, 0.12f), rgb(0xffd000, 0.14f)}, 16);
    board(c, 30, 24, w - 30, h - 24, 48, kMaroon, kGold);
    c.fill(Path().roundRect(64, 58, w - 64, h - 58, 28), Paint::linear({0, 58}, rgb(0xf7e6c4), {0, h - 58}, kCream));
    c.fill(Path().rect(w / 2 - 14, 58, w / 2 + 14, h - 58), Paint::linear({w / 2 - 14, 0}, rgb(0xe0c9a0), {w / 2 + 14, 0}, rgb(0xf7e6c4)));
    Rng rng(34);
    for (int i = 0; i < 40; ++i)
        c.circle(rng.uniform(80, w - 80), rng.uniform(70, h - 70), rng.uniform(2, 5), rgb(0xe9cf9a, 0.6f));
    for (int i = 0; i < 12; ++i) {
        float x = 40 + i * 86.0f;
        flowerString(c, droop({x - 43, h - 20}, {x + 43, h - 20}, 18, 10), 16, 9, {rgb(0xff9800), rgb(0xffd000)});
    }
}

// A white photo frame with a soft shadow, its picture area pale.
void photoFrame(Canvas& c, float w, float h) {
    c.roundRect(8, 2, w - 2, h - 8, 10, withAlpha(kBlack, 0.25f));
    c.roundRect(2, 8, w - 8, h - 2, 10, kWhite);
    c.rect(18, 34, w - 24, h - 18, rgb(0xf1ece2));
    // Photo corners.
    const Col corner = kGold;
    c.triangle({14, 30}, {40, 30}, {14, 56}, corner);
    c.triangle({w - 20, 30}, {w - 46, 30}, {w - 20, 56}, corner);
    c.triangle({14, h - 14}, {40, h - 14}, {14, h - 40}, corner);
    c.triangle({w - 20, h - 14}, {w - 46, h - 14}, {w - 20, h - 40}, corner);
}

void emptyAlbum(Canvas& c) {
    const float w = 420, h = 380;
    glow(c, w / 2, h / 2 + 10, 190, rgb(0xffe082, 0.7f));
    rays(c, w / 2, h / 2 + 10, 180, 14, rgb(0xfff176, 0.5f));
    // A big friendly camera with a smile under its lens.
    c.roundRect(60, 80, w - 60, h - 90, 36, shade(rgb(0x00897b), 0.6f));
    c.roundRect(66, 88, w - 66, h - 96, 32, rgb(0x00897b));
    c.roundRect(150, h - 96, 270, h - 60, 12, rgb(0x00695c));
    c.circle(w / 2, h / 2 - 8, 84, shade(rgb(0x00897b), 0.45f));
    c.circle(w / 2, h / 2 - 8, 66, rgb(0x7fb8ff));
    c.circle(w / 2 - 22, h / 2 + 16, 18, withAlpha(kWhite, 0.9f));
    c.circle(w - 100, h - 120, 14, rgb(0xffd000));
    c.circle(110, h - 122, 10, rgb(0xe53935));
    c.polyline(arc(w / 2, h / 2 - 16, 34, 24, 200, 340, 16), 7, kWhite);
    // Sparkles.
    for (const P& at : std::vector<P>{{40, 300}, {380, 320}, {30, 70}, {392, 60}})
        c.poly(regularStar(at.x, at.y, 20, 7, 4), rgb(0xffeb3b));
}

void largeFrame(Canvas& c) {
    const float w = 400, h = 320;
    c.roundRect(6, 0, w, h - 6, 18, withAlpha(kBlack, 0.3f));
    c.roundRect(0, 6, w - 6, h, 18, kGold);
    c.roundRect(5, 11, w - 11, h - 5, 14, kWhite);
}

void exportButton(Canvas& c) {
    buttonBase(c, 45, 46, 41, rgb(0x3949ab));
    pictureIcon(c, 40, 40, 40, kWhite);
    arrowRight(c, 60, 62, 30, 26, rgb(0xffeb3b), rgb(0x1a237e));
}

void removeButton(Canvas& c) {
    buttonBase(c, 45, 46, 41, rgb(0xe53935));
    // A bin.
    c.roundRect(30, 22, 60, 58, 5, kWhite);
    c.rect(26, 60, 64, 66, kWhite);
    c.rect(38, 66, 52, 71, kWhite);
    for (float x : {37.0f, 45.0f, 53.0f}) c.line({x, 28}, {x, 52}, 3, rgb(0xe53935));
}

// --- the gate -------------------------------------------------------------------------

void gateBoard(Canvas& c) {
    const float w = pic::kBoardWidth, h = pic::kBoardHeight;
    board(c, 4, 4, w - 4, h - 4, 40, rgb(0x00695c), kGold);
    for (int i = 0; i < 10; ++i) marigold(c, 50 + i * 58.0f, h - 24, 10, i % 2 ? rgb(0xff9800) : rgb(0xffd000));
    // A lock in the corner: this board is for grown-ups.
    c.roundRect(30, 30, 70, 62, 6, kGold);
    c.polyline(arc(50, 62, 13, 14, 0, 180, 12), 6, kGold);
    c.circle(50, 46, 5, rgb(0x00695c));
}

// Words in the language drawn, centred on their picture: the English made
// smaller to keep 8 points clear of either side, every other language as
// large as that room and the picture's height allow.
void fittedWords(Canvas& c, const char* words, float w, float h, float size, Col colour) {
    say(c, tr(words), w / 2, h / 2, size, {w, h, w - 16}, colour, rgb(0x00332c));
}

void gateButton(Canvas& c) {
    const float s = pic::kButtonSize;
    buttonBase(c, s / 2, s / 2 + 1, s / 2 - 5, rgb(0xff8f00));
    c.ring(s / 2, s / 2 + 1, s / 2 - 14, 3, rgb(0xffe082));
}

void gateDigit(Canvas& c, int digit) {
    label(c, std::to_string(digit), pic::kDigitWidth / 2.0f, pic::kDigitHeight / 2.0f, 52, kWhite, rgb(0x6d2a00));
}

void gateClose(Canvas& c) {
    const float s = pic::kCloseSize;
    buttonBase(c, s / 2, s / 2 + 1, s / 2 - 4, rgb(0xe53935));
    c.line({s * 0.32f, s * 0.32f}, {s * 0.68f, s * 0.68f}, 9, kWhite);
    c.line({s * 0.32f, s * 0.68f}, {s * 0.68f, s * 0.32f}, 9, kWhite);
}

}  // namespace

void addAlbumPictures() {
    setGroup("album");
    picture("MS_Album.png", 120, 120, albumButton);
    picture("Album_Board.png", 1024, 1024, albumBoard);
    picture("Album_Frame.png", 260, 220, [](Canvas& c) { photoFrame(c, 260, 220); });
    picture("Album_Empty.png", 420, 380, emptyAlbum);
    picture("Album_Large.png", 400, 320, largeFrame);
    picture("Album_Export.png", 90, 90, exportButton);
    picture("Album_Remove.png", 90, 90, removeButton);

    setGroup("gate");
    picture(pic::kBoard, pic::kBoardWidth, pic::kBoardHeight, gateBoard);
    picture(pic::kQuestion, pic::kQuestionWidth, pic::kQuestionHeight, [](Canvas& c) {
        fittedWords(c, pic::kQuestionWords, pic::kQuestionWidth, pic::kQuestionHeight, 34, rgb(0xfff3c4));
    });
    for (int n = pic::kFirstNumber; n <= pic::kLastNumber; ++n)
        picture(nameOf(pic::kNumberPattern, n), pic::kNumberWidth, pic::kNumberHeight, [n](Canvas& c) {
            fittedWords(c, pic::kNumberWords[n - pic::kFirstNumber], pic::kNumberWidth, pic::kNumberHeight, 58, kWhite);
        });
    picture(pic::kButton, pic::kButtonSize, pic::kButtonSize, gateButton);
    for (int d = 0; d <= 9; ++d)
        picture(nameOf(pic::kDigitPattern, d), pic::kDigitWidth, pic::kDigitHeight, [d](Canvas& c) { gateDigit(c, d); });
    picture(pic::kClose, pic::kCloseSize, pic::kCloseSize, gateClose);
}

}  // namespace gen
