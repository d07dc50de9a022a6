# Thin wrapper over the CMake presets: every target first installs what is missing.
.PHONY: all deps configure build run test test-sanitize bench fuzz clean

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

test: build
	@ctest --preset default -j $(JOBS)

test-sanitize:
	@scripts/test-sanitize.sh

bench: build
	@scripts/bench.sh

fuzz:
	@scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build build-*
