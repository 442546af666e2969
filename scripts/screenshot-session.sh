#!/usr/bin/env bash
# Drives the demo on a virtual display and captures screenshots, for the
# documentation and for looking at the program as a user would.
#   scripts/screenshot-session.sh BUILD_DIR ACTIONS_FILE OUT_DIR
# Runs in a throw-away network namespace with only loopback (root needed).
# ACTIONS_FILE holds one action a line, coordinates relative to the 600x450
# window centred on a 1024x768 screen:
#   click X Y | dclick X Y | type TEXT | key KEYSYM | sleep SECONDS | shot NAME
#   shotwin NAME   (the window area only)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ "${INSIDE_SOAK_NS:-0}${INSIDE_SHOT_NS:-0}" == 00 ]] && scripts/install-deps.sh --extras
build=$(realpath "$1"); actions=$(realpath "$2"); out=$(realpath -m "$3")
mkdir -p "$out"

if [[ "${INSIDE_SHOT_NS:-0}" != 1 ]]; then
  exec unshare --net env INSIDE_SHOT_NS=1 bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

DEMO_XVFB=0 scripts/demo-session.sh "$build" >/dev/null 2>&1 &
session=$!
trap 'kill $session 2>/dev/null; pkill -P $session 2>/dev/null; wait 2>/dev/null' EXIT
sleep "${START_DELAY:-3}"
X0=212; Y0=159
while IFS= read -r line || [[ -n "$line" ]]; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  read -r verb rest <<<"$line"
  case "$verb" in
    click)  read -r x y <<<"$rest"; xdotool mousemove $((X0 + x)) $((Y0 + y)) click 1 ;;
    dclick) read -r x y <<<"$rest"; xdotool mousemove $((X0 + x)) $((Y0 + y)) click --repeat 2 1 ;;
    move)   read -r x y <<<"$rest"; xdotool mousemove $((X0 + x)) $((Y0 + y)) ;;
    type)   xdotool type --delay 30 "$rest" ;;
    key)    xdotool key $rest ;;
    sleep)  sleep "$rest" ;;
    shot)   import -window root "$out/$rest.png" ;;
    shotwin) import -window root -crop 600x450+$X0+$Y0 +repage "$out/$rest.png" ;;
    *) echo "unknown action: $line" >&2 ;;
  esac
done <"$actions"
