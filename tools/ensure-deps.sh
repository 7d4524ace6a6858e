#!/usr/bin/env bash
# Installs the Debian packages the build needs, quietly, and only those that are missing.
# With --list it prints the list and installs nothing (tools/check-deps.sh reads it); with --tests it also
# installs what only the tests use (the format check, the report converter, PDF tools and the fonts the PDF round
# trip draws with); with --fuzz what tools/fuzz.sh needs (clang and its fuzzer runtime); with --bench what
# bench/startup_mapped.sh needs (a virtual X display, its query tool and the X library its map watcher is built
# with) and bench/startup_instructions.sh (callgrind).
set -euo pipefail

packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libgtest-dev
          libgmock-dev libbenchmark-dev fonts-liberation2 fonts-dejavu-core qt6-translations-l10n pkgconf
          libcairo2-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev)
test_packages=(clang-format libreoffice-writer-nogui poppler-utils qpdf fonts-urw-base35 fonts-droid-fallback)
fuzz_packages=(clang libclang-rt-14-dev)
bench_packages=(xvfb x11-utils libx11-dev valgrind)

case "${1:-}" in
    --list) packages+=("${test_packages[@]}") ;;
    --tests) packages+=("${test_packages[@]}") ;;
    --fuzz) packages+=("${fuzz_packages[@]}") ;;
    --bench) packages+=("${bench_packages[@]}") ;;
esac

if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
