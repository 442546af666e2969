#!/usr/bin/env bash
# Runs a command inside a fresh network-namespace topology and tears the
# topology down afterwards, also on failure, interruption or time-out.
#
#   scripts/netns.sh run [--topology NAME] [--timeout SECONDS] -- COMMAND [ARGS...]
#   scripts/netns.sh topologies
#
# Topologies (the command runs in the "PC" namespace):
#   lo              one namespace with only lo up; APSETUP_INTERFACES=lo.
#   two-adapters    PC adapters a0 (192.168.1.10/24, MAC 00:11:22:33:44:55) and
#                   a1 (10.0.1.10/24); behind a0 namespace d0 with b0
#                   192.168.1.1/24 (same subnet), behind a1 namespace d1 with b1
#                   172.16.5.1/24 (another subnet than its adapter).
#   shared-segment  PC adapters a0 (192.168.7.10/24) and a1 (10.0.7.11/24) both
#                   plugged into bridge br0 (192.168.7.1/24) of namespace d0, so a
#                   device there hears and answers both adapters.
#
# The command sees, besides APSETUP_INTERFACES:
#   NETNS_TOPOLOGY    the topology's name
#   NETNS_PC          the PC namespace (the one the command runs in)
#   NETNS_SEGMENTS    number of device segments; for each segment i:
#   NETNS_SEG<i>_NS   namespace a simulated device runs in
#   NETNS_SEG<i>_IF   interface it binds
#   NETNS_SEG<i>_ADDR its address with prefix length (for the lo topology the
#                     interface's own 127.0.0.1/8; use other 127.x addresses)
#   NETNS_SEG<i>_PC_IF, NETNS_SEG<i>_PC_ADDR   the PC adapter(s) facing it
#
# Exit status: the command's, 124 on time-out, 77 when namespaces cannot be
# created here (not root, no iproute2): test runners treat 77 as "skipped".
set -euo pipefail

usage() {
  sed -n '2,29p' "$0" | sed 's/^# \{0,1\}//'
  exit "${1:-2}"
}

topology=lo
timeout_s=300

[[ $# -ge 1 ]] || usage
action=$1
shift
case "$action" in
  run) ;;
  topologies) echo "lo two-adapters shared-segment"; exit 0 ;;
  -h | --help | help) usage 0 ;;
  *) usage ;;
esac

while [[ $# -gt 0 ]]; do
  case "$1" in
    --topology) topology=${2:?--topology needs a name}; shift 2 ;;
    --timeout) timeout_s=${2:?--timeout needs seconds}; shift 2 ;;
    --) shift; break ;;
    *) echo "netns.sh: unknown option $1" >&2; usage ;;
  esac
done
[[ $# -ge 1 ]] || { echo "netns.sh: no command given" >&2; usage; }
case "$topology" in
  lo | two-adapters | shared-segment) ;;
  *) echo "netns.sh: unknown topology '$topology'" >&2; exit 2 ;;
esac

if [[ $(id -u) -ne 0 ]]; then
  echo "netns.sh: creating network namespaces needs root; skipped" >&2
  exit 77
fi
if ! command -v ip >/dev/null; then
  echo "netns.sh: iproute2 (ip) is missing; skipped" >&2
  exit 77
fi

# Names carry our PID so parallel runs never collide; leftovers of runs that
# were killed outright (their PID is gone) are removed first.
prefix="wz$$x"
for ns in $(ip netns list 2>/dev/null | awk '{print $1}'); do
  if [[ "$ns" =~ ^wz([0-9]+)x ]] && ! kill -0 "${BASH_REMATCH[1]}" 2>/dev/null; then
    ip netns del "$ns" 2>/dev/null || true
  fi
done

