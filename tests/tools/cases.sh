# Sourced by the scripts that run the quillane program over tables of cases, with the program's path
# (then, for cases run as another user, the build's data folder and the data folder's place relative
# to an installed program's folder): sets q to it and moves into a new folder that goes when the script
# ends; messages are in English unless a case asks for another language. fail records a failure;
# run_cases reads its table from standard input, one case a line:
# exit code | what the output holds (several texts separated by "~") | the command line.
q="$1"
build_data=${2:-}
data_from_bin=${3:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
export QUILLANE_LANGUAGE=en
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
run_cases() {
  while IFS='|' read -r code expected args; do
    [ -z "$code" ] && continue
    eval "set -- $args"
    "$q" "$@" >out.txt 2>&1
    status=$?
    [ "$status" = "$code" ] || fail "'$args' exited $status, not $code: $(cat out.txt)"
    IFS='~' read -ra texts <<<"$expected"
    for text in "${texts[@]}"; do
      grep -qF -- "$text" out.txt || fail "'$args' did not say '$text': $(cat out.txt)"
    done
  done
}

# mixed.xml: a page of two departments, the second of which fails (it has neither number nor name).
write_mixed_page() {
  cat > mixed.xml <<'XML'
<Root VelmoraNameSpace="Department">
  <Department><Name>Sales</Name><Number>90</Number><Level>1</Level><IsDetail>1</IsDetail></Department>
  <Department><Level>1</Level><IsDetail>1</IsDetail></Department>
</Root>
XML
}

# as_other: the words that run a command as a user whom a file's mode refuses, and q_other the program
# as that user reaches it. Root runs it as nobody: the checkout may lie in a folder only its owner can
# enter, so nobody gets a copy of the program with its data folder, and a registry file of its own, in
# the test's folder, which it may enter. Any other user is refused already, and runs the program itself.
# q_other stays empty where root has no setpriv or no data folder was given.
as_other=()
q_other=
[ "$(id -u)" != 0 ] && q_other=$q
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && [ -d "$build_data" ] && [ -n "$data_from_bin" ]; then
  mkdir -p "$dir/other/bin" "$dir/other/bin/$data_from_bin"
  cp "$q" "$dir/other/bin/quillane"
  cp -r "$build_data/lang" "$build_data/Schema" "$dir/other/bin/$data_from_bin/"
  chmod -R a+rX "$dir/other" && chmod 755 "$dir"
  as_other=(env QUILLANE_REGISTRY="$dir/other/registry.ini" setpriv --reuid=65534 --regid=65534 --clear-groups)
  q_other="$dir/other/bin/quillane"
fi
