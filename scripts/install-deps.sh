#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need, skipping those present.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev qt6-webengine-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev qt6-translations-l10n
    libcurl4-openssl-dev mdbtools-dev mdbtools libsodium-dev locales
    libgtest-dev libgmock-dev libbenchmark-dev
    postgresql python3-aiosmtpd openssl poppler-utils fonts-dejavu-core xvfb xauth openbox x11-utils x11-apps libxcb1-dev
)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
