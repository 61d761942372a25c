# CAELOMAP: `make run` builds and starts the chart on the bundled catalogue;
# `make test` builds and runs the whole test suite, also under AddressSanitizer
# and UndefinedBehaviorSanitizer. Both install what they need first.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)

RUN_PACKAGES   := cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev \
                  libbenchmark-dev cups-client
TEST_PACKAGES  := $(RUN_PACKAGES) xvfb xdotool libx11-dev clang libclang-rt-14-dev desktop-file-utils

.PHONY: all deps-run deps-test build build-asan run test test-plain test-asan golden bench install clean

all: build

deps-run:
	@./tools/install-packages.sh $(RUN_PACKAGES)

deps-test:
	@./tools/install-packages.sh $(TEST_PACKAGES)

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCAELOMAP_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: deps-run build
	cd data && ../$(BUILD)/caelomap

test: deps-test test-plain test-asan

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Writes tests/golden/goldens.txt from the program as built; every change to
# it is explained in its commit message (tests/golden/README.md).
golden: build
	$(BUILD)/tests/caelomap_golden

bench: deps-run build
	$(BUILD)/bench/caelomap_bench
	bench/startup.sh $(BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
