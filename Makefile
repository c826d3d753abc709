# Front door for a fresh Debian machine: `make run` and `make test`.
# Each target installs what is missing, configures, builds, then runs.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test server perf sanitize fuzz deps configure-% build-% clean format

run: configure-release
	cmake --build --preset release -j $(JOBS) --target tarvik
	./build/release/src/app/tarvik $(ARGS)

test: build-debug
	ctest --preset debug -j $(JOBS)

sanitize: build-sanitize
	ctest --preset sanitize -j $(JOBS)

server: configure-release
	cmake --build --preset release -j $(JOBS) --target tarvik
	./build/release/src/app/tarvik --headless --server $(ARGS)

perf: configure-release
	cmake --build --preset release -j $(JOBS) --target tarvik_perf
	./build/release/perf/tarvik_perf $(ARGS)

# libFuzzer targets under the sanitizers (clang, its own build tree); each runs FUZZ_SECONDS.
FUZZ_SECONDS ?= 20
fuzz: build-fuzz
	./scripts/fuzz -t $(FUZZ_SECONDS) $(ARGS)

deps:
	@./scripts/install-deps

configure-%: deps
	@[ -f build/$*/build.ninja ] || cmake --preset $*

build-%: configure-%
	cmake --build --preset $* -j $(JOBS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
