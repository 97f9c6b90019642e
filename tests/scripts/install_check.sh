#!/usr/bin/env bash
# install_check.sh BUILD_DIR PREFIX
# Installs the build into PREFIX as `cmake --install` does for a player, then
# checks what the desktop menu needs: the program, which finds its installed
# assets by itself, the icon and the desktop entry naming both.
set -u
build="$1"; prefix="$2"
rm -rf "$prefix"
if ! cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1; then
  echo "cmake --install failed"; cat "$prefix.log"; exit 1
fi
failed=0
game="$prefix/bin/joyfulday"
[ -x "$game" ] || { echo "no $game"; failed=1; }
entry="$prefix/share/applications/org.saffron.joyfulday.desktop"
icon="$prefix/share/icons/hicolor/256x256/apps/joyfulday.png"
[ -f "$icon" ] || { echo "no $icon"; failed=1; }
if [ -f "$entry" ]; then
  for want in "[Desktop Entry]" "Type=Application" "Name=Saffron Joyful Day" "Icon=joyfulday" "Categories=Game;"; do
    grep -qF -- "$want" "$entry" || { echo "the desktop entry lacks '$want'"; failed=1; }
  done
  grep -q '^Exec=.*/joyfulday$' "$entry" || { echo "the desktop entry does not start joyfulday"; failed=1; }
else
  echo "no $entry"; failed=1
fi
# The installed program uses the installed assets without being told where,
# also once the whole prefix has moved.
if [ -x "$game" ]; then
  for where in "$prefix" "$prefix.moved"; do
    if [ "$where" != "$prefix" ]; then rm -rf "$where"; mv "$prefix" "$where"; fi
    help=$("$where/bin/joyfulday" --help)
    case "$help" in
      *"$where/share/saffronjoyfulday/assets"*) ;;
      *) echo "the program in $where does not default to its installed assets:"; echo "$help" | grep -- --assets; failed=1;;
    esac
    out=$("$where/bin/joyfulday" --check-assets 2>&1); status=$?
    if [ $status -ne 0 ]; then echo "--check-assets in $where exited $status: $out"; failed=1; fi
  done
  mv "$prefix.moved" "$prefix"
fi
exit $failed
