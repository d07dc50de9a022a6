# Thin wrapper over the CMake presets: every target first installs what is missing.
.PHONY: all deps configure build run test test-sanitize bench bench-web bench-windows fuzz web windows serve clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	@scripts/run.sh

# The browser tests among them play build/site, so the site is built first;
# the Windows program's tests, under wine, come from its own tree in the same run.
test: build web windows
	@ctest --preset default -j $(JOBS)

test-sanitize: web
	@scripts/test-sanitize.sh

bench: build web
	@scripts/bench.sh
	@bench/web/run.sh

fuzz:
	@scripts/fuzz.sh $(FUZZ_SECONDS)

# The browser's page: build/site, ready for any static web server.
web: deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The page's size, first paint and tick cost in headless Chromium; see bench/README.md.
bench-web: web
	@bench/web/run.sh

# The Windows program, cross-built with mingw-w64: build/windows/bin/pikora.exe,
# and beside it a portable ZIP and an NSIS installer in build/windows/packages.
# Nothing here needs Qt.
windows:
	@scripts/install-deps.sh windows
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)
	@cd build/windows && cpack -C MinSizeRel -B packages >/dev/null

# The Windows program's size, start-up and game clock under wine; see bench/README.md.
bench-windows: windows
	@bench/win32/run.sh

serve: web
	@echo "Serving the page on http://127.0.0.1:8000/"
	@python3 -m http.server --bind 127.0.0.1 --directory build/site 8000

clean:
	rm -rf build build-*
