#!/usr/bin/env bash
# Pages (--in) that import or keys import refuses whole: a page of another type than --type, with records
# or without, on the road of a type, of custom classes and of keys; a keys page with one record of another element among its keys, or one key past the bound
# of a record. Each says one short line per fault, counts every record of the page read and failed,
# exits 1 and leaves the account set as it was.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh" "$1"

message_lines() { grep -v -E '^(records|keys) ' "$1"; }
departments() { sqlite3 "$1" "select count(*) from t_Item where FItemClassID=2"; }

"$q" init s.db --sample 30 >/dev/null
"$q" export --db s.db --type department --out dep.xml >/dev/null 2>&1
deps=$(departments s.db)
printf '<?xml version="1.0"?><Root VelmoraNameSpace="Customer"/>' > no-customers.xml

# Keys of every department of s.db but one, whose key is a <Department> in its place: so the page has as
# many records as s.db has departments.
key() { printf '<Delete><Remark>%s</Remark><UUID>%s</UUID></Delete>' "$1" "$2"; }
uuids=$(sqlite3 s.db "select UUID from t_Item where FItemClassID=2 order by FItemID")
{ printf '<Root VelmoraNameSpace="Delete">'
  i=0
  for uuid in $uuids; do
    i=$((i + 1))
    if [ $i = 3 ]; then printf '<Department><Name>X</Name><Number>X3</Number></Department>'
    else key "核算项目--部门" "$uuid"; fi
  done
  printf '</Root>'; } > stray.xml
long=$(head -c 1150000 /dev/zero | tr '\0' R)
for field in caption uuid; do
  { printf '<Root VelmoraNameSpace="Delete">'
    for uuid in $(head -3 <<<"$uuids"); do key "核算项目--部门" "$uuid"; done
    if [ $field = caption ]; then key "$long" "$(sed -n 4p <<<"$uuids")"; else key "核算项目--部门" "$long"; fi
    printf '</Root>'; } > "long-$field.xml"
done

while IFS='|' read -r name read expected args; do
  cp s.db "$name.db"
  eval "set -- $args"
  "$q" "$@" --db "$name.db" >"$name.txt" 2>&1
  status=$?
  [ "$status" = 1 ] || fail "$name: exited $status, not 1: $(head -c 600 "$name.txt")"
  [ "$(wc -c <"$name.txt")" -lt 2000 ] || fail "$name: says $(wc -c <"$name.txt") bytes"
  [ "$(message_lines "$name.txt" | wc -l)" = 1 ] || fail "$name: not one line: $(head -c 600 "$name.txt")"
  grep -qF -- "$expected" "$name.txt" || fail "$name: did not say '$expected': $(head -c 600 "$name.txt")"
  grep -qE "^(records|keys) read: $read\$" "$name.txt" && grep -qE "^(records|keys) imported: 0\$" "$name.txt" &&
    grep -qE "^(records|keys) failed: $read\$" "$name.txt" || fail "$name: not $read read and failed: $(head -c 600 "$name.txt")"
  [ "$(departments "$name.db")" = "$deps" ] && cmp -s <(sqlite3 s.db .dump) <(sqlite3 "$name.db" .dump) ||
    fail "$name: the account set changed"
done <<CASES
another-type|$deps|another data type than the one chosen (in the page / chosen): Department / Customer|import --type customer --in dep.xml
empty-another-type|0|(in the page / chosen): Customer / Department|import --type department --in no-customers.xml
custom-of-departments|$deps|(in the page / chosen): Department / ItemClass|import --type custom --in dep.xml
keys-of-departments|$deps|(in the page / chosen): Department / Delete|keys import --type department --in dep.xml
stray-record|$deps|(the record at fault: #3 (Number:X3))|keys import --type department --in stray.xml
long-uuid|4|the record was not imported: #4, > 1048576 bytes|keys import --type department --in long-uuid.xml
CASES

# A caption past the bound is no department's: the page is refused before the import, the caption cut.
"$q" keys import --db s.db --type department --in long-caption.xml >long.txt 2>&1
status=$?
[ "$status" = 1 ] || fail "long caption: exited $status, not 1"
[ "$(wc -c <long.txt)" -lt 2000 ] || fail "long caption: says $(wc -c <long.txt) bytes"
[ "$(departments s.db)" = "$deps" ] || fail "long caption: departments were deleted"
exit $failed
