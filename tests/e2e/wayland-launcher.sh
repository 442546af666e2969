#!/usr/bin/env bash
# The program on a Wayland-only desktop: a headless weston, Qt's Wayland
# platform, no X server. Passes when the program links no X11 library, logs
# that its launcher is shown and gives the launcher's 600 x 450 surface a
# frame, and is still running then.
#   tests/e2e/wayland-launcher.sh PROGRAM
# Run it with networking confined (scripts/netns.sh); exit 77 (skipped) when
# weston or Qt's Wayland platform is missing.
set -euo pipefail
program=$1

if ! command -v weston >/dev/null; then
  echo "wayland-launcher: weston is not installed (skipped)"
  exit 77
fi
if ! compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so' >/dev/null; then
  echo "wayland-launcher: Qt's Wayland platform (qt6-wayland) is not installed (skipped)"
  exit 77
fi

if readelf -d "$(readlink -f "$program")" | grep -E 'NEEDED.*(libxcb|libX11)'; then
  echo "wayland-launcher: $program links an X11 library" >&2
  exit 1
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
unset DISPLAY
weston --backend=headless-backend.so --shell=kiosk-shell.so --socket=wayland-test \
  --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ -S $work/run/wayland-test ]] && break
  sleep 0.1
done
if [[ ! -S $work/run/wayland-test ]]; then
  echo "wayland-launcher: weston did not start" >&2
  cat "$work/weston.log" >&2
  exit 1
fi

SETUP_WIZARD_LOG=$work/wizard.log WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland \
  WAYLAND_DEBUG=client "$program" >"$work/out.log" 2>"$work/client.log" &
wizard=$!
pids+=("$wizard")

shown() {
  grep -q 'TFormAutorun::FormShow()' "$work/wizard.log" 2>/dev/null &&
    grep -q 'create_buffer(.*, 600, 450, ' "$work/client.log" &&
    grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/client.log"
}
for _ in $(seq 200); do
  shown && break
  kill -0 "$wizard" 2>/dev/null || break
  sleep 0.1
done
if shown && kill -0 "$wizard" 2>/dev/null; then
  echo "wayland-launcher: the launcher is on screen ($(grep -o 'set_title("[^"]*")' "$work/client.log" | head -1))"
  exit 0
fi
echo "wayland-launcher: the launcher did not appear" >&2
tail -20 "$work/client.log" "$work/out.log" "$work/wizard.log" >&2 2>/dev/null || true
exit 1
