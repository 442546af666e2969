#!/usr/bin/env bash
# The demo: the simulated device (several devices with different names and a
# realistic site survey) on the loopback interface, and the setup wizard
# restricted to loopback, in a folder laid out like an installed product.
# apsim stops when the wizard ends. Usage: scripts/demo-session.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  if [[ "${DEMO_XVFB:-0}" == 1 ]]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build"
  fi
  cat >&2 <<'MSG'
No display found: the wizard is a desktop program.
Run the demo from a desktop session, or over SSH with X forwarding
(ssh -X), or on a virtual display: DEMO_XVFB=1 scripts/run-demo.sh
(the window is then invisible but can be captured with `import -window root`).
MSG
  exit 1
fi

demo=$build/demo
mkdir -p "$demo"
# The program finds its profile and documents beside its own file, so the
# demo folder holds a copy of it (a link would resolve to the build tree).
cp -f "$build/src/app/setup-wizard" "$demo/setup-wizard"
cp -f resources/profiles/setup-wizard.ini "$demo/setup-wizard.ini"
cp -f resources/sample/license.rtf "$demo/"
[[ -f resources/sample/UserGuide.pdf ]] && cp -f resources/sample/UserGuide.pdf "$demo/"
rm -rf "$demo/QIG" && cp -r resources/sample/QIG "$demo/QIG"

state=$(mktemp -d)
"$build/tools/apsim/apsim" --interface lo --demo --state-file "$state/state.json" \
  >"$state/apsim.out" 2>"$state/apsim.err" &
apsim=$!
cleanup() {
  kill "$apsim" 2>/dev/null || true
  wait "$apsim" 2>/dev/null || true
  rm -rf "$state"
}
trap cleanup EXIT INT TERM

for _ in $(seq 50); do
  grep -q ready "$state/apsim.out" 2>/dev/null && break
  kill -0 "$apsim" 2>/dev/null || { cat "$state/apsim.err" >&2; exit 1; }
  sleep 0.1
done
cat <<'MSG'
Simulated devices on loopback:
  Office-AP          access point   password: (blank)
  Warehouse-Bridge   AP client      password: admin
  Lobby-AP           access point   password: secret
MSG

cd "$demo"
APSETUP_INTERFACES=lo ./setup-wizard
