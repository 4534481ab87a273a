#!/bin/bash
# The moc that CMake's automatic moc step of the libraries calls. It runs moc
# first with the include folders of the project alone, which skips the Qt
# headers a header includes (about 0.1 s instead of 1.5 s a header), and
# runs it again with every argument CMake gave when that could have changed
# the output:
#   - the output names a type moc did not resolve (a signal, slot or
#     property with a parameter type declared in a header it skipped: a
#     QWidget * parameter is registered as a meta type only when moc saw
#     QWidget's declaration);
#   - the input tests a Qt macro in a preprocessor condition;
#   - the first run failed, or the call is not an ordinary moc run.
#   automoc.sh MOC SOURCE_DIR BINARY_DIR MOC_ARGUMENTS...
set -e
moc=$1 src=$2 bin=$3
shift 3

full() { exec "$moc" "$@"; }

inside() {
  case $1 in "$src"|"$src"/*|"$bin"|"$bin"/*) return 0 ;; esac
  return 1
}

args=() out="" input="" prev=""
for a in "$@"; do
  case $prev in
    -I) prev=""; if inside "$a"; then args+=(-I "$a"); fi; continue ;;
    -o) prev=""; out=$a; args+=("$a"); continue ;;
    --include|--dep-file-path|--dep-file-rule-name|-D|-U|-F|-M|-f|-b|-p) prev=""; args+=("$a"); continue ;;
  esac
  case $a in
    @*) full "$@" ;;
    -I) prev=-I; continue ;;
    -I*) if inside "${a#-I}"; then args+=("$a"); fi; continue ;;
    -o) prev=-o ;;
    -o*) out=${a#-o} ;;
    --include|--dep-file-path|--dep-file-rule-name|-D|-U|-F|-M|-f|-b|-p) prev=$a ;;
    -*) ;;
    *) input=$a ;;
  esac
  args+=("$a")
done
if [ -z "$out" ] || [ -z "$input" ] || [ ! -f "$input" ]; then
  full "$@"
fi
if grep -Eq '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)([^A-Za-z_].*)?[^A-Za-z0-9_]Q[A-Z0-9_]*_' "$input"; then
  full "$@"
fi
if ! err=$("$moc" "${args[@]}" 2>&1); then
  full "$@"
fi
if grep -q '0x80000000 |' "$out"; then
  full "$@"
fi
if [ -n "$err" ]; then printf '%s\n' "$err" >&2; fi
