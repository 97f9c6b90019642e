#!/usr/bin/env bash
# xvfb_full_disk.sh GAME ASSETS WORKDIR wm|bare
# The title's share in a real X window (with a window manager or with none)
# with the data folder on a full disk (a 64 KiB tmpfs, too small for the
# picture): the log says why the picture was not written, nothing of it
# stays, and the player is shown a dialog, which the first Escape closes
# (without one, that Escape would ask to leave the game). Skipped (status
# 77) where Xvfb, xdotool or (wm) the window manager is missing, or where
# this user may not mount a tmpfs.
set -u
game="$1"; assets="$2"; work="$3"; mode="$4"
. "$(dirname "$0")/xvfb_session.sh"
disk="$work/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=64k tmpfs "$disk" 2> /dev/null || { echo "cannot mount a tmpfs: skipped"; exit 77; }
trap 'finish; umount "$disk"' EXIT
start_xvfb 1600x1200
[ "$mode" = wm ] && start_window_manager
mkdir -p "$work/home" "$work/config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"

data_dir="$disk" open_title
read -r sx sy < <(place_of "$window" share.png) && [ -n "$sx" ] || exit 1
xdotool mousemove --window "$window" "$sx" "$sy" click 1
pass_gate || exit 1
await "could not be written: write: No space left on device" || { echo "($mode) the log does not say why"; exit 1; }
sleep 1
# Without a window manager the keys go to the window under the pointer.
xdotool key Escape
sleep 1.5
if grep -q "host exitGameAdPopup" "$work/log.txt"; then
  echo "($mode) no dialog told the player the share failed: Escape reached the title"; exit 1
fi
leftover=$(ls -A "$disk" | grep -vxE "SaffronJoyfulDayPrefs.xml(.lock)?")
[ -z "$leftover" ] || { echo "($mode) left on the full disk: $leftover"; exit 1; }
[ -d "$work/home/Pictures" ] && { echo "($mode) a picture was saved from nothing"; exit 1; }
# The dialog gone, the title hears Escape again.
xdotool key Escape
await "host exitGameAdPopup" || { echo "($mode) the title did not hear Escape after the dialog"; exit 1; }
echo "($mode) full disk: the log says why, nothing left, the player shown a dialog"
