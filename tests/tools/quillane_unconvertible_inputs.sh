#!/usr/bin/env bash
# Inputs the XML parser cannot convert from the encoding their first bytes show (a NUL then "<", which
# reads as UCS-4 in an order it has no converter for) or their declaration names (UTF-7, with a byte
# UTF-7 has not), and a document after a NUL; each a few bytes long and padded past the size where a
# bulk file is read in batches. Given to every import road (pages (--in), bulk files of a standalone
# type and of the item table (class exchange), custom item classes, auxiliary properties and deletion
# keys), each ends the call with one line that names the file, exit 1, and leaves the account set as it
# was.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh" "$1"

python3 - <<'PY'
inputs = {
    "four": b"\x00<\x00\x00",                                   # UCS-4 in an order without a converter
    "ucs4": b"\x00\x00<\x00<Root/>",                             # the other such order
    "nul-lt": b"\x00<Root VelmoraNameSpace=\"Department\"/>",
    "utf7": b'<?xml version="1.0" encoding="UTF-7"?><Root VelmoraNameSpace="Department">\xe9</Root>',
}
for name, data in inputs.items():
    open(name + ".bin", "wb").write(data)
    open(name + "-padded.bin", "wb").write(data + b" " * 600000)
PY
"$q" init t.db >/dev/null
"$q" init c.db --sample 1 --acct-type commercial >/dev/null
dump() { sqlite3 "$1" .dump | md5sum; }
before_t=$(dump t.db) before_c=$(dump c.db)

roads=(
  "import --db t.db --type department --in"
  "import --db t.db --type currency --in"
  "import --db t.db --type department --bulk"
  "import --db t.db --type currency --bulk"
  "import --db t.db --type custom --in"
  "import --db t.db --type custom --bulk"
  "import --db c.db --acct-type commercial --type aux-prop --in"
  "import --db c.db --acct-type commercial --type aux-prop --bulk"
  "keys import --db t.db --type department --in"
)
for file in *.bin; do
  for road in "${roads[@]}"; do
    # shellcheck disable=SC2086
    "$q" $road "$file" >out.txt 2>&1
    status=$?
    said=$(grep -v '^records ' out.txt)
    [ "$status" = 1 ] || fail "$road $file: exited $status, not 1: $(cat out.txt)"
    [ "$(printf '%s\n' "$said" | grep -c .)" = 1 ] || fail "$road $file: not one line: $(cat out.txt)"
    grep -qF "$file" <<<"$said" || fail "$road $file: the line does not name the file: $said"
    grep -q '^records imported: [1-9]' out.txt && fail "$road $file: records arrived: $(cat out.txt)"
  done
done
[ "$(dump t.db)" = "$before_t" ] || fail "the account set t.db changed"
[ "$(dump c.db)" = "$before_c" ] || fail "the account set c.db changed"
exit $failed
