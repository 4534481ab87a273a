# The AddressSanitizer + UBSan configuration that scripts/test --sanitize
# tests and scripts/fuzz fuzzes: one clang build in build-asan of every
# library, the program and the tests, the libraries' objects carrying
# libFuzzer's coverage counters, so the fuzz targets cannot fall behind the
# code they read. Sourced by both scripts.
ORVEL_ASAN_CONFIG=(
  -DORVEL_SANITIZE=ON -DORVEL_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  # Shared with the other build folders (scripts/lib/normalconfig.sh).
  -DORVEL_UNITY_READINGS="$ROOT/build-shared/unity-readings.cache"
)
