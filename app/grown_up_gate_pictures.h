// The pictures of the grown-ups' gate, as plain data: the asset generator
// draws them from this table (it links no game code), the gate shows them
// (app/grown_up_gate.h) and the asset manifest lists them.
#pragma once

namespace gatepictures {

// The board everything stands on, in design points.
inline constexpr const char* kBoard = "Gate_Board.png";
inline constexpr int kBoardWidth = 620;
inline constexpr int kBoardHeight = 430;

// The question's first line, the same every time.
inline constexpr const char* kQuestion = "Gate_Question.png";
inline constexpr const char* kQuestionWords = "Grown-ups only: tap the number";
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

constexpr const char* kUnits[] = {"",     "one",     "two",       "three",    "four",
                                  "five", "six",     "seven",     "eight",    "nine",
                                  "ten",  "eleven",  "twelve",    "thirteen", "fourteen",
                                  "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

}  // namespace gatepictures
