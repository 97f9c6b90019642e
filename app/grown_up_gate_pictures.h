// The pictures of the grown-ups' gate, as plain data: the asset generator
// draws them from this table (it links no game code), the gate shows them
// (app/grown_up_gate.h) and the asset manifest lists them. The question and
// the numbers in words are marked for translation: they are drawn once per
// language (app/languages.h).
#pragma once

#include "engine/core/words.h"

namespace gatepictures {

// The board everything stands on, in design points.
inline constexpr const char* kBoard = "Gate_Board.png";
inline constexpr int kBoardWidth = 620;
inline constexpr int kBoardHeight = 430;

// The question's first line, the same every time.
inline constexpr const char* kQuestion = "Gate_Question.png";
// TRANSLATORS: the number asked is written out in words under it, four
// buttons with numbers in digits below that.
inline constexpr const char* kQuestionWords = N_("Grown-ups only: tap the number");
inline constexpr int kQuestionWidth = 500;
inline constexpr int kQuestionHeight = 60;

// The number asked, in words ("forty-two"), one picture a number.
inline constexpr const char* kNumberPattern = "Gate_Number%d.png";
inline constexpr int kFirstNumber = 21;
inline constexpr int kLastNumber = 99;
inline constexpr int kNumberWidth = 560;
inline constexpr int kNumberHeight = 84;

// A round button and the digits that stand on it (two a button).
inline constexpr const char* kButton = "Gate_Button.png";
inline constexpr int kButtonSize = 116;
inline constexpr const char* kDigitPattern = "Gate_Digit%d.png";
inline constexpr int kDigitWidth = 40;
inline constexpr int kDigitHeight = 64;

// The close button in the board's corner.
inline constexpr const char* kClose = "Gate_Close.png";
inline constexpr int kCloseSize = 76;

// The number asked, written out as a grown-up writes it, 21 to 99 in order;
// each is a whole text of its own, since few languages build their numbers
// from the words of the tens and the units the way English does.
inline constexpr const char* kNumberWords[] = {
    N_("twenty-one"), N_("twenty-two"), N_("twenty-three"), N_("twenty-four"), N_("twenty-five"), N_("twenty-six"),
    N_("twenty-seven"), N_("twenty-eight"), N_("twenty-nine"),
    N_("thirty"), N_("thirty-one"), N_("thirty-two"), N_("thirty-three"), N_("thirty-four"), N_("thirty-five"),
    N_("thirty-six"), N_("thirty-seven"), N_("thirty-eight"), N_("thirty-nine"),
    N_("forty"), N_("forty-one"), N_("forty-two"), N_("forty-three"), N_("forty-four"), N_("forty-five"),
    N_("forty-six"), N_("forty-seven"), N_("forty-eight"), N_("forty-nine"),
    N_("fifty"), N_("fifty-one"), N_("fifty-two"), N_("fifty-three"), N_("fifty-four"), N_("fifty-five"),
    N_("fifty-six"), N_("fifty-seven"), N_("fifty-eight"), N_("fifty-nine"),
    N_("sixty"), N_("sixty-one"), N_("sixty-two"), N_("sixty-three"), N_("sixty-four"), N_("sixty-five"),
    N_("sixty-six"), N_("sixty-seven"), N_("sixty-eight"), N_("sixty-nine"),
    N_("seventy"), N_("seventy-one"), N_("seventy-two"), N_("seventy-three"), N_("seventy-four"), N_("seventy-five"),
    N_("seventy-six"), N_("seventy-seven"), N_("seventy-eight"), N_("seventy-nine"),
    N_("eighty"), N_("eighty-one"), N_("eighty-two"), N_("eighty-three"), N_("eighty-four"), N_("eighty-five"),
    N_("eighty-six"), N_("eighty-seven"), N_("eighty-eight"), N_("eighty-nine"),
    N_("ninety"), N_("ninety-one"), N_("ninety-two"), N_("ninety-three"), N_("ninety-four"), N_("ninety-five"),
    N_("ninety-six"), N_("ninety-seven"), N_("ninety-eight"), N_("ninety-nine"),
};
static_assert(sizeof kNumberWords / sizeof kNumberWords[0] == kLastNumber - kFirstNumber + 1,
              "one number in words for each number asked");

}  // namespace gatepictures
