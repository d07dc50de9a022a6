#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only
# those that are missing. Does nothing (and asks for no password) when all are there.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools
    fonts-ipafont-gothic
    xvfb xauth
    desktop-file-utils appstream
    clang-format
    emscripten node-acorn
    # the title bars as a window manager gets them: xprop reads them
    xfwm4 xfconf dbus-daemon dbus-session-bus-common x11-utils
    # Wayland sessions: a headless compositor, XWayland beside it, Qt's client
    weston xwayland qt6-wayland
    # the Debian package's own check
    lintian
    # a real Japanese input method for the desktop program, typed into with real key events
    fcitx5 fcitx5-mozc fcitx5-frontend-qt6 xdotool
)
# Browser tests, in three engines, all Debian's (no driver downloads a browser):
# Chromium (Playwright), WebKitGTK's MiniBrowser under its WebDriver on Xvfb,
# and Firefox ESR (WebDriver BiDi).
packages+=(chromium webkit2gtk-driver firefox-esr)
# Node and npm for them only when missing: a Node from elsewhere (nodesource's bundles
# its npm) stays, since Debian's nodejs and npm would conflict with it.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
# Extra groups a make target may ask for, e.g. `install-deps.sh fuzz`.
for group in "$@"; do
    case "$group" in
        fuzz | sanitize) packages+=(clang libclang-rt-14-dev) ;;
        # The Windows program: its cross compiler and packager, wine to test it
        # on an X server with a player's clicks and keys, and the locale data
        # its Japanese session is made from.
        windows) packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine nsis zip unzip
                            locales xvfb xdotool imagemagick) ;;
        *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi

# apt's and dpkg's progress goes to a log; the terminal gets a line a step, and
# the log's end when a step fails.
log_dir="$(cd "$(dirname "$0")/.." && pwd)/build"
mkdir -p "$log_dir"
log="$log_dir/install-deps.log"
: >"$log"
step() {
    local what=$1
    shift
    echo "install-deps: $what"
    if ! "$@" >>"$log" 2>&1 </dev/null; then
        echo "install-deps: failed while $what; the end of $log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
}
# Asks for the password, if any, before the output goes to the log.
[ ${#sudo[@]} -eq 0 ] || sudo -v
export DEBIAN_FRONTEND=noninteractive
step "updating the package lists" "${sudo[@]}" apt-get update
step "installing ${missing[*]}" \
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: done (log in $log)"
