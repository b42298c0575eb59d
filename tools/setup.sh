#!/usr/bin/env bash
# Installs the Debian packages the client's build and tests need. Does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev nlohmann-json3-dev libpugixml-dev
  libluajit-5.1-dev liblua5.1-0-dev
  libprotobuf-dev protobuf-compiler
  libcurl4-openssl-dev libarchive-dev nettle-dev zlib1g-dev libzstd-dev
  libasio-dev libbullet-dev librecast-dev
  nginx openssl libarchive-tools
  libicu-dev
  libpng-dev
  libjpeg62-turbo-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# The tests and the sample run start their own nginx instances; the system service must never
# start, so services are refused for the time of the install when no policy is in place.
policy=/usr/sbin/policy-rc.d
own_policy=
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  own_policy=1
fi
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
if [ -n "$own_policy" ]; then
  $SUDO rm -f "$policy"
fi
