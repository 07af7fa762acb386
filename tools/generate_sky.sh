#!/usr/bin/env bash
# Regenerates the built-in sky (src/catalogue/Builtin_Stars.cpp, Builtin_Lines.cpp and
# SKY_PROVENANCE.md) from public star data. Installs what it needs; not run by the build.
set -euo pipefail

# A stop (SIGTERM, SIGINT, SIGHUP) is passed on to the step that runs, which is waited for: no file
# changes after the script has ended. The script then ends as stopped by that signal (status
# 128 + its number), unless the generator had put the new files in place already: it says so,
# and the run ends as done. A signal the caller ignores (nohup) stays ignored.
stop=""
stops=0
step=""
take_stop() {
    stops=$((stops + 1))
    if [ -z "$stop" ]; then stop="$1"; fi
    if [ -n "$step" ]; then kill -s "$1" "$step" 2>/dev/null || true; fi
}
trap 'take_stop TERM' TERM
trap 'take_stop INT' INT
trap 'take_stop HUP' HUP

# After a stop, ends the script by the signal itself, so that a calling shell stops too.
end_if_stopped() {
    if [ -z "$stop" ]; then return 0; fi
    echo "generate_sky.sh: stopped by SIG$stop" >&2
    rm -rf "${work:-}"
    trap - EXIT "$stop"
    kill -s "$stop" "$$"
    exit $((128 + $(kill -l "$stop")))
}

# Runs a step in the background and waits for it to end, so that a stop is passed on at once.
# Without job control bash may start a background command with SIGINT ignored (its manual says
# so; 5.2 does it for a simple command): the step gets it back, unless the caller ignores it.
run_step() {
    end_if_stopped
    (
        trap - INT
        exec "$@"
    ) &
    step=$!
    # A stop taken as the step started, before its number was known.
    if [ -n "$stop" ]; then kill -s "$stop" "$step" 2>/dev/null || true; fi
    local seen status
    while :; do
        seen=$stops
        wait "$step" && status=0 || status=$?
        # A stop interrupts the wait; the step's own status is asked for again.
        if [ "$seen" = "$stops" ]; then break; fi
    done
    step=""
    if [ "$status" -ne 0 ]; then end_if_stopped; fi
    return "$status"
}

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
run_step npm install --silent --no-save --no-audit --no-fund --prefix "$work" \
    "d3-celestial@${d3_version}" >/dev/null

run_step env PYTHONDONTWRITEBYTECODE=1 python3 "$repo/tools/sky_generator/generate.py" \
    --d3-stars "$work/node_modules/d3-celestial/data/stars.8.json" \
    --catalogue-dir "$repo/src/catalogue" \
    --stellarium-version "$(dpkg-query -W -f='${Version}' stellarium-data)" \
    --kstars-version "$(dpkg-query -W -f='${Version}' kstars-data)" \
    --d3-version "$(node -p "require('$work/node_modules/d3-celestial/package.json').version")"
