#!/usr/bin/env bash
# Runs one test on a fresh temporary data root, home and config folder, offscreen,
# and removes them afterwards, so no test sees a real home or another test's files.
# BRIVO_TEST_DEADLINE_FACTOR, where set, stretches every wait of the test (tests/support/Deadline.h).
# BRIVO_TEST_ANIMATION_SPEED, where set, is how many times faster than the wall clock a
# window test's animations run (tests/support/AnimationTicks.h; 4 unless set).
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/brivo-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data" "$tmp/home" "$tmp/config" "$tmp/cache" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export BRIVO_DATA_ROOT="$tmp/data" HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" \
       XDG_DATA_HOME="$tmp/home/.local/share" XDG_CACHE_HOME="$tmp/cache" \
       XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen TZ="${TZ:-UTC}"
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
unset $(env | grep -o '^BRIVO_[A-Z_]*' | grep -v '^BRIVO_DATA_ROOT$\|^BRIVO_TEST_DEADLINE_FACTOR$\|^BRIVO_TEST_ANIMATION_SPEED$') 2>/dev/null
"$@"
