# Sourced by the scripts: installs the Debian packages the build needs when run as root.
TESHHD_PACKAGES="g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libgumbo-dev \
zlib1g-dev libgsf-1-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth \
imagemagick fonts-dejavu-core"

teshhd_install_deps() {
    local missing=()
    for p in $TESHHD_PACKAGES; do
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
