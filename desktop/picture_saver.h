// Where a shared picture goes on the desktop: the player's pictures folder,
// in a folder of the game's own, one new file per picture that never
// replaces an earlier one.
#pragma once

#include <ctime>
#include <string>

namespace desktop {

// The game's folder inside the pictures folder.
constexpr const char* kGamePicturesFolder = "Saffron Joyful Day";

// The player's pictures folder: the first line `tool PICTURES` prints (run
// directly, found on PATH, never through a shell) when it is an absolute
// path without a control byte, other than the home folder itself (which the
// freedesktop.org tool prints when no pictures folder is set), that is a
// folder of this user's or not there yet; else HOME/Pictures; empty without
// an absolute HOME. A tool that cannot be run, fails, or has not closed its
// output and ended within a second and a half in all counts as printing
// nothing; one still running then is left to itself and reaped when it ends
// (by a thread of its own that only waits for it).
std::string PlayersPicturesFolder(const char* tool = "xdg-user-dir");

struct SavedPicture {
    std::string path;  // the new file; empty when nothing was saved
    std::string why;   // what failed, for the log
    bool ok() const { return !path.empty(); }
};

// Whether a reason of a failed write (SavedPicture::why, or the engine's
// "step: error" reasons) says the disk is full: no space left, or the
// player's quota used up.
bool SaysDiskFull(const std::string& why);

// Copies the picture file `source` into `picturesFolder`/Saffron Joyful Day/
// under a name with the local date and time of `when`, "Saffron Joyful Day
// 2024-05-01 10-22-33.png", or with " (2)", " (3)" … before ".png" while
// that name is taken. The pictures folder is made when missing (one level);
// the game's folder too, with mode 0755; an existing one must be a real
// folder of this user that others cannot write in. The file is written
// whole under a temporary name of its own and then given its name without
// replacing anything: an earlier picture, or whatever name someone else put
// there, is never overwritten or followed.
SavedPicture SavePictureCopy(const std::string& source, const std::string& picturesFolder, std::time_t when);

}  // namespace desktop
