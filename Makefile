# hamster-mine: `make play` sets up, builds and starts the game; `make test` sets up, builds and
# runs every test (then again under AddressSanitizer and UBSan, then the browser build in
# headless Chromium); `make web` builds the browser version and serves it.

PACKAGES := g++ clang cmake ninja-build pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
	libbox2d-dev libsqlite3-dev nlohmann-json3-dev fonts-motoya-l-maruberi \
	googletest libgtest-dev libgmock-dev libbenchmark-dev \
	sqlite3 xvfb xauth xdotool clang-format python3 python3-fonttools python3-brotli vorbis-tools

# The browser build and its tests: the toolchain, the browser, Debian's source packages of the
# libraries (dpkg-dev, tcl for SQLite's single-file source; libfreetype-dev names the freetype
# version to build), the font subsetter.
WEB_PACKAGES := emscripten chromium dpkg-dev tcl libfreetype-dev python3-fonttools brotli

BUILD      ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD  ?= build-web
WEB_HOST   ?= 127.0.0.1
WEB_PORT   ?= 8023
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps web-deps build build-asan build-web web play test test-fast test-web bench \
	clean format format-check

all: build

deps:
	@$(MAKE) --no-print-directory install-packages INSTALL="$(PACKAGES)"

# Everything the browser build and its tests need, puppeteer-core from the lock file included.
# npm comes with Debian's nodejs package or with a node installed otherwise (which may conflict
# with Debian's npm), so it is installed only when no npm is found.
web-deps:
	@$(MAKE) --no-print-directory install-packages INSTALL="$(WEB_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory install-packages INSTALL="nodejs npm"
	@if [ ! -f tests/web/node_modules/.package-lock.json ] || \
	    [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then \
	  cd tests/web && npm ci --no-audit --no-fund --ignore-scripts; \
	fi

.PHONY: install-packages
install-packages:
	@missing=$$(for p in $(INSTALL); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -z "$$missing" ]; then exit 0; fi; \
	echo "Missing packages:" $$missing; \
	if [ "$$(id -u)" = 0 ]; then \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	else \
	  echo "Run: sudo apt-get update && sudo apt-get install -y" $$missing; exit 1; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHM_SANITIZE=ON -DHM_BUILD_BENCH=OFF

build-asan: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

play: deps build
	./$(BUILD)/hamster-mine

# The wasm libraries are built once per machine, outside the clone (tools/web/wasm_deps.sh).
# Its clips and font subset come from the desktop build's host tools.
build-web: deps web-deps $(BUILD)/build.ninja
	JOBS=$(JOBS) tools/web/wasm_deps.sh
	cmake --build $(BUILD) -j $(JOBS) --target hm_assets
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) $(CMAKE_GEN) \
	  -DCMAKE_BUILD_TYPE=Release -DHM_BUILD_TESTS=OFF -DHM_BUILD_BENCH=OFF \
	  -DHM_WASM_PREFIX=$$(tools/web/wasm_deps.sh --prefix) \
	  -DHM_HOST_GENERATED_DIR=$(abspath $(BUILD))/generated >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the browser build; WEB_HOST=0.0.0.0 opens it to phones on the same network.
web: build-web
	python3 tools/web/serve.py $(WEB_BUILD) --host $(WEB_HOST) --port $(WEB_PORT)

# The browser build played in headless Chromium (tests/web).
test-web: build build-web
	HM_WEB_BUILD=$(abspath $(WEB_BUILD)) HM_DESKTOP_GAME=$(abspath $(BUILD))/hamster-mine \
	  node --test --test-concurrency=1 tests/web/

test: deps format-check build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-web

# The first half of `make test` alone, for quick iteration.
test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps build build-web
	./tools/run_benchmarks.sh $(BUILD)

SOURCES = find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0

format:
	$(SOURCES) | xargs -0 clang-format -i

# The tree stays as `make format` leaves it.
format-check:
	$(SOURCES) | xargs -0 clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