namespaces=()
child=

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [[ -n "$child" ]] && kill -0 "$child" 2>/dev/null; then
    kill -TERM "$child" 2>/dev/null || true
  fi
  local ns pids
  for ns in "${namespaces[@]}"; do
    pids=$(ip netns pids "$ns" 2>/dev/null || true)
    [[ -n "$pids" ]] && kill -TERM $pids 2>/dev/null || true
  done
  sleep 0.2
  for ns in "${namespaces[@]}"; do
    pids=$(ip netns pids "$ns" 2>/dev/null || true)
    [[ -n "$pids" ]] && kill -KILL $pids 2>/dev/null || true
    ip netns del "$ns" 2>/dev/null || true
  done
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

add_ns() {
  local ns="$prefix$1"
  if ! ip netns add "$ns" 2>/dev/null; then
    echo "netns.sh: cannot create network namespaces here; skipped" >&2
    exit 77
  fi
  namespaces+=("$ns")
  ip -n "$ns" link set lo up
  # Replies from a device on a foreign subnet must not be filtered out.
  ip netns exec "$ns" sysctl -qw net.ipv4.conf.all.rp_filter=0 net.ipv4.conf.default.rp_filter=0
}

# veth PCIF(PC namespace) <-> DEVIF(device namespace), both up.
add_link() {
  local pcif=$1 devns=$2 devif=$3 mac=${4:-}
  ip link add "$pcif" netns "$pc" ${mac:+address "$mac"} type veth peer name "$devif" netns "$devns"
  ip -n "$pc" link set "$pcif" up
  ip -n "$devns" link set "$devif" up
}

export_segment() {
  local i=$1
  export "NETNS_SEG${i}_NS=$2" "NETNS_SEG${i}_IF=$3" "NETNS_SEG${i}_ADDR=$4"
  export "NETNS_SEG${i}_PC_IF=$5" "NETNS_SEG${i}_PC_ADDR=$6"
}

add_ns pc
pc="$prefix"pc
case "$topology" in
  lo)
    export APSETUP_INTERFACES=lo NETNS_SEGMENTS=1
    export_segment 0 "$pc" lo 127.0.0.1/8 lo 127.0.0.1/8
    ;;
  two-adapters)
    add_ns d0
    add_ns d1
    add_link a0 "$prefix"d0 b0 00:11:22:33:44:55
    add_link a1 "$prefix"d1 b1
    ip -n "$pc" addr add 192.168.1.10/24 dev a0
    ip -n "$pc" addr add 10.0.1.10/24 dev a1
    ip -n "$prefix"d0 addr add 192.168.1.1/24 dev b0
    ip -n "$prefix"d1 addr add 172.16.5.1/24 dev b1
    export APSETUP_INTERFACES=a0,a1 NETNS_SEGMENTS=2
    export_segment 0 "$prefix"d0 b0 192.168.1.1/24 a0 192.168.1.10/24
    export_segment 1 "$prefix"d1 b1 172.16.5.1/24 a1 10.0.1.10/24
    ;;
  shared-segment)
    add_ns d0
    d0="$prefix"d0
    ip -n "$d0" link add br0 type bridge
    add_link a0 "$d0" b0
    add_link a1 "$d0" b1
    ip -n "$d0" link set b0 master br0
    ip -n "$d0" link set b1 master br0
    ip -n "$d0" link set br0 up
    ip -n "$pc" addr add 192.168.7.10/24 dev a0
    ip -n "$pc" addr add 10.0.7.11/24 dev a1
    ip -n "$d0" addr add 192.168.7.1/24 dev br0
    export APSETUP_INTERFACES=a0,a1 NETNS_SEGMENTS=1
    export_segment 0 "$d0" br0 192.168.7.1/24 a0,a1 192.168.7.10/24,10.0.7.11/24
    ;;
esac
export NETNS_TOPOLOGY="$topology" NETNS_PC="$pc"

# In the background so that a signal reaches our trap at once.
ip netns exec "$pc" timeout --kill-after=5 "$timeout_s" "$@" &
child=$!
set +e
wait "$child"
status=$?
set -e
child=
exit "$status"
