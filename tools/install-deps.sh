#!/usr/bin/env bash
# Installs the Debian packages that building and running Cannonfall needs and
# that this machine lacks: with apt-get as root, through sudo otherwise, or it
# names them and stops. Sourced by ./play and ./test.

cannonfall_packages=(
  cmake ninja-build g++ pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libbox2d-dev libcurl4-openssl-dev libcpp-httplib-dev
  postgresql libpq-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-dejavu-core
  openssl libssl-dev
  # The balance lab (tools/lab) and the browser that opens its report.
  python3-matplotlib python3-numpy chromium
)

cannonfall_install_missing() {
  local missing=()
  local package
  for package in "${cannonfall_packages[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing missing packages: ${missing[*]}"
  local apt=(apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      apt=(sudo apt-get)
    else
      echo "Cannonfall needs these Debian packages: ${missing[*]}" >&2
      echo "Install them as root: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -qq &&
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}
