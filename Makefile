# Thin wrapper over the CMake presets: every target first installs what it
# needs and is missing (scripts/install-deps.sh, one group per target).
.PHONY: all deps configure build run check test test-deps test-sanitize bench bench-web bench-windows fuzz web windows serve clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# One step at a time, even under `make -j`: two installs at once would fight
# over apt's lock. Each build runs its own jobs.
.NOTPARALLEL:
# The build's own progress, without make's lines for each folder it enters.
MAKEFLAGS += --no-print-directory
# A configure run shows the one line that names its backend, and any warning.
CONFIGURE = cmake --log-level=NOTICE --preset

all: build

deps:
	@scripts/install-deps.sh run

configure: deps
	@$(CONFIGURE) default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	@scripts/run.sh

# The quick loop: the unit, null-backend and contract suites, no display
# server, browser or wine.
check: build
	@ctest --preset check -j $(JOBS)

# Every backend's tests in one run: the browser tests play the web tree's
# site, and the Windows program's tests come from its own tree, so both are
# built first.
test: test-deps build web windows
	@ctest --preset default -j $(JOBS)

test-deps:
	@scripts/install-deps.sh test

test-sanitize: web
	@scripts/test-sanitize.sh

bench: build web
	@scripts/install-deps.sh bench
	@scripts/bench.sh
	@bench/web/run.sh

fuzz:
	@scripts/fuzz.sh $(FUZZ_SECONDS)

# The browser's page: build/site, ready for any static web server.
web:
	@scripts/install-deps.sh web
	@$(CONFIGURE) web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The page's size, first paint and tick cost in headless Chromium; see bench/README.md.
bench-web: web
	@scripts/install-deps.sh bench
	@bench/web/run.sh

# The Windows program, cross-built with mingw-w64: build/windows/bin/pikora.exe,
# and beside it in build/windows/packages a portable ZIP, an installer for me or
# for everyone (NSIS) and an MSI for the whole machine (wixl).
# Nothing here needs Qt.
windows:
	@scripts/install-deps.sh windows
	@$(CONFIGURE) windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)
	@cd build/windows && cpack -C MinSizeRel -B packages >/dev/null

# The Windows program's size, start-up and game clock under wine; see bench/README.md.
bench-windows: windows
	@bench/win32/run.sh

serve: web
	@scripts/install-deps.sh serve
	@echo "Serving the page on http://127.0.0.1:8000/"
	@python3 -m http.server --bind 127.0.0.1 --directory build/site 8000

clean:
	rm -rf build build-*
