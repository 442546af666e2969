#!/usr/bin/env bash
# The collection's checks: ansible-test sanity, the tarball built and
# installed as a user installs it, ansible-doc of both modules, and the
# integration run in a network namespace (root; exit status 77: skipped).
#   ansible/tests/ci.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

"$here/tests/sanity.sh"

# Everything the unprivileged part of the run reads lives in one folder any
# user can read.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/bin"
install -m 755 "$build/tools/apsetup/apsetup" "$work/bin/apsetup"
(cd "$here" && tar --exclude=tests/output --exclude='*.tar.gz' -cf - .) |
  (mkdir "$work/ansible" && tar -xf - -C "$work/ansible")

ansible-galaxy collection build "$work/ansible" --output-path "$work" >/dev/null
ANSIBLE_COLLECTIONS_PATH="$work/collections" ansible-galaxy collection install --offline \
  -p "$work/collections" "$work"/apsetup-wireless-*.tar.gz >/dev/null
chmod -R a+rX "$work"
for module in access_point access_point_info; do
  doc=$(ANSIBLE_COLLECTIONS_PATH="$work/collections" ansible-doc "apsetup.wireless.$module")
  [[ "$doc" == *"OPTIONS"*"mac"* ]] || { echo "ansible-doc shows no options of $module" >&2; exit 1; }
done

"$root/scripts/netns.sh" run --topology two-adapters --timeout 600 -- \
  /usr/bin/python3 "$work/ansible/tests/integration/run.py" --apsetup "$work/bin/apsetup" \
  --apsim "$build/tools/apsim/apsim" --collections "$work/collections"
