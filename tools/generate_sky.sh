#!/usr/bin/env bash
# Regenerates the built-in sky (src/catalogue/Builtin_Stars.cpp, Builtin_Lines.cpp and
# SKY_PROVENANCE.md) from public star data. Installs what it needs; not run by the build.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
d3_version="0.7.35"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# The generator reads stellarium-data's star files and figures and kstars-data's constellation
# boundaries, nothing else: the planetarium program that stellarium-data recommends stays out.
missing=()
for pkg in stellarium-data kstars-data python3; do
    if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$pkg")
    fi
done
# node and npm fetch d3-celestial; Debian's packages serve where no other node is installed.
if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi
if [ "${#missing[@]}" -gt 0 ]; then
    $sudo apt-get update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
npm install --silent --no-save --no-audit --no-fund --prefix "$work" "d3-celestial@${d3_version}" >/dev/null

PYTHONDONTWRITEBYTECODE=1 python3 "$repo/tools/sky_generator/generate.py" \
    --d3-stars "$work/node_modules/d3-celestial/data/stars.8.json" \
    --catalogue-dir "$repo/src/catalogue" \
    --stellarium-version "$(dpkg-query -W -f='${Version}' stellarium-data)" \
    --kstars-version "$(dpkg-query -W -f='${Version}' kstars-data)" \
    --d3-version "$(node -p "require('$work/node_modules/d3-celestial/package.json').version")"
