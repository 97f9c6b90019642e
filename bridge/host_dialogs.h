// What the hosts show for the game, in one place: the picture the game
// hands to the share, and the words of every host dialog (leaving, share,
// more apps, rating). The desktop host draws its dialogs from this table (a
// board, its buttons and one picture per message, drawn by the asset
// generator and listed in the asset manifest); the page's script host
// (web/host.js) shows the same words, and the page_tables check fails when
// they differ; the Android host template reads the picture under the same
// name (the android_tables check). The words speak to the player: no file
// names, no folders spelled as paths.
#pragma once

#include "engine/core/words.h"

// The picture the title's share writes into the writable folder and the
// host shares (the Android host activity reads it under this name).
#define JOYFUL_SHARED_PICTURE "imageNameToSave.png"
inline constexpr const char* kSharedPictureName = JOYFUL_SHARED_PICTURE;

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
inline constexpr Button kYes{"HostDialog_Yes.png", N_("Yes"), true};
inline constexpr Button kNo{"HostDialog_No.png", N_("No"), false};
inline constexpr Button kOk{"HostDialog_OK.png", N_("OK"), true};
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
inline constexpr Message kLeave{"HostDialog_Leave.png", N_("Leave the game?"), N_("Your wedding will wait for you.")};
inline constexpr Message kSaved{"HostDialog_Saved.png", N_("Picture saved!"), N_("In Pictures \u203a Saffron Joyful Day")};
inline constexpr Message kNotSaved{"HostDialog_NotSaved.png", N_("Oh no!"), N_("The picture could not be saved.")};
inline constexpr Message kNoRoom{"HostDialog_NoRoom.png", N_("No room for the picture!"),
                                 N_("Ask a grown-up to make some space.")};
inline constexpr Message kMoreApps{"HostDialog_MoreApps.png", N_("More games soon!"), N_("New celebrations are on their way.")};
inline constexpr Message kRate{"HostDialog_Rate.png", N_("Thank you!"), N_("We are so happy you play with us.")};
inline constexpr Message kMessages[] = {kLeave, kSaved, kNotSaved, kNoRoom, kMoreApps, kRate};

// The page offers the shared picture in a dialog of its own (its title, the
// save button, the close button), and says so when there is none.
struct Offer {
    const char* title;
    const char* save;
    const char* close;
};
inline constexpr Offer kShareOffer{N_("Your picture"), N_("Save picture"), N_("Close")};
inline constexpr const char* kNoPicture = N_("There is no picture to share.");

}  // namespace hostdialog
