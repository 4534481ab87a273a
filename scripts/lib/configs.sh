# The three configurations that scripts/build builds and scripts/test tests
# (scripts/fuzz builds its targets in the asan one): orvel_select_config
# MODE (normal, asan or tsan) sets BUILD, the build folder, and CFG, its
# CMake settings; orvel_configure configures BUILD with CFG. Needs ROOT;
# sources the files that hold the settings.
# shellcheck source=scripts/lib/sanitize.sh
source "$ROOT/scripts/lib/sanitize.sh"
# shellcheck source=scripts/lib/normalconfig.sh
source "$ROOT/scripts/lib/normalconfig.sh"

orvel_select_config() {
  case $1 in
    normal) BUILD="$ROOT/build";      CFG=("${ORVEL_NORMAL_CONFIG[@]}") ;;
    # The same build makes the fuzz targets (scripts/fuzz).
    asan)   BUILD="$ROOT/build-asan"; CFG=("${ORVEL_ASAN_CONFIG[@]}") ;;
    tsan)   BUILD="$ROOT/build-tsan"; CFG=("${ORVEL_CLANG_CONFIG[@]}" -DORVEL_TSAN=ON -DORVEL_NONGUI_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    *) echo "unknown configuration $1" >&2; return 2 ;;
  esac
}

# Configures BUILD only when it has no build files or was configured with
# other settings: Ninja configures again by itself when a CMake file changed,
# and a configure that changes nothing costs 4 to 20 s (.ci/run builds the
# sanitizer configurations ahead, and scripts/test builds them again).
orvel_configure() {
  local stamp="$BUILD/orvel-configured-with" wanted
  wanted=$(printf '%s\n' "${CFG[@]}")
  if [ -f "$BUILD/build.ninja" ] && [ -f "$BUILD/CMakeCache.txt" ] && [ -f "$stamp" ] \
     && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi
  rm -f "$stamp"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja "${CFG[@]}" >/dev/null
  printf '%s\n' "$wanted" >"$stamp"
}
