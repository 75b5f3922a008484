#!/usr/bin/env bash
# An account set that another program holds locked: the program waits for it once, then says that it is
# locked, in one line, exit 1. The holder keeps its lock a while past one wait and then lets go, so a
# run that waited twice would find the set free and go on as if nothing were wrong.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh" "$1"

"$q" init a.db --sample 2 >/dev/null
"$q" export --db a.db --type department --out departments.xml 2>/dev/null
# A file in the journal mode other programs give their files: a lock on it keeps readers out too.
sqlite3 a.db 'PRAGMA journal_mode=DELETE' >/dev/null

# The holder waits for the probes below, which read the file for a moment, to let go of it.
mkfifo hold
sqlite3 a.db <hold >/dev/null 2>&1 &
holder=$!
( trap 'kill $pause; exit' TERM
  printf '.timeout 10000\nBEGIN EXCLUSIVE;\nSELECT 1;\n'; sleep 45 & pause=$!; wait $pause; printf 'COMMIT;\n' ) >hold &
feeder=$!
for ((tries = 0; tries < 100; ++tries)); do
  sqlite3 a.db 'PRAGMA busy_timeout=0; SELECT 1 FROM t_Item LIMIT 1' >/dev/null 2>&1 || break
  sleep 0.1
done
[ $tries -lt 100 ] || { fail "the holder did not lock the set"; exit 1; }

"$q" export --db a.db --type department --out page.xml >export.txt 2>&1 &
exporter=$!
"$q" import --db a.db --type department --in departments.xml >import.txt 2>&1 &
importer=$!
wait $exporter; export_status=$?
wait $importer; import_status=$?
for run in export:$export_status import:$import_status; do
  name=${run%:*}
  [ "${run#*:}" = 1 ] && [ "$(cat $name.txt)" = "quillane: The account set is locked by another program, still after the wait: a.db" ] ||
    fail "the $name of a locked set exited ${run#*:}: $(cat $name.txt)"
done
[ ! -e page.xml ] || fail "the export of a locked set wrote a page"
kill $feeder
wait $holder

[ "$failed" = 0 ] && echo ok
exit "$failed"
