# Shared by run.sh and test.sh: installs the Debian packages the build needs, when missing.
set -euo pipefail

VELMORA_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qtbase5-dev qtbase5-private-dev libqt5svg5-dev fonts-dejavu-core libicu-dev nlohmann-json3-dev libutf8proc-dev libkf5archive-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  wngerman wamerican
  libqrcodegencpp-dev libcpp-httplib-dev zbar-tools libpsl-dev libssl-dev curl iproute2 zip unzip jq zlib1g-dev
  python3 python3-jsonschema libxml2-utils qttools5-dev-tools
)
# ./test.sh compiles the instrumented build with clang (with its sanitizer runtimes) and links it with lld.
VELMORA_TEST_PACKAGES=(clang-16 libclang-rt-16-dev lld-16)

# One line on the terminal; apt's own output goes to build/apt.log and is shown only when it fails.
# Extra packages may follow as arguments.
velmora_install_packages() {
  local missing=()
  for package in "${VELMORA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing ${#missing[@]} packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    mkdir -p build
    local log=build/apt.log
    if ! { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
      cat "$log" >&2
      echo "Package installation failed (the output above is in $log)." >&2
      return 1
    fi
  fi
}

# VELMORA_JOBS caps the parallel jobs on a shared machine.
velmora_jobs() {
  echo "${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}
