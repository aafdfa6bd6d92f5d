# shellcheck shell=bash
# Sourced by the scripts: installs missing Debian packages when run as root.
# teshhd_install_deps installs what building, running and testing need (scripts/build, run,
# test); the tools of the other scripts are installed by the script that uses them with
# teshhd_install: clang for scripts/fuzz, Google Benchmark for scripts/bench, xvfb and
# imagemagick for scripts/screenshot, the packaging tools for scripts/package.
TESHHD_PACKAGES="g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libgumbo-dev \
zlib1g-dev libgsf-1-dev libgtest-dev fonts-dejavu-core"

# Installs the named packages that are missing (as root), or names them and fails.
teshhd_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them (sudo apt-get install ${missing[*]}) or run this script as root." >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

teshhd_install_deps() {
    # shellcheck disable=SC2086
    teshhd_install $TESHHD_PACKAGES
}
