# CAELOMAP: `make run` builds the program and its modules (not the tests,
# benchmarks and fuzzer) and starts the chart on the bundled catalogue;
# `make test` builds and runs the whole test suite with gcc, again with clang,
# and under AddressSanitizer and UndefinedBehaviorSanitizer. Both install
# what they need first. `make test WERROR=ON` (continuous integration) turns
# every compiler warning into an error; `make tidy` runs clang-tidy over src/
# and `make format-check` checks the sources against .clang-format.

BUILD      ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
WERROR     ?= OFF
JOBS       ?= $(shell nproc)

RUN_PACKAGES   := cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev \
                  libbenchmark-dev cups-client libcairo2-dev libcups2-dev liberfa-dev fonts-dejavu-core
TEST_PACKAGES  := $(RUN_PACKAGES) xvfb xdotool openbox x11-utils libx11-dev libxtst-dev clang libclang-rt-14-dev desktop-file-utils \
                  clang-tidy clang-format poppler-utils cups printer-driver-cups-pdf python3 python3-ephem

.PHONY: all deps-run deps-test build build-program build-asan build-clang run test test-plain test-clang test-asan tidy golden golden-builds bench install clean format-check

# The C++ sources clang-format keeps; tables fenced with "// clang-format off"
# stay as they are laid out.
FORMAT_SOURCES = $(shell find src tests bench fuzz -name '*.cpp' -o -name '*.h') $(wildcard tools/*.cpp)

all: build

deps-run:
	@./tools/install-packages.sh $(RUN_PACKAGES)

deps-test:
	@./tools/install-packages.sh $(TEST_PACKAGES)

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAELOMAP_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

# The program, its window module and its print module, and nothing else.
build-program:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAELOMAP_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS) --target caelomap caelomap_window caelomap_print

build-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCAELOMAP_SANITIZE=ON \
	  -DCAELOMAP_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The same tree with clang (the fuzzer and the benchmarks are built by the
# gcc build already).
build-clang:
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCAELOMAP_WERROR=$(WERROR) -DCAELOMAP_FUZZ=OFF -DCAELOMAP_BENCHMARKS=OFF
	cmake --build $(CLANG_BUILD) -j $(JOBS)

run: deps-run build-program
	cd data && ../$(BUILD)/caelomap

test: deps-test test-plain test-clang test-asan

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-clang: build-clang
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Writes tests/golden/goldens.txt from the program as built; every change to
# it is explained in its commit message (tests/golden/README.md).
golden: build
	$(BUILD)/tests/caelomap_golden
	CAELOMAP_REGENERATE_CHART_PAGES=1 $(BUILD)/tests/caelomap_tests --gtest_filter='ChartPageGolden.*'

# Builds at -O2, -O3 and -O3 -march=native and runs the golden tests in each:
# the outputs are the same whatever the optimiser and the instruction set.
golden-builds: deps-test
	./tools/golden-builds.sh $(JOBS)

bench: deps-run build
	$(BUILD)/bench/caelomap_bench
	bench/startup.sh $(BUILD)

install: build
	cmake --install $(BUILD)

tidy: deps-test build
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet "$(CURDIR)/src/"

format-check: deps-test
	@clang-format --dry-run -Werror $(FORMAT_SOURCES)
	@echo "format-check: $(words $(FORMAT_SOURCES)) files as .clang-format lays them out"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD)
