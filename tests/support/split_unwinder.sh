#!/bin/sh
# Runs a test executable under the address sanitizer as two processes: the
# test functions named after it with the slow unwinder on every allocation,
# the others (in their own order) with the fast one.
#   split_unwinder.sh EXECUTABLE FUNCTION...
# libcgns has no frame pointers: only the slow unwinder sees the library's
# frames that lsan.supp names for the losses of its refused opens, and it
# records every allocation's stack that way, which makes a test several
# times slower. The named functions are those that open files the library
# refuses; a function not named that reaches such a loss fails with the
# leak report, so a new one cannot pass unchecked.
exe=$1
shift
slow=" $* "
rest=""
for f in $("$exe" -functions | sed 's/()$//'); do
  case "$slow" in
    *" $f "*) ;;
    *) rest="$rest $f" ;;
  esac
done
status=0
# shellcheck disable=SC2086
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0:malloc_context_size=64" "$exe" "$@" || status=1
if [ -n "$rest" ]; then
  # shellcheck disable=SC2086
  "$exe" $rest || status=1
fi
exit $status
