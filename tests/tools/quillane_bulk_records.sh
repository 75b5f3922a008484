#!/usr/bin/env bash
# Large bulk files (read in batches) of each road: departments, a standalone type and custom item
# classes, each with one bad record: one the schema refuses, one nested past what a document may hold,
# one past the bound of a record's text, one that is not well-formed (an entity the file does not
# define, bytes that are no UTF-8, a NUL) and one using an entity only an external DTD (never read)
# would define. Every other record arrives, the bad one fails alone with a line naming it and its byte,
# and the counts printed say so. Small files (read whole) of the same faults fail the same record
# alone, and so does a record broken off in the middle of a value with whole records after it, and a
# record of another type. A file broken off, inside a record or after the last one, keeps the records
# before the break, names the file and the byte, and exits 1. A department file imported as custom item classes is
# refused in one line, small or large.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh" "$1"

python3 - <<'PY'
import os
# road: (record element, record text with {i} and {extra} (after the element a repeat doubles), the
# element that repeats, records in the file, the Root's start, what closes the file)
roads = {
    "department": ("Department", "<Department><Name>D{i:05d}</Name><Number>N{i:05d}</Number><Level>1</Level>{extra}"
                   "<IsDetail>1</IsDetail><UUID>00000077-0000-4000-8000-{i:012d}</UUID></Department>\n",
                   "<Level>1</Level>", 3400, '<Root VelmoraNameSpace="Department">\n', "</Root>\n"),
    "currency": ("Currency", "<Currency><Name>C{i:05d}</Name><Number>N{i:05d}</Number><ExchangeRate>1</ExchangeRate>"
                 "<Operator>*</Operator><Scale>2</Scale>{extra}<IsFixRate>0</IsFixRate>"
                 "<UUID>00000078-0000-4000-8000-{i:012d}</UUID></Currency>\n",
                 "<Scale>2</Scale>", 3000, '<Root VelmoraNameSpace="Currency">\n', "</Root>\n"),
    "custom": ("Item", "<Item><Name>I{i:05d}</Name><Number>N{i:05d}</Number><Level>1</Level>{extra}"
               "<IsDetail>1</IsDetail><UUID>00000079-0000-4000-8000-{i:012d}</UUID></Item>\n",
               "<Level>1</Level>", 4000, '<Root VelmoraNameSpace="ItemClass"><ItemClass><Name>甲类</Name>'
               "<Number>A</Number><Type>0</Type>\n", "</ItemClass></Root>\n"),
}
head = '<?xml version="1.0" encoding="UTF-8"?>\n'
external = '<!DOCTYPE Root SYSTEM "file:///nonexistent/x.dtd">\n'
spoiled = {"entity": "&nope;", "utf8": "\udcff\udcfe", "nul": "A\x00B", "extdtd": "&ext;"}
for road, (element, record, repeated, n, root, end) in roads.items():
    bad = n // 2
    extras = {"repeat": repeated * 10000, "nest": "<X>" * 100000 + "</X>" * 100000, "big": ""}
    for kind, extra in extras.items():
        records = [record.format(i=i, extra=extra if i == bad else "") for i in range(1, n + 1)]
        if kind == "big":
            records[bad - 1] = records[bad - 1].replace("<Name>", "<Name>" + "B" * (2 << 20), 1)
        text = head + root + "".join(records) + end
        assert len(text) > 512000
        open("%s-%s.xml" % (road, kind), "w").write(text)
    # A record that is not what the file says, after its number, in a large file and a small one.
    for kind, value in spoiled.items():
        for size, count in (("", n), ("-small", 20)):
            bad = count // 2
            records = [record.format(i=i, extra="") for i in range(1, count + 1)]
            records[bad - 1] = records[bad - 1].replace("<UUID>", "<UUID>" + value, 1)
            text = head + (external if kind == "extdtd" else "") + root + "".join(records) + end
            assert (len(text) > 512000) == (size == "")
            open("%s-%s%s.xml" % (road, kind, size), "w", encoding="utf-8", errors="surrogateescape").write(text)
    # A record broken off in the middle of a value with whole records after it, and a record of another
    # type in its place, in a large file and a small one.
    for size, count in (("", n), ("-small", 20)):
        bad = count // 2
        records = [record.format(i=i, extra="") for i in range(1, count + 1)]
        at = records[bad - 1].index(repeated) + len(repeated) - len(repeated.split(">")[0]) - 2
        broken = records[:bad - 1] + [records[bad - 1][:at] + "\n"] + records[bad:]
        other = records[:bad - 1] + ["<Account><Name>X</Name><Number>N%05d</Number></Account>\n" % bad] + records[bad:]
        for kind, body in (("cutmid", broken), ("other", other)):
            text = head + root + "".join(body) + end
            assert (len(text) > 512000) == (size == "")
            open("%s-%s%s.xml" % (road, kind, size), "w").write(text)
    # Broken off near its end, so that the file is still read in batches; and after its last record.
    cut = n - 5
    records = [record.format(i=i, extra="") for i in range(1, n + 1)]
    text = head + root + "".join(records[:cut - 1]) + records[cut - 1][:40]
    assert len(text) > 512000
    open("%s-cut.xml" % road, "w").write(text)
    open("%s-cutend.xml" % road, "w").write(head + root + "".join(records))
