#!/usr/bin/env bash
# The reference checked in beside quillane.h is the one the build writes from the classes' own tables:
# a class that gains, loses or changes a member, an argument or an event changes the generated one, and
# this test fails until the checked-in copy is refreshed, so that the change is seen in review.
# Usage: check_reference.sh GENERATED CHECKED_IN
set -euo pipefail
generated=$1 checked_in=$2
[ -s "$generated" ] || { echo "the build wrote no reference at $generated" >&2; exit 1; }
if ! diff -u "$checked_in" "$generated"; then
  echo "The reference the build wrote differs from $checked_in (the diff above)." >&2
  echo "When the change is meant: cp $generated $checked_in" >&2
  exit 1
fi
echo "the checked-in reference is the generated one"
