#!/usr/bin/env bash
# The window's sequences that once ran a dialog inside a handler of what the dialog's event loop
# deletes, under valgrind, with the desktop's GTK platform theme on a real display as many desktops
# have it: a write into a freed menu or event fails the test.
# Usage: memcheck_under_gtk.sh EDITOR_TESTS
set -euo pipefail
tests=$1
work=$(mktemp -d)
source "$(dirname "$0")/../e2e/x_session.sh"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
start_x "$work" 1024x768
export QT_QPA_PLATFORMTHEME=gtk3
valgrind -q --error-exitcode=99 --leak-check=no --suppressions="$(dirname "$0")/memcheck.supp" "$tests" \
  --gtest_filter='ArtworkImport.TheSlotMenu*:ArtworkImportInTheWindow.AMenu*:Drops.ARoad*'
