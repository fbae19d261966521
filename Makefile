# SPDX-License-Identifier: MIT
# Zestory: the two everyday commands are `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
CTEST_FLAGS ?= --output-on-failure --timeout 600 -j $(JOBS)

.PHONY: deps build test test-sanitize run clean bench bench-outside fuzz

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZESTORY_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest $(CTEST_FLAGS)

test-sanitize: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DZESTORY_SANITIZE=ON -DZESTORY_TESTS=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest $(CTEST_FLAGS)

# The first start puts the sample collection into demo/recipes; later starts find the store as it was left.
# Only the program is built, with only what it needs installed; the display is checked first, so that
# nothing is installed or built for a start that cannot happen.
run:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: run it on a desktop, or under a virtual one with: xvfb-run -a make run"; exit 1; fi
	@scripts/install-deps.sh --run-only
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZESTORY_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zestory zestory_sample
	@$(abspath $(BUILD_DIR))/tools/zestory_sample demo/recipes
	cd demo && $(abspath $(BUILD_DIR))/app/zestory

# Prints the table of performance ratios (bench/README.md). The large store and its SQLite copy are
# made once into $(BENCH_DIR) and reused; BENCH_FLAGS passes options such as --runs 11 or --only 2,3.
BENCH_DIR ?= build-bench
BENCH_FLAGS ?=
BENCH_OUTSIDE_FLAGS ?=
bench:
	@scripts/install-deps.sh --bench
	cmake -S . -B $(BENCH_DIR) -DZESTORY_BENCH=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR) -j $(JOBS) --target zestory_bench
	$(BENCH_DIR)/bench/zestory_bench --cache $(BENCH_DIR) $(BENCH_FLAGS)

# The same program measured from outside, on an X server of its own, driven by X input.
bench-outside:
	@scripts/install-deps.sh --bench
	cmake -S . -B $(BENCH_DIR) -DZESTORY_BENCH=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR) -j $(JOBS) --target zestory_bench_outside
	$(BENCH_DIR)/bench/zestory_bench_outside --cache $(BENCH_DIR) $(BENCH_OUTSIDE_FLAGS)

# Fuzzes every reader of outside input with libFuzzer under ASan and UBSan (fuzz/README.md): builds the
# targets with clang in $(FUZZ_DIR), runs them side by side for FUZZ_SECONDS each and merges the inputs
# that reach new code into fuzz/corpus/<target>. Fails on a finding (kept in $(FUZZ_DIR)/findings).
# `make test` replays the committed corpora without clang.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz:
	@scripts/install-deps.sh --fuzz
	cmake -S . -B $(FUZZ_DIR) -DZESTORY_FUZZ=ON -DZESTORY_GUI=OFF -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	fuzz/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
