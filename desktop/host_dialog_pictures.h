// The pictures of the desktop host's dialogs, as plain data: a board, its
// buttons and one picture per message, each with the words it shows. The
// asset generator draws them beside the game's pictures from this table;
// the desktop host shows them (desktop/host_dialog.h). The words speak to
// the player: no file names, no folders spelled as paths.
#pragma once

namespace hostdialog {

// The board everything stands on, in design points.
inline constexpr const char* kBoard = "HostDialog_Board.png";
inline constexpr int kBoardWidth = 600;
inline constexpr int kBoardHeight = 340;

struct Button {
    const char* file;
    const char* word;
    bool positive;  // green; otherwise red
};
inline constexpr int kButtonWidth = 190;
inline constexpr int kButtonHeight = 84;
inline constexpr Button kYes{"HostDialog_Yes.png", "Yes", true};
inline constexpr Button kNo{"HostDialog_No.png", "No", false};
inline constexpr Button kOk{"HostDialog_OK.png", "OK", true};
inline constexpr Button kButtons[] = {kYes, kNo, kOk};

// A message on one or two lines (the second may be empty): a large first
// line, a smaller second one.
struct Message {
    const char* file;
    const char* first;
    const char* second;
};
inline constexpr int kMessageWidth = 540;
inline constexpr int kMessageHeight = 160;
inline constexpr Message kLeave{"HostDialog_Leave.png", "Leave the game?", "Your wedding will wait for you."};
inline constexpr Message kSaved{"HostDialog_Saved.png", "Picture saved!", "In Pictures \u203a Saffron Joyful Day"};
inline constexpr Message kNotSaved{"HostDialog_NotSaved.png", "Oh no!", "The picture could not be saved."};
inline constexpr Message kNoRoom{"HostDialog_NoRoom.png", "No room for the picture!",
                                 "Ask a grown-up to make some space."};
inline constexpr Message kMoreApps{"HostDialog_MoreApps.png", "More games soon!", "New celebrations are on their way."};
inline constexpr Message kRate{"HostDialog_Rate.png", "Thank you!", "We are so happy you play with us."};
inline constexpr Message kMessages[] = {kLeave, kSaved, kNotSaved, kNoRoom, kMoreApps, kRate};

}  // namespace hostdialog