departments = roads["department"]
for size, n in (("small", 20), ("large", 3400)):
    records = [departments[1].format(i=i, extra="") for i in range(1, n + 1)]
    open("departments-%s.xml" % size, "w").write(head + departments[4] + "".join(records) + departments[5])
# A small file whose entity blows one record past the bound.
records[9] = records[9].replace("<Name>", "<Name>" + "&e;" * 20, 1)
open("department-small-big.xml", "w").write(head + '<!DOCTYPE Root [<!ENTITY e "' + "e" * 100000 + '">]>' +
                                           departments[4] + "".join(records[:20]) + departments[5])
PY
for road in department currency custom; do
  for kind in repeat nest big cut cutend entity utf8 nul extdtd entity-small utf8-small nul-small extdtd-small \
              cutmid cutmid-small other other-small; do
    "$q" init $road-$kind.db >/dev/null
  done
done
"$q" init foreign.db >/dev/null
"$q" init department-small-big.db >/dev/null

# The bad record is the middle one of 3400, 3000 and 4000 (of 20 in a small file); the broken-off file
# ends inside the fifth record before the last.
cases=""
declare -A said=([entity]="Entity 'nope' not defined" [extdtd]="Entity 'ext' not defined" [utf8]="not proper UTF-8, indicate encoding ! Bytes: 0xFF 0xFE 0x30 0x30"
                 [nul]="Char 0x0 out of allowed range")
for kind in entity utf8 nul extdtd; do
  for road in department:3400:1700:department currency:3000:1500:currency custom:4000:2000:custom; do
    IFS=: read -r name n bad type <<<"$road"
    line="2|${said[$kind]} (the record at fault: #%s (Number:N%05d), at byte ~records read: %s~records imported: %s~records failed: 1|import --db %s.db --type %s --bulk %s.xml\n"
    cases+=$(printf "$line" $bad $bad $n $((n - 1)) $name-$kind $type $name-$kind)$'\n'
    cases+=$(printf "$line" 10 10 20 19 $name-$kind-small $type $name-$kind-small)$'\n'
  done
done
# The record broken off shows it where the next record starts inside it; the record of another type
# is refused by the schema of the file's type.
for road in department:3400:1700:Department:Level currency:3000:1500:Currency:Scale custom:4000:2000:Item:Level; do
  IFS=: read -r name n bad element inner <<<"$road"
  for size in "$n:$bad:" "20:10:-small"; do
    IFS=: read -r count at suffix <<<"$size"
    tail="~records read: $count~records imported: $((count - 1))~records failed: 1|import --db %s.db --type $name --bulk %s.xml\n"
    cases+=$(printf "2|Start tag $element inside $inner, which is not closed (the record at fault: #%s (Number:N%05d), at byte $tail" \
             $at $at $name-cutmid$suffix $name-cutmid$suffix)$'\n'
    cases+=$(printf "2|Element 'Account': This element is not expected~(the record at fault: #%s (Number:N%05d))$tail" \
             $at $at $name-other$suffix $name-other$suffix)$'\n'
  done
