# Front door for a fresh Debian machine: `make run` and `make test`.
# Each target installs what is missing, configures, builds, then runs.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test server gateway perf sanitize content fuzz web web-test deps web-deps configure-% build-% clean format

run: configure-release
	cmake --build --preset release -j $(JOBS) --target tarvik
	./build/release/src/app/tarvik $(ARGS)

test: build-debug
	ctest --preset debug -j $(JOBS)

# LeakSanitizer's own tracer crashes at the exit of a GL test ("Tracer caught signal 11", after
# the test passed) while Mesa's threads are still about: its shader-cache writer, and the
# software rasteriser's worker threads (one GL screenshot test failed this way in 12 of 12 runs).
# The sanitizer run keeps no shader cache and rasterises on the drawing thread. The tracer also
# crashed on a bogus block that its record of dynamic TLS (kept by intercepting __tls_get_addr)
# held for Mesa's libraries, every time for one GL test when the program's path had a certain
# length; without that record dynamic TLS is not a root of the leak search, which can only add
# reports, never hide a leak. A test that still fails is run once more, so only a failure that
# repeats (a real leak or fault fails every time) fails the run.
sanitize: build-sanitize
	ASAN_OPTIONS=intercept_tls_get_addr=0$${ASAN_OPTIONS:+:$$ASAN_OPTIONS} \
		MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0 ctest --preset sanitize -j $(JOBS) \
		--repeat until-pass:2

# A room server on 127.0.0.1:7777 (ARGS="--port=7001 --room=ABCD --level=level1 ..."): the
# dedicated build, which links no window, GL or audio library.
server: configure-release
	cmake --build --preset release -j $(JOBS) --target tarvik-server
	./build/release/src/app/tarvik-server $(ARGS)

# The room gateway on 127.0.0.1:8080 (ARGS="--listen=0.0.0.0:8080" for a LAN); its rooms are
# the dedicated room server, built next to it.
gateway: configure-release
	cmake --build --preset release -j $(JOBS) --target tarvik-server tarvik-gateway
	./build/release/src/app/tarvik-gateway $(ARGS)

perf: configure-release
	cmake --build --preset release -j $(JOBS) --target tarvik_perf tarvik
	./build/release/perf/tarvik_perf $(ARGS)

# Regenerates the checked-in content that the tools make, in the order they depend on each
# other: the placeholder art, the ground atlases (drawn from our stand-in art packs, staged under
# build/ and not checked in), the placeholder tiles and test level (each step reads what the one
# before wrote), sounds and spoken cues, then each level's tile set and, loading it, its scene.
# Each tool writes the same bytes when run again, so `git status` shows only what a changed
# tool changed.
CONTENT_TOOLS = tarvik_sprites tarvik_stand_in_packs tarvik_ground_art tarvik_placeholders \
	tarvik_placeholder_audio tarvik_voice_cues tarvik_levels
ART_STAGING = build/content/art_packs
LEVELS = level1 level2 level3
content: configure-debug
	cmake --build --preset debug -j $(JOBS) --target $(CONTENT_TOOLS)
	./build/debug/src/tools/tarvik_sprites
	rm -rf $(ART_STAGING)
	./build/debug/src/tools/tarvik_stand_in_packs -- $(ART_STAGING)
	./build/debug/src/tools/tarvik_ground_art -- $(ART_STAGING)
	./build/debug/src/tools/tarvik_placeholders -- png
	./build/debug/src/tools/tarvik_placeholders -- tileset
	./build/debug/src/tools/tarvik_placeholders -- level
	./build/debug/src/tools/tarvik_placeholder_audio
	./build/debug/src/tools/tarvik_voice_cues
	for level in $(LEVELS); do ./build/debug/src/tools/tarvik_levels -- $$level tileset || exit 1; done
	for level in $(LEVELS); do ./build/debug/src/tools/tarvik_levels -- $$level scene || exit 1; done

# libFuzzer targets under the sanitizers (clang, its own build tree); each runs FUZZ_SECONDS.
FUZZ_SECONDS ?= 20
fuzz: build-fuzz
	./scripts/fuzz -t $(FUZZ_SECONDS) $(ARGS)

# The game in a browser page: build/web/ (index.html, tarvik.js, tarvik.wasm, tarvik.data),
# compiled by Debian's emscripten in its own tree (build/emscripten). `make gateway` then
# serves it at http://127.0.0.1:8080/ (a page opened from a file cannot load its WebAssembly).
web: web-deps
	@[ -f build/emscripten/build.ninja ] || cmake --preset web
	cmake --build --preset web -j $(JOBS)

# Opens the page, served by the gateway on loopback (built in the debug tree), in headless
# chromium: the title screen, keys into the main menu, an option kept across a reload, then a
# phone's touch screen in both orientations (about 15 s); then the browser transport's probe
# against a loopback HTTP and WebSocket server (a few seconds); then the page and a native
# test client playing one room through the gateway, over plain HTTP and then over https and
# wss with a certificate made for the run.
web-test: web configure-debug
	cmake --build --preset debug -j $(JOBS) --target tarvik-gateway tarvik-server tarvik
	python3 scripts/web_test.py --server=gateway
	python3 scripts/web_net_test.py
	python3 scripts/web_online_test.py
	python3 scripts/web_online_test.py --tls

deps:
	@./scripts/install-deps

web-deps:
	@./scripts/install-deps --web

configure-%: deps
	@[ -f build/$*/build.ninja ] || cmake --preset $*

build-%: configure-%
	cmake --build --preset $* -j $(JOBS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
