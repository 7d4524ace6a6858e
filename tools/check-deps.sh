#!/usr/bin/env bash
# Fails when the build found a CMake package, or a library through pkg-config, that no package of
# tools/ensure-deps.sh brings in.
# A developer machine often has more installed than a fresh one; this makes that difference visible here.
# Usage: tools/check-deps.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
cache="$1/CMakeCache.txt"

if ! command -v dpkg >/dev/null || ! command -v apt-cache >/dev/null; then
    echo "check-deps: no dpkg here, package check skipped" >&2
    exit 0
fi

mapfile -t listed < <(tools/ensure-deps.sh --list)
# Every package the listed ones pull in for sure: hard dependencies, never recommends.
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
              --no-enhances "${listed[@]}" 2>/dev/null | grep -v '^ ' | sort -u)

missing=()
while IFS='=' read -r name dir; do
    lower=$(tr '[:upper:]' '[:lower:]' <<<"$name")
    config=""
    for candidate in "$dir/${name}Config.cmake" "$dir/${lower}-config.cmake"; do
        [ -f "$candidate" ] && config=$candidate && break
    done
    [ -n "$config" ] || continue
    owner=$(dpkg -S "$(realpath "$config")" 2>/dev/null | head -n1 | cut -d: -f1) || true
    if [ -z "$owner" ]; then
        echo "check-deps: $config belongs to no Debian package" >&2
        missing+=("(unpackaged) $config")
        continue
    fi
    grep -qxF "$owner" <<<"$closure" || missing+=("$owner ($config)")
done < <(sed -n 's/^\([A-Za-z0-9_]*\)_DIR:PATH=\(\/usr\/.*\)$/\1=\2/p' "$cache")

# The libraries found through pkg-config (cairo, fontconfig, FreeType and HarfBuzz for the PDF module): the package of
# each.
while read -r library; do
    owner=$(dpkg -S "$library" 2>/dev/null | head -n1 | cut -d: -f1) || true
    if [ -z "$owner" ]; then
        missing+=("(unpackaged) $library")
        continue
    fi
    grep -qxF "$owner" <<<"$closure" || missing+=("$owner ($library)")
done < <(sed -n 's/^pkgcfg_lib_[A-Za-z0-9_]*:FILEPATH=\(\/usr\/.*\)$/\1/p' "$cache")

if [ ${#missing[@]} -ne 0 ]; then
    echo "check-deps: the build uses packages that tools/ensure-deps.sh does not install:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
