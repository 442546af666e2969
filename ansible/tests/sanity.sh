#!/usr/bin/env bash
# ansible-test sanity for the collection, offline: ansible-core and the
# linters come from Debian's packages (scripts/install-deps.sh).
#   ansible/tests/sanity.sh [ansible-test sanity options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# ansible-test works on a collection at ansible_collections/NAMESPACE/NAME.
dest="$work/ansible_collections/apsetup/wireless"
mkdir -p "$dest"
(cd "$here" && tar --exclude=tests/output --exclude='*.tar.gz' -cf - .) | tar -xf - -C "$dest"
cd "$dest"
# Every sanity test but pslint (PowerShell; there is none here). Their
# environments are prepared from Debian's packages by offline_venvs.py.
mapfile -t TESTS < <(ansible-test sanity --list-tests | grep -vx pslint)
[[ ${#TESTS[@]} -gt 0 ]]
/usr/bin/python3 tests/offline_venvs.py /usr/bin/python3 "${TESTS[@]}"
args=()
for t in "${TESTS[@]}"; do args+=(--test "$t"); done
ansible-test sanity --color no --python 3.11 --python-interpreter /usr/bin/python3 "${args[@]}" "$@"
