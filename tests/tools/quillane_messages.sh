#!/usr/bin/env bash
# What the program says when something fails: one plain line per failure of a whole call and per
# failed record, in the user's language, naming the cause; the library's whole text with --details.
# The program's conventions: help, usage, version, stray words.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh" "$@"

# The lines a run wrote that are neither its figures nor an import's summary.
message_lines() { grep -v -E '^(records|next stamp|highest stamp|  )' "$1"; }

"$q" init s.db --sample 3 >/dev/null
"$q" export --db s.db --type department --out d.xml 2>/dev/null
"$q" export --db s.db --type department --bulk b.xml 2>/dev/null
"$q" init e.db >/dev/null
"$q" init ro.db >/dev/null && chmod 444 ro.db
mkdir folder
write_mixed_page
mkdir unwritable && chmod 555 unwritable
full=
if [ "$(id -u)" = 0 ] && mkdir full && mount -t tmpfs -o size=700k tmpfs full 2>/dev/null; then
  full=full
  trap 'umount "$dir/full"; rm -rf "$dir"' EXIT
  "$q" init full/f.db >/dev/null
  "$q" init many.db --sample 400 >/dev/null
  "$q" export --db many.db --type customer --bulk customers.xml 2>/dev/null
fi

# Failures of a whole call: exit 1, one line naming the cause, no error number, component or statement.
# Each case: the text of the line | the command line (run as another user where it begins with "other").
while IFS='|' read -r expected args; do
  [ -z "$expected" ] && continue
  eval "set -- $args"
  runner=()
  program=$q
  if [ "$1" = other ]; then
    shift
    [ -z "$q_other" ] && continue
    runner=("${as_other[@]}")
    program=$q_other
  fi
  if [ "$1" = full ]; then
    shift
    [ -z "$full" ] && continue
  fi
  "${runner[@]}" "$program" "$@" >out.txt 2>&1
  status=$?
  [ "$status" = 1 ] || fail "'$args' exited $status, not 1: $(cat out.txt)"
  [ "$(message_lines out.txt | wc -l)" = 1 ] || fail "'$args' said more than one line: $(cat out.txt)"
  grep -qF -- "$expected" out.txt || fail "'$args' did not say '$expected': $(cat out.txt)"
  ! grep -qE 'OLE DB|Tarnwick|Error (number|source)|-[0-9]{5,}|INSERT|UPDATE' out.txt ||
    fail "'$args' names a component, a number or a statement: $(cat out.txt)"
  "${runner[@]}" "$program" "$@" --details >out.txt 2>&1
  grep -qE 'Error number:|Cannot|No such|not:|Unknown|no key|--class|A page|Only' out.txt ||
    fail "'$args' --details does not show the library's text: $(cat out.txt)"
done <<'CASES'
import stopped by a storage fault: read-only|other import --db ro.db --type department --in d.xml
import stopped by a storage fault: read-only|other import --db ro.db --type department --bulk b.xml
import stopped by a storage fault: disk full|full import --db full/f.db --type customer --bulk customers.xml
Cannot create the account set: unwritable/n.db (Permission denied)|other init unwritable/n.db
not: 0x12|export --db s.db --type department --since 0x12 --out x.xml
not: 0x12|export --db s.db --type department --since 0x12 --bulk x.xml
the props string has no key AcctType|export --props 'ConnectString={Provider=SQLite;Data Source=s.db};UserID=16' --type department --out x.xml
Only commercial account sets can import or export the auxiliary properties of goods!|export --db s.db --type aux-prop --out x.xml
Cannot write file: /proc/version (no new file can be made in the folder: /proc)|export --db s.db --type department --out /proc/version
CASES
[ -z "$(ls -A unwritable 2>/dev/null)" ] || fail "a refused init left a file"

# The simplified-Chinese line of a library text with a slip of the pen is the program's own, whole.
"$q" export --db s.db --type aux-prop --out x.xml --lang chs >out.txt 2>&1
grep -qF "只有商业账套才支持商品辅助属性的导入导出!" out.txt && ! grep -qF "商业业" out.txt || fail "the aux-prop refusal in chs: $(cat out.txt)"

# A bulk file written into a pipe through /dev/stdout arrives whole.
"$q" export --db s.db --type department --bulk /dev/stdout 2>out.txt | cat > piped.xml
cmp -s piped.xml b.xml || fail "the bulk file through /dev/stdout differs: $(cat out.txt)"

# A failed record of an import: one line that names the record, its place in the page and the cause, in
# the user's language; --details adds the library's whole text.
"$q" import --db e.db --type department --in mixed.xml >out.txt 2>&1
[ "$(message_lines out.txt)" = "Import Department record (Number:,Name:,UUID:) failed: The record has neither a number nor a name! (the record at fault: #2)" ] ||
  fail "a failed record's plain line: $(cat out.txt)"
