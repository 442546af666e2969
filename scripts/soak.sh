#!/usr/bin/env bash
# Soak run: consecutive apsetup configure cycles against apsim over a lossy
# link (20 % of replies and events lost, every reply sent twice). After every
# cycle the device's configuration (apsim's state file) is compared with what
# was asked: a cycle that reports success must have changed the device
# exactly as requested; a failure must be reported as failure (exit status
# 1). Runs in a throw-away network namespace (root). By hand, not in CI.
#   scripts/soak.sh [BUILD_DIR] [CYCLES] [LOSS_PERCENT]
set -euo pipefail
cd "$(dirname "$0")/.."
[[ "${INSIDE_SOAK_NS:-0}${INSIDE_SHOT_NS:-0}" == 00 ]] && scripts/install-deps.sh --extras
build=$(realpath "${1:-build}")
cycles=${2:-200}
loss=${3:-20}

if [[ "${INSIDE_SOAK_NS:-0}" != 1 ]]; then
  exec unshare --net env INSIDE_SOAK_NS=1 bash -c 'ip link set lo up && exec "$0" "$@"' \
    "$0" "$build" "$cycles" "$loss"
fi

apsim=$build/tools/apsim/apsim
apsetup=$build/tools/apsetup/apsetup
work=$(mktemp -d)
"$apsim" --interface lo --assign-addresses --seed 7 --loss "$loss" --duplicate 1 --state-file "$work/state.json" \
  --device name=Soak,mac=02:50:41:4B:00:01,ip=127.0.0.2,mask=255.0.0.0,password=soak \
  >"$work/apsim.out" 2>"$work/apsim.err" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do grep -q ready "$work/apsim.out" && break; sleep 0.05; done

# The check: does the state file hold what cycle $1 asked for?
matches() {
  python3 - "$work/state.json" "$@" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))["devices"]
dev = state[0] if isinstance(state, list) else state
kind, args = sys.argv[2], sys.argv[3:]
if kind == "static":
    ip = dev["ip"]
    ok = ip["mode"] == "static" and ip["address"] == args[0] and ip["netmask"] == args[1]
elif kind == "dhcp":
    ok = dev["ip"]["mode"] == "dhcp"
else:
    w = dev["wireless"]
    ssid, security, secret = args
    ok = w["ssid"] == ssid and w["security"] == int(security)
    if security == "1":
        ok = ok and w["wep_key"] == secret.upper()
    if security == "2":
        ok = ok and w["passphrase"] == secret
sys.exit(0 if ok else 1)
PY
}

declare -A count=([ok]=0 [failed]=0 [wrong]=0 [usage]=0)
start=$(date +%s)
for ((i = 1; i <= cycles; i++)); do
  case $((i % 3)) in
    0) addr="192.168.$((i % 250 + 1)).$((i % 200 + 10))"
       cmd=(set-ip static "$addr" 255.255.255.0); check=(static "$addr" 255.255.255.0) ;;
    1) cmd=(set-ip dhcp); check=(dhcp) ;;
    2) ssid="soak-$i"
       case $((i % 3 + i / 3 % 3)) in
         0|3) cmd=(set-wireless --ssid "$ssid" --security none); check=(wl "$ssid" 0 -) ;;
         1|4) key=$(printf '%010x' $((i * 7919))); cmd=(set-wireless --ssid "$ssid" --security wep --wep-length 64 --wep-key "$key")
              check=(wl "$ssid" 1 "$key") ;;
         *) pass="passphrase-$i"; cmd=(set-wireless --ssid "$ssid" --security wpa-psk --passphrase "$pass")
            check=(wl "$ssid" 2 "$pass") ;;
       esac ;;
  esac
  set +e
  "$apsetup" --interface lo --password soak --timeout 700 "${cmd[@]}" >"$work/out" 2>&1
  rc=$?
  set -e
  if [[ $rc == 0 ]]; then
    if matches "${check[@]}"; then count[ok]=$((count[ok] + 1))
    else count[wrong]=$((count[wrong] + 1)); echo "cycle $i: success reported but the device differs: ${cmd[*]}"; fi
  elif [[ $rc == 1 ]]; then
    count[failed]=$((count[failed] + 1))
  else
    count[usage]=$((count[usage] + 1)); echo "cycle $i: exit $rc: ${cmd[*]}"; cat "$work/out"
  fi
  (( i % 20 == 0 )) && echo "after $i cycles: ${count[ok]} succeeded, ${count[failed]} reported failure, ${count[wrong]} wrong"
done
echo "cycles: $cycles  loss: $loss %  duplicates: 1  time: $(( $(date +%s) - start )) s"
echo "succeeded and verified: ${count[ok]}  reported failure: ${count[failed]}  success with a wrong device state: ${count[wrong]}  other exits: ${count[usage]}"
[[ ${count[wrong]} == 0 && ${count[usage]} == 0 ]]
