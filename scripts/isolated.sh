#!/bin/bash
# Runs a command in a private network namespace so that nothing it sends leaves this machine.
#   isolated.sh [--lan] COMMAND [ARG...]
# Without --lan the namespace has loopback only. With --lan it also has a veth pair:
# v0 = 10.99.0.1/24 (the terminal's side, default route) and v1 = 10.99.0.2 .. 10.99.0.9/24
# (addresses for simulated units); a broadcast then stays inside the namespace.
# Needs root; uses sudo when run as another user.
set -e
lan=0
[ "${1:-}" = "--lan" ] && { lan=1; shift; }
[ $# -gt 0 ] || { echo "usage: isolated.sh [--lan] COMMAND [ARG...]" >&2; exit 2; }
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
exec $SUDO unshare -n bash -c '
  set -e
  ip link set lo up
  if [ "$0" = 1 ]; then
    ip link add v0 type veth peer name v1
    ip addr add 10.99.0.1/24 dev v0
    for i in 2 3 4 5 6 7 8 9; do ip addr add 10.99.0.$i/24 dev v1; done
    ip link set v0 up; ip link set v1 up
    ip route add default via 10.99.0.2 dev v0
  fi
  exec "$@"' "$lan" "$@"
