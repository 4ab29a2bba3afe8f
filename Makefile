# hamster-mine: `make play` sets up, builds and starts the game; `make test` sets up, builds and
# runs every test (then again under AddressSanitizer and UBSan).

PACKAGES := g++ clang cmake ninja-build pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
	libbox2d-dev libsqlite3-dev nlohmann-json3-dev fonts-motoya-l-maruberi \
	googletest libgtest-dev libgmock-dev libbenchmark-dev \
	sqlite3 xvfb xauth xdotool clang-format python3 python3-fonttools python3-brotli vorbis-tools

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps build build-asan play test test-fast bench clean format format-check

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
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

test: deps format-check build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The first half of `make test` alone, for quick iteration.
test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps build
	./tools/run_benchmarks.sh $(BUILD)

SOURCES = find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0

format:
	$(SOURCES) | xargs -0 clang-format -i

# The tree stays as `make format` leaves it.
format-check:
	$(SOURCES) | xargs -0 clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
