#!/usr/bin/env bash
# The installed program on a real X server hands the desktop the manual as an absolute file URL:
# installs the build BUILD_DIR into a fresh prefix under WORK_DIR, starts the installed program
# from an empty folder with a stand-in xdg-open first on the PATH, chooses Help > Help Topics by
# real keys (xdotool) and reads what the stand-in was handed. Run under Xvfb.
set -u
build=$1
work=$2
if ! command -v xdotool >/dev/null; then
    echo "SKIPPED: xdotool (Debian xdotool) is not installed, so no real keys reach the program"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work/bin" "$work/empty"
cmake --install "$build" --prefix "$work/prefix" >/dev/null || exit 1
cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$@" > "$work/handed"
STANDIN
chmod +x "$work/bin/xdg-open"

cd "$work/empty" || exit 1
PATH="$work/bin:$PATH" QT_QPA_PLATFORM=xcb "$work/prefix/bin/mivelta" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Mivelta' | head -n 1)
if [ -z "$window" ]; then
    echo "the installed program showed no window"
    exit 1
fi
sleep 1 # the start-up that showing the window posts
xdotool windowfocus --sync "$window"
xdotool key --delay 100 alt+h h

want="file://$work/prefix/share/mivelta/usermanual_english.pdf"
for _ in $(seq 1 100); do
    [ -s "$work/handed" ] && break
    sleep 0.2
done
got=$(cat "$work/handed" 2>/dev/null)
if [ "$got" != "$want" ]; then
    echo "xdg-open was handed '$got', not '$want'"
    exit 1
fi
echo "installed program handed $got"
rm -rf "$work"
