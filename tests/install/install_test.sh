#!/usr/bin/env bash
# Usage: install_test.sh BUILD_TREE README REFERENCE_TOOL_FOLDER [C_FLAGS]
# Runs the ```sh block of the README's "Installing" section in a folder of its own, with HOME there, a
# link named build to the build tree and tools/reference to the reference's folder (its C examples); then checks what the
# example printed, the installed layout (stripped), and that a moved prefix still builds and runs.
# C_FLAGS, when given, go to every call of cc (a sanitized build tree needs its runtime in the program too).
set -euo pipefail
build=$1 readme=$2 reference=$3 cflags=${4:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
if [ -n "$cflags" ]; then
  mkdir wrappers
  printf '#!/bin/sh\nexec %s %s "$@"\n' "$(command -v cc)" "$cflags" > wrappers/cc
  chmod +x wrappers/cc
  export PATH="$dir/wrappers:$PATH"
fi
ln -s "$build" build
mkdir tools && ln -s "$reference" tools/reference
fail() { echo "FAIL: $*" >&2; exit 1; }

awk '/^## Installing/ { inside = 1; next } /^## / { inside = 0 }
     inside && /^```sh$/ { block = 1; next } block && /^```$/ { block = 0; next } block' "$readme" > commands.sh
[ -s commands.sh ] || fail "the README shows no installing commands"
unset LD_LIBRARY_PATH PKG_CONFIG_PATH
HOME="$dir" bash -e commands.sh > output.txt 2>&1 || fail "the README's installing commands stopped: $(tail -5 output.txt)"

# The example says what it carried.
grep -qE '^[1-9][0-9]* pages of departments carried, 0 records failed$' output.txt ||
  fail "the example did not print what it carried: $(cat output.txt)"

prefix="$dir/quillane"
# Installed stripped: no debugging sections left in the library or the program (a sanitized tree's
# install is checked for its layout only).
if [ -z "$cflags" ]; then
  for binary in lib/libquillane.so bin/quillane; do
    ! readelf -S "$prefix/$binary" | grep -q '\.debug_info' || fail "$binary is installed with its debugging symbols"
  done
fi
for f in lib/libquillane.so include/quillane/quillane.h include/quillane/reference.md bin/quillane lib/pkgconfig/quillane.pc \
         lib/quillane/Schema/Department.xsd lib/quillane/Schema/Common.xsd lib/quillane/lang/en.po; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
for loose in lib/Schema lib/lang lib/registry.ini; do
  [ ! -e "$prefix/$loose" ] || fail "the install leaves $loose loose in lib/"
done
hidden=$(find "$prefix" -name '.*')
[ -z "$hidden" ] || fail "the install holds hidden files: $hidden"
# A client of the shared library needs neither the database engine's nor the XML library's
# pkg-config files: they are looked up only for static linking.
flags=$(PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" pkg-config --cflags --libs quillane 2>&1) ||
  fail "pkg-config needs more than quillane.pc: $flags"

# The prefix moved elsewhere: quillane.pc, the library and its data follow it.
mv "$prefix" "$dir/moved"
export PKG_CONFIG_PATH="$dir/moved/lib/pkgconfig"
cc tools/reference/examples/page.c $(pkg-config --cflags --libs quillane) -Wl,-rpath,"$(pkg-config --variable=libdir quillane)" \
  -o moved-app || fail "the C example does not build against the moved prefix"
mkdir moved-carried && ./moved-app moved-carried | grep -q 'pages of departments carried' ||
  fail "the C example fails against the moved prefix"
"$dir/moved/bin/quillane" init "$dir/moved.db" --sample 2 > /dev/null || fail "the moved program cannot make an account set"
"$dir/moved/bin/quillane" export --db "$dir/moved.db" --type department --out "$dir/page.xml" 2> /dev/null ||
  fail "the moved program cannot export"
grep -q '<Department>' "$dir/page.xml" || fail "the moved program's page holds no department"
echo ok
