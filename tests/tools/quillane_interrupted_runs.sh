#!/usr/bin/env bash
# Runs that end before their work is done leave nothing behind: an interrupt (SIGINT, SIGTERM) stops
# the call at its next record, closes the account set, says what was committed and exits 128 + the
# signal; a killed export leaves no temporary file; storage that cannot hold the engine's log gets none
# beside the account set.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh" "$1"

"$q" init a.db --sample 3000 >/dev/null
"$q" export --db a.db --type material --bulk materials.xml >/dev/null 2>&1 || fail "the first export"
beside() { ls -A | grep -E "^$1-(wal|shm)$|^\.$2\." | tr '\n' ' '; }

# Starts the program in the background with the default handling of SIGINT (a script's background job
# would ignore it), and signals it once it reads the account set (its log is there then). The forked
# shell must not get the signal, nor run this script's EXIT trap.
signal_while_reading() {
  local signal=$1 set=$2
  shift 2
  (trap - INT EXIT; exec "$q" "$@") >out.txt 2>&1 &
  local pid=$! waited=0
  while kill -0 "$pid" 2>/dev/null && [ "$(readlink "/proc/$pid/exe")" != "$(readlink -f "$q")" ]; do :; done
  until [ -e "$set-wal" ] || ! kill -0 "$pid" 2>/dev/null || [ $waited -gt 500 ]; do sleep 0.01; waited=$((waited + 1)); done
  kill "-$signal" "$pid" 2>/dev/null
  wait "$pid"
}

# An export: the older file stays as it was, the account set is closed, the program says it was interrupted.
# (A signal that comes once the output stands is too late: the export is done and says so.)
for signal in INT:130 TERM:143; do
  echo old > out.xml
  signal_while_reading "${signal%:*}" a.db export --db a.db --type material --bulk out.xml
  status=$?
  [ "$status" = "${signal#*:}" ] || fail "an export interrupted by SIG${signal%:*} exited $status: $(cat out.txt)"
  grep -qF "interrupted by SIG${signal%:*}" out.txt || fail "an interrupted export did not say so: $(cat out.txt)"
  # The interrupt is all that is said: the cancel it asked for, or a file it no longer keeps, is no failure.
  [ "$(grep -c . out.txt)" = 1 ] || fail "an interrupted export said more than that: $(cat out.txt)"
  [ "$(cat out.xml)" = old ] || fail "an interrupted export replaced the older file"
  [ -z "$(beside a.db out.xml)" ] || fail "an interrupted export left $(beside a.db out.xml)"
done

# An import: it says what it committed, which is what the account set holds.
for road in "--bulk materials.xml" "--bulk departments.xml"; do
  [ -e departments.xml ] || "$q" export --db a.db --type department --bulk departments.xml >/dev/null 2>&1
  rm -f b.db && "$q" init b.db >/dev/null
  signal_while_reading INT b.db import --db b.db --type "$([ "$road" = "--bulk materials.xml" ] && echo material || echo department)" $road
  status=$?
  [ "$status" = 130 ] || fail "an import ($road) interrupted exited $status: $(cat out.txt)"
  stored=$(sqlite3 b.db "SELECT COUNT(*) FROM t_Item WHERE FItemClassID IN (2, 4) AND FItemID > 0")
  grep -qx "records imported: $stored" out.txt || fail "an interrupted import ($road) stored $stored: $(cat out.txt)"
  [ "$stored" -lt "$(sqlite3 a.db "SELECT COUNT(*) FROM t_Item WHERE FItemClassID IN (2, 4) AND FItemID > 0")" ] ||
    fail "the import ($road) ran to its end before the interrupt: no test"
  [ -z "$(beside b.db x)" ] || fail "an interrupted import left $(beside b.db x)"
done

# A killed export: the older file and nothing beside it.
echo old > out.xml
"$q" export --db a.db --type material --bulk out.xml >/dev/null 2>&1 &
pid=$!
until [ -e a.db-wal ] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
kill -KILL "$pid" && wait "$pid" 2>/dev/null
[ "$(cat out.xml)" = old ] || fail "a killed export replaced the older file"
[ -z "$(ls -A | grep '^\.out\.xml\.')" ] || fail "a killed export left $(ls -A | grep '^\.out\.xml\.')"
rm -f a.db-wal a.db-shm  # what the killed process left of its connection, as any killed SQLite program does

# Storage that cannot hold the log (a file size limit stands in for a full disk): an export reads the
# file as it stands, an import stops at it, naming a storage fault; neither leaves anything beside the set.
"$q" init small.db --sample 3 >/dev/null
for road in "department --bulk o.xml" "custom --class Contracts --bulk o.xml" "account --out o.xml" "department --out -"; do
  (trap '' XFSZ; ulimit -f 16; "$q" export --db small.db --type $road) >page.xml 2>out.txt ||
    fail "an export ($road) from storage that cannot hold the log: $(cat out.txt)"
  [ -z "$(beside small.db x)" ] || fail "an export ($road) left $(beside small.db x)"
done
grep -q "<Department>" page.xml || fail "the export from storage that cannot hold the log wrote no page"
(trap '' XFSZ; ulimit -f 16; "$q" import --db small.db --type department --in page.xml) >out.txt 2>&1
status=$?
[ "$status" = 1 ] && grep -q "import stopped by a storage fault" out.txt || fail "an import onto storage that cannot hold the log: $status $(cat out.txt)"
[ -z "$(beside small.db x)" ] || fail "an import left $(beside small.db x)"

exit $failed
