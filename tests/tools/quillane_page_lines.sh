#!/usr/bin/env bash
# A page (--in) whose record the schema refuses, in the forms a user's file takes: one line or a record a
# line, with an XML declaration or without, UTF-8 with or without a byte-order mark, UTF-16 after one.
# The line printed is the line of the file the user has, the record is named by its place in the page
# and its number, and the page is refused whole: nothing of it is written.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh" "$1"

department() {  # number, extra element before the name
  printf "<Department>%s<Name>D%s</Name><Number>N%s</Number><Level>1</Level><IsDetail>1</IsDetail></Department>" "${2:-}" "$1" "$1"
}
page() {  # file, declaration (or empty), separator between the lines, encoding (utf8, bom, utf16)
  { [ -n "$2" ] && printf '%s%b' "$2" "$3"
    printf '<Root VelmoraNameSpace="Department">%b' "$3"
    department 1; printf '%b' "$3"; department 2; printf '%b' "$3"; department 3 '<Bogus>1</Bogus>'
    printf '%b</Root>\n' "$3"; } >plain.xml
  case $4 in
    utf8) mv plain.xml "$1" ;;
    bom) { printf '\xEF\xBB\xBF'; cat plain.xml; } >"$1" ;;
    utf16) { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE plain.xml; } >"$1" ;;
  esac
}
decl='<?xml version="1.0" encoding="UTF-8"?>'
decl16='<?xml version="1.0" encoding="UTF-16"?>'
while IFS='|' read -r name declaration separator encoding line; do
  page "$name.xml" "$declaration" "$separator" "$encoding"
  "$q" init "$name.db" >/dev/null
  "$q" import --db "$name.db" --type department --in "$name.xml" >"$name.txt" 2>&1
  status=$?
  [ "$status" = 1 ] || fail "$name: exited $status, not 1: $(cat "$name.txt")"
  grep -qF "line $line: Element 'Bogus'" "$name.txt" || fail "$name: the error is not said on line $line: $(cat "$name.txt")"
  grep -qF "(the record at fault: #3 (Number:N3))" "$name.txt" || fail "$name: the record is not named: $(cat "$name.txt")"
  grep -qx "records read: 3" "$name.txt" && grep -qx "records imported: 0" "$name.txt" &&
    grep -qx "records failed: 3" "$name.txt" || fail "$name: not 3 read and 3 failed: $(cat "$name.txt")"
  [ "$(sqlite3 "$name.db" "select count(*) from t_Item where FItemClassID=2 and FNumber like 'N%'")" = 0 ] ||
    fail "$name: records of a refused page were written"
done <<CASES
one-line|||utf8|1
one-line-declared|$decl||utf8|1
lines||\n|utf8|4
lines-declared|$decl|\n|utf8|5
crlf-lines-bom|$decl|\r\n|bom|5
utf16-lines|$decl16|\n|utf16|5
utf16-one-line|$decl16||utf16|1
CASES
exit $failed
