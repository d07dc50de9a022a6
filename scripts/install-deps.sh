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

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
