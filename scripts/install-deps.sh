#!/usr/bin/env bash
# Installs the Debian packages a make target needs, and only those that are
# missing. Does nothing (and asks for no password) when all are there.
#   install-deps.sh [GROUP...]   (default: run)
# Each group is what its target needs, the groups it builds on included:
#   run       build the desktop program and start it (make, make run, make check)
#   web       the page, built with emscripten (make web)
#   serve     the page served on this machine (make serve)
#   windows   the Windows program: cross-built, packaged and run under wine (make windows)
#   test      every test's tools, with every backend's build (make test)
#   sanitize, fuzz   clang and its sanitizers, with the desktop's tests
#   bench     the benchmarks, desktop and page
set -euo pipefail

packages=()
added=()
add_group() {
    local group=$1
    [[ " ${added[*]} " == *" $group "* ]] && return
    added+=("$group")
    case "$group" in
        run)
            # doctest-dev: the contract suite's checks, one header, built with every tree's tests
            packages+=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libfontconfig-dev fonts-ipafont-gothic doctest-dev
                       # a desktop with Wayland alone
                       qt6-wayland) ;;
        web) packages+=(cmake make emscripten node-acorn node-terser doctest-dev) ;;
        serve) add_group web; packages+=(python3) ;;
        # Its cross compiler, its installers' makers (NSIS; wixl, with msitools
        # to finish and read an MSI), wine to run it on an X server with a
        # player's clicks and keys, and the locale data its Japanese session
        # is made from.
        windows) packages+=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 doctest-dev wine wine64
                            fonts-wine nsis wixl msitools zip unzip locales xvfb xauth xdotool imagemagick
                            # the game session, a program of this machine that drives wine; xprop
                            g++ x11-utils) ;;
        # What the desktop's tests start: display servers and their clients,
        # the checks of the files the build makes.
        desktop-tests)
            add_group run
            packages+=(xvfb xauth desktop-file-utils appstream clang-format
                       # the title bars as a window manager gets them: xprop reads them
                       xfwm4 xfconf dbus-daemon dbus-session-bus-common x11-utils
                       # Wayland sessions: a headless compositor and XWayland beside it
                       weston xwayland
                       # the Debian package's own check
                       lintian
                       # a real Japanese input method, typed into with real key events
                       fcitx5 fcitx5-mozc fcitx5-frontend-qt6 xdotool
                       # what the program leaves behind without a session bus, and what
                       # a screen reader hears with one
                       strace at-spi2-core libglib2.0-bin) ;;
        # Browser tests, in three engines, all Debian's (no driver downloads a
        # browser): Chromium (Playwright), WebKitGTK's MiniBrowser under its
        # WebDriver on Xvfb, and Firefox ESR (WebDriver BiDi).
        browsers)
            packages+=(chromium webkit2gtk-driver firefox-esr xvfb xauth)
            # Node and npm only when missing: a Node from elsewhere (nodesource's
            # bundles its npm) stays, since Debian's nodejs and npm would conflict with it.
            command -v node >/dev/null || packages+=(nodejs)
            command -v npm >/dev/null || packages+=(npm) ;;
        test) add_group desktop-tests; add_group web; add_group browsers; add_group windows ;;
        fuzz) add_group run; packages+=(clang libclang-rt-14-dev) ;;
        sanitize) add_group desktop-tests; add_group web; packages+=(clang libclang-rt-14-dev) ;;
        # the desktop's on an X server with a session bus, as on a desktop
        bench) add_group run; add_group web; add_group browsers; packages+=(xvfb xauth dbus-daemon) ;;
        *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
    esac
}
[ $# -gt 0 ] || set -- run
for group in "$@"; do
    add_group "$group"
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
