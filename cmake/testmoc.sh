#!/bin/sh
# Runs moc on a test file: first with the project's include folders alone,
# which skips the Qt headers a test includes (about 0.1 s instead of 1.5 s a
# file); when the output names a type moc did not resolve (a method or
# property with a parameter type declared in a header it skipped), moc
# would have generated different code with the Qt headers, and it runs again
# with the target's full include folders and definitions.
#   testmoc.sh MOC OUTPUT PROJECT_PARAMETERS FULL_PARAMETERS
set -e
moc=$1 out=$2
"$moc" @"$3" -o "$out.tmp"
if grep -q '0x80000000 |' "$out.tmp"; then
  "$moc" @"$4" -o "$out.tmp"
fi
mv -f "$out.tmp" "$out"
