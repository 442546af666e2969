#!/bin/sh
# Stands in for apsetup in the integration run: records the mode, path and
# text of every plan it is given, then runs the real program.
for arg in "$@"; do
  case "$arg" in
    *.json) printf '%s %s %s\n' "$(stat -c %a "$arg")" "$arg" "$(cat "$arg")" >>"$PLAN_RECORD" ;;
  esac
done
exec "$APSETUP_REAL" "$@"
