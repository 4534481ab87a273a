# The normal configuration's CMake settings, which scripts/test builds and
# tests and scripts/run starts the program from: both use the one build
# folder, so they configure it alike (a second set of settings would make
# each configure the other's build afresh).
#
# Every configuration compiles with clang: on this code it compiles the test
# files about four times as fast as gcc (the shared precompiled header counts
# for far more with clang) and the libraries about 1.7 times as fast. The
# project builds with gcc as well (cmake without these settings), the
# ThreadSanitizer configuration included.
#
# The build folders share what the unity batches' planner read of each source
# (cmake/unitybatches.py): a fresh folder then plans in a third of the time.
ORVEL_CLANG_CONFIG=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                    -DORVEL_UNITY_READINGS="$ROOT/build-shared/unity-readings.cache")
# Its benchmarks are built, not run (scripts/bench builds them optimised in
# build-bench): they compile unoptimised, like the test code.
ORVEL_NORMAL_CONFIG=("${ORVEL_CLANG_CONFIG[@]}" -DORVEL_BENCH_COMPILE_ONLY=ON)

# orvel_build_normal BUILD JOBS TARGET...: builds the targets in the normal
# configuration's folder, configuring it only when it has no build files:
# Ninja configures again by itself when a CMake file changed, and
# configuring anew each time would cost seconds and change nothing.
orvel_build_normal() {
  local build=$1 jobs=$2
  shift 2
  if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$build" -G Ninja "${ORVEL_NORMAL_CONFIG[@]}" >/dev/null
  fi
  ninja -C "$build" -j "$jobs" "$@" >&2
}
