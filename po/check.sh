#!/bin/sh
# Checks the words: the template is what the sources mark today (but for
# its date), and every language's PO file is well formed and translates
# every text of it. Exit 1 with the reasons otherwise.
#
#   po/check.sh WORKDIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$1
mkdir -p "$work"
status=0
"$root/po/template.sh" "$work/joyfulday.pot"
if ! diff -u -I '^"POT-Creation-Date:' "$root/po/joyfulday.pot" "$work/joyfulday.pot" > "$work/template.diff"; then
  echo "po/joyfulday.pot is not what the sources mark (po/template.sh --update makes it):"
  cat "$work/template.diff"
  status=1
fi
for po in "$root"/po/*.po; do
  if ! msgfmt --check -o /dev/null "$po"; then
    echo "$po is not a well-formed PO file"
    status=1
  fi
  # msgcmp counts an empty translation as missing.
  if ! msgcmp "$po" "$root/po/joyfulday.pot"; then
    echo "$po does not translate every text of the template"
    status=1
  fi
done
exit $status
