# Services the tests need, started once for a whole ctest run and stopped by
# their own process ids. Sourced by scripts/test.

ORVEL_SERVICE_PIDS=()
ORVEL_SERVICE_DIR=""

start_test_services() {
  ORVEL_SERVICE_DIR=$(mktemp -d /tmp/orvel-test.XXXXXX)
  export XDG_RUNTIME_DIR="$ORVEL_SERVICE_DIR/runtime"
  mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
  # The settings the tests write (dialog geometry, column widths, recent
  # folders) stay with this run: a user's own, or another run's at the same
  # time, would change what the windows under test look like.
  export XDG_CONFIG_HOME="$ORVEL_SERVICE_DIR/config"
  mkdir -p "$XDG_CONFIG_HOME"

  # An X server for the OpenGL tests (Mesa llvmpipe). It picks a free display
  # itself and writes its number once it listens (-displayfd): a display
  # chosen here by looking for lock files could be taken by another run's
  # server starting at the same moment, and this run would then draw on that
  # one and lose it when that run ends. -noreset: by default the server
  # resets whenever its last client leaves, and drops a client that connected
  # in that moment, whose program then stops with "could not connect to
  # display" (tests start and end here many at a time).
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp \
    3>"$ORVEL_SERVICE_DIR/display" >"$ORVEL_SERVICE_DIR/xvfb.log" 2>&1 &
  ORVEL_SERVICE_PIDS+=($!)
  for _ in $(seq 300); do
    [ -s "$ORVEL_SERVICE_DIR/display" ] && break
    sleep 0.1
  done
  if [ -s "$ORVEL_SERVICE_DIR/display" ]; then
    export DISPLAY=":$(head -1 "$ORVEL_SERVICE_DIR/display")"
  else
    echo "services: Xvfb did not start; the OpenGL tests will fail:" >&2
    cat "$ORVEL_SERVICE_DIR/xvfb.log" >&2
  fi

  start_keyring_service
}

# A private D-Bus session bus with a Secret Service (gnome-keyring) on it, for
# the tests of passwords kept in the platform credential store. The keyring
# files live in the service folder; the keyring's own unlock password is made
# up for this run. ORVEL_TEST_KEYRING tells the tests that the store they see
# is this throw-away one.
start_keyring_service() {
  export XDG_DATA_HOME="$ORVEL_SERVICE_DIR/data"
  mkdir -m 0700 -p "$XDG_DATA_HOME"
  local bus
  if ! bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1); then
    echo "services: no D-Bus session bus; the credential-store tests will fail" >&2
    return 0
  fi
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
  ORVEL_SERVICE_PIDS+=("$(echo "$bus" | sed -n 2p)")

  local unlock
  unlock=$(head -c 18 /dev/urandom | base64)
  gnome-keyring-daemon --foreground --unlock --components=secrets \
    < <(printf '%s' "$unlock") >"$ORVEL_SERVICE_DIR/keyring.log" 2>&1 &
  ORVEL_SERVICE_PIDS+=($!)
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
         org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
         | grep -q 'boolean true'; then
      export ORVEL_TEST_KEYRING=1
      return 0
    fi
    sleep 0.1
  done
  echo "services: the keyring did not come up; the credential-store tests will fail" >&2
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
