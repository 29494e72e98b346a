#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the installed program finds its content and
# its plug-in without being told where they are, and that the desktop entry and icon are in place.
# Usage: install_check.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/brisavel share/applications/brisavel.desktop share/icons/hicolor/256x256/apps/brisavel.png \
         share/brisavel/assets/CommonGraphics.plist lib/brisavel/plugins/libAnalyticsFlurry.so; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
# Run from elsewhere, so the source tree's assets cannot be found by accident of the working folder.
cd /
"$prefix/bin/brisavel" --check-assets >/dev/null
data="$prefix/data"
"$prefix/bin/brisavel" --headless --frames 2 --data-dir "$data" >/dev/null
grep -q '"app launch"' "$data/analytics.jsonl" || { echo "the installed plug-in was not loaded" >&2; exit 1; }
