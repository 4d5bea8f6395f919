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
# ./test.sh compiles the instrumented build with clang (with its sanitizer runtimes) and links it with lld;
# llvm-16 brings the symbolizer the runtimes call to name the frames of a report. The string tests read
# Unicode's normalization cases from unicode-data, compressed (libbz2-dev).
VELMORA_TEST_PACKAGES=(clang-16 libclang-rt-16-dev lld-16 llvm-16 unicode-data libbz2-dev)

# ./bench.sh also installs ab, which loads the preview server with kept-alive connections for the
# figures bench/README.md gives; no test starts it.
VELMORA_BENCH_PACKAGES=(apache2-utils)

# What the build and the tests start or read from outside the tree, each with the package that brings
# it: a program by name on the PATH, a file by its absolute path, a Python module as "python3:MODULE".
VELMORA_TEST_TOOLS=(
  cmake:cmake ninja:ninja-build c++:build-essential nm:binutils
  clang++-16:clang-16 ld.lld-16:lld-16 llvm-symbolizer-16:llvm-16
  /usr/lib/llvm-16/lib/clang/16/lib/linux/libclang_rt.asan-x86_64.so:libclang-rt-16-dev
  python3:python3 python3:jsonschema:python3-jsonschema
  zip:zip unzip:unzip jq:jq curl:curl ss:iproute2 md5sum:coreutils cmp:diffutils
  zbarimg:zbar-tools xmllint:libxml2-utils lupdate:qttools5-dev-tools
  /usr/share/dict/ngerman:wngerman /usr/share/dict/american-english:wamerican
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:fonts-dejavu-core
  /usr/share/unicode/NormalizationTest.txt.bz2:unicode-data
)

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

# Fails, naming the packages to install, when a tool or file of VELMORA_TEST_TOOLS is missing.
velmora_check_tools() {
  local entry what package missing=()
  for entry in "${VELMORA_TEST_TOOLS[@]}"; do
    what=${entry%:*} package=${entry##*:}
    case "$what" in
      /*) [ -e "$what" ] ;;
      python3:*) python3 -c "import ${what#python3:}" 2>/dev/null ;;
      *) command -v "$what" >/dev/null 2>&1 ;;
    esac || missing+=("$what (Debian package $package)")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    printf 'Missing what the tests need:\n' >&2
    printf '  %s\n' "${missing[@]}" >&2
    return 1
  fi
}
