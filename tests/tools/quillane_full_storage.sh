#!/bin/bash
# Imports onto storage that fills up under them: the call ends with exit 1, the counts printed are the
# records the account set holds, and what is left beside the set holds committed records alone: the
# failed record's part of the log is cut off, and where the storage leaves no room for the checkpoint
# (which must grow the file by the log's new pages), the log stays for the next writer to take up, and
# taking it up on roomier storage changes nothing. On the page and bulk roads of auxiliary properties
# and an item class. Needs root for a small tmpfs; skipped otherwise.
set -u
q=$(realpath "$1")
[ "$(id -u)" = 0 ] || exit 77
dir=$(mktemp -d)
cd "$dir" || exit 1
export QUILLANE_REGISTRY=$dir/registry.ini
mkdir m
mount -t tmpfs -o size=1k tmpfs m 2>/dev/null || { rm -rf "$dir"; exit 77; }
umount m
trap 'mountpoint -q "$dir/m" && umount "$dir/m"; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$q" init empty.db >/dev/null
"$q" init sample.db --sample 500 --acct-type commercial >/dev/null
"$q" export --db sample.db --acct-type commercial --type aux-prop --out aux.xml 2>/dev/null || fail "aux-prop export"
"$q" export --db sample.db --acct-type commercial --type department --bulk departments.xml 2>/dev/null ||
  fail "department export"

# Each case: the items an account set holds afterwards (SQL) | the import's arguments.
while IFS='|' read -r count args; do
  [ -z "$count" ] && continue
  eval "set -- $args"
  mount -t tmpfs -o size=$(($(stat -c %s empty.db) / 1024 + 400))k tmpfs m || fail "mount"
  cp empty.db m/t.db
  "$q" import --db m/t.db --acct-type commercial "$@" >out.txt 2>&1
  status=$?
  imported=$(sed -n 's/^records imported: //p' out.txt)
  rm -rf taken && mkdir taken && cp -a m/. taken/
  umount m
  [ "$status" = 1 ] || fail "'$args' exited $status on full storage: $(cat out.txt)"
  stored=$(sqlite3 taken/t.db "$count")
  [ "$imported" = "$stored" ] || fail "'$args' printed imported $imported, the set holds $stored"
  [ "$(sqlite3 taken/t.db 'PRAGMA wal_checkpoint(TRUNCATE); PRAGMA integrity_check;' | tail -1)" = ok ] ||
    fail "'$args' left a set that does not check"
  [ "$(sqlite3 taken/t.db "$count")" = "$stored" ] || fail "'$args' left a log with more than it committed"
  left=$(ls taken | grep -v '^t\.db$' | grep -v '^t\.db-wal$' | tr '\n' ' ')
  [ -z "$left" ] || fail "'$args' left $left beside the account set once its log was taken up"
done <<'CASES'
select count(*) from t_Item i join t_ItemClass c on c.FItemClassID = i.FItemClassID where c.FType in (3, 4)|--type aux-prop --in aux.xml
select count(*) from t_Item i join t_ItemClass c on c.FItemClassID = i.FItemClassID where c.FType in (3, 4)|--type aux-prop --bulk aux.xml
select count(*) from t_Item where FItemClassID = 2|--type department --bulk departments.xml
CASES
echo "full storage: ok"