"$q" import --db e.db --type department --in mixed.xml --details >out.txt 2>&1
grep -qF "Error source:" out.txt && grep -qF "Import 部门 record (Number:,Name:,UUID:) failed!" out.txt ||
  fail "--details lacks the library's text of a failed record: $(cat out.txt)"
# A record whose number another record has: the class of the clash in English, the data as stored.
sed 's/Sales/市场部/' mixed.xml > clash.xml
"$q" import --db e.db --type department --in clash.xml >out.txt 2>&1
grep -qF "Base data category [Department] has the following conflicts:" out.txt && grep -qF "90|市场部" out.txt ||
  fail "the clash is not told in English: $(cat out.txt)"
# The dialog of an interactive import names the class in English too (no answer: the record is skipped).
"$q" import --db e.db --type department --in mixed.xml --interactive </dev/null >out.txt 2>&1
grep -qF "== Base data conflict-Department ==" out.txt || fail "the conflict dialog's title is not in English: $(cat out.txt)"

# One language: a language configured but unknown is refused as --lang refuses it; --lang overrules it.
QUILLANE_LANGUAGE=fr "$q" export --db s.db --type department --out x.xml >out.txt 2>&1
[ $? = 1 ] && grep -qF "fr (QUILLANE_LANGUAGE)" out.txt ||
  fail "QUILLANE_LANGUAGE=fr was not refused: $(cat out.txt)"
QUILLANE_LANGUAGE=fr "$q" export --db s.db --type department --out x.xml --lang en >out.txt 2>&1 ||
  fail "--lang en did not overrule QUILLANE_LANGUAGE=fr: $(cat out.txt)"
printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\VELMORA\\ZIVOVIZIRADE]\nLanguage=fr\n' > registry.ini
(unset QUILLANE_LANGUAGE; QUILLANE_REGISTRY="$dir/registry.ini" "$q" --nope) >out.txt 2>&1
grep -qF "fr (Language (registry))" out.txt || fail "the registry's Language=fr was not refused: $(cat out.txt)"

# Custom item classes by name: the stored name or the English one, on a page and in a bulk file alike;
# a class named twice goes once; an empty name is refused.
projects=$(sqlite3 s.db "select count(*) from t_Item where FItemClassID=1001 and FItemID>0")
run_cases <<CASES
0|records: $projects|export --db s.db --type custom --class 项目 --out -
0|records: $projects|export --db s.db --type custom --class Projects --out -
0|records: $projects|export --db s.db --type custom --class 项目 --bulk c1.xml
0|records: $projects|export --db s.db --type custom --class Projects --bulk c2.xml
0|records: $projects|export --db s.db --type custom --class 'Projects|项目|Projects' --bulk c3.xml
1|--class names an empty class: ''|export --db s.db --type custom --class '' --bulk c4.xml
1|A page carries one custom item class|export --db s.db --type custom --class 'Projects|合同' --out -
CASES
"$q" export --db s.db --type custom --class 'Projects||合同' --bulk c4.xml >out.txt 2>&1
[ $? = 1 ] && grep -qF "empty class: 'Projects||合同'" out.txt || fail "an empty name between two was not refused: $(cat out.txt)"
cmp -s c1.xml c2.xml || fail "the bulk files of a class by its two names differ"
[ ! -e c4.xml ] || fail "a refused class list wrote a file"

# The program's conventions. Each case: exit code | where the text goes (out or err) | text | arguments.
while IFS='|' read -r code stream expected args; do
  [ -z "$code" ] && continue
  eval "set -- $args"
  "$q" "$@" >out.txt 2>err.txt
  status=$?
  [ "$status" = "$code" ] || fail "'$args' exited $status, not $code: $(cat out.txt err.txt)"
  grep -qF -- "$expected" "$stream.txt" || fail "'$args' did not write '$expected' to $stream: $(cat out.txt err.txt)"
done <<'CASES'
0|out|usage: quillane <command>|--help
0|out|usage: quillane <command>|-h
0|out|usage: quillane <command>|help
0|out|usage: quillane export|export --help
0|out|usage: quillane export|help export
0|out|usage: quillane keys|keys -h
0|out|export --db FILE --type T --bulk FILE [--per-count N] [--since STAMP] [--filter SQL]|export --help
0|out|(default 100; 0: every record)|export --help
0|out|--lang|--help
1|err|usage: quillane <command>|
1|err|Unknown command: frobnicate (quillane --help lists the commands)|frobnicate
1|err|Unknown command: frobnicate|help frobnicate
1|err|Stray argument: extra|--version extra
1|err|Unknown data type: nope (known types: currency, measureunit|export --db s.db --type nope
1|err|init needs a file name, not -|init -
1|err|A folder, not a file: folder|init folder
CASES
"$q" export --help > out.txt
! grep -qF "keys import" out.txt || fail "export --help prints the whole usage"
"$q" > out.txt 2>/dev/null
[ ! -s out.txt ] || fail "the usage of a run without a command went to standard output"
[ ! -e ./- ] || fail "init - made a file named -"

[ "$failed" = 0 ] && echo ok
exit "$failed"
