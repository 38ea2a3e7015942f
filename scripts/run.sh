#!/usr/bin/env bash
# Builds the studio and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" --target wendlebrook-studio
exec "$root/build/wendlebrook-studio" "$@"
