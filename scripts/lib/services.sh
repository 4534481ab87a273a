# Services the tests need, started once for a whole ctest run and stopped by
# their own process ids. Sourced by scripts/test.

ORVEL_SERVICE_PIDS=()
ORVEL_SERVICE_DIR=""

start_test_services() {
  ORVEL_SERVICE_DIR=$(mktemp -d /tmp/orvel-test.XXXXXX)
  export XDG_RUNTIME_DIR="$ORVEL_SERVICE_DIR/runtime"
  mkdir -m 0700 -p "$XDG_RUNTIME_DIR"

  # An X server for the OpenGL tests (Mesa llvmpipe).
  local n=99
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$ORVEL_SERVICE_DIR/xvfb.log" 2>&1 &
  ORVEL_SERVICE_PIDS+=($!)
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${n}" ] && break
    sleep 0.1
  done
}

stop_test_services() {
  local pid
  for pid in "${ORVEL_SERVICE_PIDS[@]:-}"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  ORVEL_SERVICE_PIDS=()
  [ -n "$ORVEL_SERVICE_DIR" ] && rm -rf "$ORVEL_SERVICE_DIR"
  ORVEL_SERVICE_DIR=""
}
