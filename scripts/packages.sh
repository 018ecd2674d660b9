# The Debian packages the build, the program and the tests need; sourced by
# scripts/run and scripts/test.
KURVO_BUILD_PACKAGES="g++ cmake make pkg-config libsdl2-dev libpng-dev libcairo2-dev googletest libgtest-dev libbenchmark-dev hershey-fonts-data console-data"
KURVO_TEST_PACKAGES="ghostscript poppler-utils librsvg2-bin hp2xx netpbm gnuplot-nox texlive-latex-base texlive-xetex xvfb openbox xdotool x11-apps x11-utils imagemagick valgrind python3 python3-scipy"

# kurvo_install PACKAGE...: installs what is missing (as root with apt-get;
# otherwise prints the one line to run and fails).
kurvo_install() {
    local missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "Installing:$missing"
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
    else
        echo "Missing packages. Run: sudo apt-get install$missing"
        return 1
    fi
}