done
run_cases <<CASES
2|the record at fault: #1700 (Number:N01700)~records read: 3400~records imported: 3399~records failed: 1|import --db department-repeat.db --type department --bulk department-repeat.xml
2|the record at fault: #1700 (Number:N01700)~records read: 3400~records imported: 3399~records failed: 1|import --db department-nest.db --type department --bulk department-nest.xml
2|#1700 (Number:N01700), > 1048576 bytes~records read: 3400~records imported: 3399~records failed: 1|import --db department-big.db --type department --bulk department-big.xml
1|department-cut.xml: the file breaks off here (the record at fault: #3395, at byte ~records read: 3395~records imported: 3394~records failed: 1|import --db department-cut.db --type department --bulk department-cut.xml
1|department-cutend.xml: the file breaks off here (after the record: #3400 (Number:N03400), at byte ~records read: 3400~records imported: 3400~records failed: 0|import --db department-cutend.db --type department --bulk department-cutend.xml
2|the record at fault: #1500 (Number:N01500)~records read: 3000~records imported: 2999~records failed: 1|import --db currency-repeat.db --type currency --bulk currency-repeat.xml
2|the record at fault: #1500 (Number:N01500)~records read: 3000~records imported: 2999~records failed: 1|import --db currency-nest.db --type currency --bulk currency-nest.xml
2|#1500 (Number:N01500), > 1048576 bytes~records read: 3000~records imported: 2999~records failed: 1|import --db currency-big.db --type currency --bulk currency-big.xml
1|currency-cut.xml: the file breaks off here (the record at fault: #2995 (Number:N02), at byte ~records read: 2995~records imported: 2994~records failed: 1|import --db currency-cut.db --type currency --bulk currency-cut.xml
1|currency-cutend.xml: the file breaks off here (after the record: #3000 (Number:N03000), at byte ~records read: 3000~records imported: 3000~records failed: 0|import --db currency-cutend.db --type currency --bulk currency-cutend.xml
2|the record at fault: #2000 (Number:N02000)~records read: 4000~records imported: 3999~records failed: 1|import --db custom-repeat.db --type custom --bulk custom-repeat.xml
2|the record at fault: #2000 (Number:N02000)~records read: 4000~records imported: 3999~records failed: 1|import --db custom-nest.db --type custom --bulk custom-nest.xml
2|#2000 (Number:N02000), > 1048576 bytes~records read: 4000~records imported: 3999~records failed: 1|import --db custom-big.db --type custom --bulk custom-big.xml
1|custom-cut.xml: the file breaks off here (the record at fault: #3995 (Number:N03995), at byte ~records read: 3995~records imported: 3994~records failed: 1|import --db custom-cut.db --type custom --bulk custom-cut.xml
1|custom-cutend.xml: the file breaks off here (after the record: #4000 (Number:N04000), at byte ~records read: 4000~records imported: 4000~records failed: 0|import --db custom-cutend.db --type custom --bulk custom-cutend.xml
2|#10 (Number:N00010), > 1048576 bytes~records read: 20~records imported: 19~records failed: 1|import --db department-small-big.db --type department --bulk department-small-big.xml
1|of another item class than the one chosen (in the file / chosen): Department / ItemClass|import --db foreign.db --type custom --bulk departments-small.xml
1|of another item class than the one chosen (in the file / chosen): Department / ItemClass|import --db foreign.db --type custom --bulk departments-large.xml
$cases
CASES

# What the imports left: every record but the bad one, the bad one not at all.
stored() {  # database, table and the condition of the road's records
  sqlite3 "$1" "select count(*), sum(FNumber = '$2') from $3"
}
for kind in repeat nest big cut cutend entity utf8 nul extdtd entity-small utf8-small nul-small extdtd-small \
            cutmid cutmid-small other other-small; do
  for road in department:3400:t_Item:"FItemClassID=2 and FItemID>0" currency:3000:t_Currency:"FNumber like 'N%'" \
              custom:4000:t_Item:"FItemClassID>3000 and FItemID>0"; do
    IFS=: read -r name n table condition <<<"$road"
    case $kind in
      cut) bad=$((n - 5)) want=$((n - 6)) ;;
      cutend) bad=none want=$n ;;
      *-small) bad=10 want=19 ;;
      *) bad=$((n / 2)) want=$((n - 1)) ;;
    esac
    bad=$([ $bad = none ] && echo none || printf 'N%05d' $bad)
    got=$(sqlite3 $name-$kind.db "select count(*), sum(FNumber = '$bad'), sum(FName = '') from $table where $condition")
    [ "$got" = "$want|0|0" ] || fail "$name of $kind: stored $got, not $want|0|0"
  done
done
# A file of another type is refused before anything is read, in one line.
"$q" import --db foreign.db --type custom --bulk departments-large.xml 2>&1 | grep -v '^records' >out.txt
[ "$(wc -l <out.txt)" = 1 ] || fail "a department file as custom classes says more than one line: $(head -5 out.txt)"
[ "$(sqlite3 foreign.db "select count(*) from t_Item where FItemID>0")" = 0 ] || fail "a refused file left records"

# The auxiliary properties of goods: their bulk file is one of custom item classes, each item a record
# of its own. One item that uses an entity the file does not define, that breaks off in the middle of a
# value, or that is an element of another type fails alone, in a small file and in one of 2,000 items a
# class; so does an item of a page that uses an entity only an external DTD would define. (The sample's
# classes are named in Chinese only, the language they are exported in.)
"$q" init aux-small.db --sample 5 --acct-type commercial >/dev/null
"$q" init aux-large.db --sample 2000 --acct-type commercial >/dev/null
"$q" export --db aux-small.db --acct-type commercial --lang chs --type aux-prop --out aux-page.xml 2>/dev/null || fail "aux-prop page export"
for size in small large; do
  "$q" export --db aux-$size.db --acct-type commercial --lang chs --type aux-prop --bulk aux-$size.xml 2>/dev/null || fail "aux-prop $size export"
done
python3 - <<'PY'
def spoil(d, kind):
    # The last item of a class: a leaf, which no other item names as its parent (one that another
    # names comes back as that one's parent).
    size = d.index("<Number>SIZE</Number>")
    start = d.rindex("<Item>", size, d.index("</ItemClass>", size))
    name = d.index("<Name>", start) + len("<Name>")
    end = d.index("</Item>", start) + len("</Item>")
    number = d[d.index("<Number>", start) + len("<Number>"):d.index("</Number>", start)]
    if kind == "entity":
        return d[:name] + "&nope;" + d[name:]
    if kind == "extdtd":
        root = d.index("<Root")
        return d[:root] + '<!DOCTYPE Root SYSTEM "file:///nonexistent/x.dtd">' + d[root:name] + "&ext;" + d[name:]
    if kind == "cutmid":
        return d[:name + 2] + "\n" + d[end:]
    return d[:start] + "<Account><Name>X</Name><Number>%s</Number></Account>" % number + d[end:]
for size in ("small", "large"):
    d = open("aux-%s.xml" % size, "rb").read().decode("utf-16")
    open("aux-%s.items" % size, "w").write(str(d.count("<Item>")))
    for kind in ("entity", "cutmid", "other"):
        open("aux-%s-%s.xml" % (size, kind), "wb").write(("\ufeff" + spoil(d, kind)).encode("utf-16-le"))
page = open("aux-page.xml", encoding="utf-8").read()
open("aux-page-extdtd.xml", "w", encoding="utf-8").write(spoil(page, "extdtd"))
PY
aux_items="select count(*) from t_Item where FItemClassID in (select FItemClassID from t_ItemClass where FType in (3, 4))"
for run in small:entity:--bulk small:cutmid:--bulk small:other:--bulk large:entity:--bulk large:cutmid:--bulk \
           large:other:--bulk page:extdtd:--in; do
  IFS=: read -r size kind how <<<"$run"
  n=$(cat aux-${size/page/small}.items)
  "$q" init aux-$size-$kind.db --acct-type commercial >/dev/null
  "$q" import --db aux-$size-$kind.db --acct-type commercial --type aux-prop $how aux-$size-$kind.xml >out.txt 2>&1
  status=$?
  [ $status = 2 ] || fail "aux-prop $size $kind exited $status, not 2: $(head -c 600 out.txt)"
  for text in "(the record at fault: #" "records read: $n" "records imported: $((n - 1))" "records failed: 1"; do
    grep -qF -- "$text" out.txt || fail "aux-prop $size $kind did not say '$text': $(head -c 600 out.txt)"
  done
  stored=$(sqlite3 aux-$size-$kind.db "$aux_items")
  [ "$stored" = $((n - 1)) ] || fail "aux-prop $size $kind stored $stored items, not $((n - 1))"
done

[ "$failed" = 0 ] && echo ok
exit "$failed"
