#!/usr/bin/env bash
# Imports match a record by its number as the account set's collation compares texts: a trailing
# blank, letters in another case (also beyond ASCII) and full-width digits find the record that is
# there, and a parent named by such a number without its UUID is the group that is there; an accent
# makes another number. Filters of an export compare the same way. The set the program wrote stays an
# ordinary SQLite file: the sqlite3 shell opens it, reads it through its indexes and finds it sound.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh" "$1"
export QUILLANE_REGISTRY=$dir/reg.ini

"$q" init s.db --sample 6 >/dev/null 2>&1 || fail "init"
sqlite3 s.db "UPDATE t_Item SET FNumber = '01.ДОМ' WHERE FItemClassID = 2 AND FNumber = '01.0003';
              UPDATE t_Item SET FNumber = '01.émile' WHERE FItemClassID = 2 AND FNumber = '01.0004';
              UPDATE t_Item SET FName = 'Alpha' WHERE FItemClassID = 2 AND FNumber = '01.0005'"
group=$(sqlite3 s.db "SELECT FItemID FROM t_Item WHERE FItemClassID = 2 AND FNumber = '01'")
count() { sqlite3 s.db "SELECT count(*) FROM t_Item WHERE FItemClassID = 2"; }

# number given | parent's number given | the number of the record it must match, or "new"
while IFS='|' read -r number parent matched; do
  [ -z "$number" ] && continue
  name=部门$number
  if [ "$matched" != new ]; then
    id=$(sqlite3 s.db "SELECT FItemID FROM t_Item WHERE FItemClassID = 2 AND FNumber = '$matched' COLLATE BINARY")
    name=$(sqlite3 s.db "SELECT FName FROM t_Item WHERE FItemID = $id")
  fi
  before=$(count)
  printf '<Root VelmoraNameSpace="Department"><Department><Name>%s</Name><Number>%s</Number><Parent><Number>%s</Number><Name>部门组01</Name></Parent><Level>2</Level><IsDetail>1</IsDetail></Department></Root>\n' \
    "$name" "$number" "$parent" > p.xml
  "$q" import --db s.db --type department --in p.xml >out.txt 2>&1 || fail "'$number' under '$parent': $(cat out.txt)"
  if [ "$matched" = new ]; then
    [ "$(count)" = $((before + 1)) ] || fail "'$number' did not make a record of its own"
    id=$(sqlite3 s.db "SELECT max(FItemID) FROM t_Item WHERE FItemClassID = 2")
  else
    [ "$(count)" = "$before" ] || fail "'$number' made a second record beside '$matched'"
  fi
  got=$(sqlite3 s.db "SELECT FNumber || '|' || FParentID FROM t_Item WHERE FItemID = $id")
  [ "$got" = "$number|$group" ] || fail "'$number' under '$parent': the record reads '$got', not '$number|$group'"
done <<'CASES'
01.0001 |01|01.0001
０１.０００２|０１|01.0002
01.дом|01 |01.ДОМ
01.EMILE|01|new
01.ÉMILE|０１ |01.émile
CASES
[ "$(sqlite3 s.db "SELECT count(*) FROM t_Item WHERE FItemClassID = 2 AND FLevel = 1")" = 1 ] ||
  fail "a parent named by another form of its number made a new group"

# filter | records exported
while IFS='|' read -r filter want; do
  [ -z "$filter" ] && continue
  rm -f o.xml
  "$q" export --db s.db --type department --per-count 0 --filter "$filter" --out o.xml >out.txt 2>&1 ||
    fail "filter $filter: $(cat out.txt)"
  got=$(grep -o '<Department>' o.xml | wc -l)
  [ "$got" = "$want" ] || fail "filter $filter exported $got records, not $want"
done <<'CASES'
FName = 'alpha  '|1
FNumber = '０１.０００１'|1
FNumber LIKE '01.000[1-2]'|2
FNumber LIKE '01.[^0]%'|3
CASES

# The sqlite3 shell, which knows nothing of the program's collation.
[ "$(sqlite3 s.db 'PRAGMA integrity_check')" = ok ] || fail "the shell finds the set unsound"
[ "$(sqlite3 s.db "SELECT FName FROM t_Item WHERE FItemClassID = 2 AND FNumber = '01.0005'")" = Alpha ] ||
  fail "the shell cannot read the set through its number index"
sqlite3 s.db "INSERT INTO t_Item (FItemClassID, FNumber, FName) VALUES (2, '０９', 'x'); PRAGMA integrity_check" \
  >shell.txt 2>&1 && [ "$(tail -1 shell.txt)" = ok ] || fail "the shell cannot write the set: $(cat shell.txt)"
exit $failed
