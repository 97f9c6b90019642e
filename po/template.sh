#!/bin/sh
# The translators' template: every text the sources mark with N_ (the
# asset generator's pictures, the scene table's captions, the host dialogs'
# words, the grown-ups' gate's question and numbers, the page's own words),
# in the order the sources have them, each with the files it comes from.
#
#   po/template.sh FILE          writes the template to FILE
#   po/template.sh --update      rewrites po/joyfulday.pot and merges it into
#                                every language's PO file (msgmerge)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "${1:-}" = "--update" ]; then
  "$0" po/joyfulday.pot
  for po in po/*.po; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file "$po" po/joyfulday.pot
  done
  exit 0
fi
out=$1
extract() {
  xgettext --from-code=UTF-8 --keyword=N_ --add-comments=TRANSLATORS: --add-location=file \
    --package-name=joyfulday --msgid-bugs-address="Saffron Joyful Day issues" "$@"
}
extract --language=C++ -o "$out" bridge/host_dialogs.h app/grown_up_gate_pictures.h screens/scene_places.h \
  assets/generator/*.cpp
extract --language=JavaScript --join-existing -o "$out" web/host.js
