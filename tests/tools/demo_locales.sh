#!/usr/bin/env bash
# scripts/demo in the locales a user runs it in: every type moves and the demo ends with its verdict,
# whatever language the program speaks and however the shell writes numbers. A step that fails is
# named with its own lines and still ends in a verdict. A locale the machine has not generated is built
# for this test alone from the machine's locale sources (LOCPATH); one it cannot build is named, and the
# test is then skipped rather than passed.
# Usage: demo_locales.sh SOURCE_TREE BUILD_TREE
set -uo pipefail
source_tree=$1 build_tree=$(realpath "$2")
fail() { echo "FAIL: $*" >&2; failed=1; }
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree of the demo's own: its scripts, the program and the demo's helper of the build under test,
# and a setup and a cmake that do nothing, so the demo neither installs nor builds.
tree() {  # folder
  mkdir -p "$1/scripts" "$1/bin" "$1/build/tools/quillane" "$1/build/tests/wholeset"
  cp "$source_tree/scripts/demo" "$1/scripts/"
  printf '#!/bin/sh\nexit 0\n' > "$1/scripts/setup"
  printf '#!/bin/sh\nexit 0\n' > "$1/bin/cmake" && chmod +x "$1/bin/cmake"
  ln -s "$build_tree/tools/quillane/quillane" "$1/build/tools/quillane/quillane"
  ln -s "$build_tree/tests/wholeset/account_sets" "$1/build/tests/wholeset/account_sets"
}
demo() {  # folder, locale, demo's arguments...
  local dir=$1 locale=$2; shift 2
  (cd "$dir" && env -u LC_ALL -u LC_MESSAGES -u LC_NUMERIC -u LANGUAGE -u QUILLANE_LANGUAGE \
     LANG="$locale" QUILLANE_REGISTRY="$dir/registry.ini" PATH="$dir/bin:$PATH" bash scripts/demo "$@") >"$dir/out.txt" 2>&1
}

# The locales the runs need: where the machine lacks one, both are built into a folder of the test's
# own (LOCPATH, which then stands in for the machine's; C.UTF-8 is the C library's own), so that the
# test changes nothing on the machine.
missing=()
installed=$(locale -a)
needed=(en_US.UTF-8 de_DE.UTF-8)
lacking=0
for locale in "${needed[@]}"; do
  # locale -a writes "en_US.utf8" for en_US.UTF-8.
  grep -qix "${locale%%.*}.utf-\?8" <<<"$installed" || lacking=1
done
if [ $lacking = 1 ]; then
  export LOCPATH="$work/locales"
  mkdir -p "$LOCPATH"
  for locale in "${needed[@]}"; do
    localedef -i "${locale%%.*}" -c -f UTF-8 "$LOCPATH/$locale" >/dev/null 2>&1 || missing+=("$locale")
  done
fi

run=0
for case in "C.UTF-8 industrial" "en_US.UTF-8 industrial" "de_DE.UTF-8 industrial" "en_US.UTF-8 commercial"; do
  read -r locale kind <<<"$case"
  [[ " ${missing[*]} " == *" $locale "* ]] && continue
  dir="$work/run$((run += 1))"
  tree "$dir"
  demo "$dir" "$locale" 5 --acct-type "$kind"
  status=$?
  [ $status = 0 ] && grep -q '^verdict: the two account sets are equal$' "$dir/out.txt" ||
    fail "scripts/demo 5 --acct-type $kind under $locale: exit $status: $(cat "$dir/out.txt")"
  # Every type of the road has its row, nothing failed, its seconds written with a decimal point.
  rows=$(grep -cE '^[a-z-]+ +[0-9]+ +[0-9]+ +0 +[0-9]+\.[0-9]{2}$' "$dir/out.txt")
  types=$("$build_tree/tests/wholeset/account_sets" road "$kind" | grep -c .)
  [ "$rows" = "$types" ] || fail "scripts/demo under $locale ($kind): $rows rows for $types types: $(cat "$dir/out.txt")"
done

# A step that fails: the demo names it with its lines and ends in a verdict. Here the export of the
# first type finds no account set, as the program in its place says.
dir="$work/broken"
tree "$dir"
rm "$dir/build/tools/quillane/quillane"
cat > "$dir/build/tools/quillane/quillane" <<'PROGRAM'
#!/bin/sh
case "$1" in export) echo "quillane: the account set is locked" >&2; exit 1 ;; esac
exec "$REAL_PROGRAM" "$@"
PROGRAM
chmod +x "$dir/build/tools/quillane/quillane"
REAL_PROGRAM="$build_tree/tools/quillane/quillane" demo "$dir" C.UTF-8 2
status=$?
[ $status = 1 ] && grep -q '^export --type currency failed (exit status 1):$' "$dir/out.txt" &&
  grep -qF '  quillane: the account set is locked' "$dir/out.txt" &&
  grep -q '^verdict: the transfer stopped at export --type currency' "$dir/out.txt" ||
  fail "a failed step: exit $status: $(cat "$dir/out.txt")"

if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the locale(s) ${missing[*]} could not be built (scripts/setup test installs their sources)" >&2
  [ "$failed" = 0 ] && exit 77
fi
[ "$failed" = 0 ] && echo ok
exit "$failed"
