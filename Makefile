# Thin wrapper around CMake: `make run` builds the program and starts it on the
# shipped example data in a scratch folder (without a terminal on standard
# input, it answers the questions from examples/session.txt and says so); `make test` builds and runs every
# test; `make bench` builds and runs the benchmarks; `make install` builds the
# programs and installs them in PREFIX/bin (/usr/local/bin). Each first
# installs the Debian packages it lacks (tools/packages/ensure; as root, or it
# names the apt-get command to run).
BUILD_DIR ?= build
RUN_DIR ?= run
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLES := PROPERTY FSTRS.DAT LAMINATE
ENSURE_PACKAGES := tools/packages/ensure

# Warnings are always reported; VELMORA_WERROR=ON (as .ci/run sets it) makes
# them errors. A user's build keeps going on a compiler's new warning.
VELMORA_WERROR ?= OFF
CMAKE_OPTIONS := -DVELMORA_WARNINGS_AS_ERRORS=$(VELMORA_WERROR)

.PHONY: configure build run test install clean

configure:
	$(ENSURE_PACKAGES) run
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTIONS)

# The programs alone: a compiler, CMake, CLI11 and nlohmann/json are all they need.
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmora velmora-plot

# The example data go into the run folder only where it lacks them, so what a
# user typed in an earlier run stays.
run: build
	mkdir -p $(RUN_DIR)
	for f in $(EXAMPLES); do [ -e $(RUN_DIR)/$$f ] || cp examples/$$f $(RUN_DIR)/; done
	@if [ -t 0 ]; then \
		cd $(RUN_DIR) && ../$(BUILD_DIR)/velmora; \
	else \
		echo "make run: standard input is not a terminal; answering the questions from examples/session.txt"; \
		cd $(RUN_DIR) && ../$(BUILD_DIR)/velmora < ../examples/session.txt; \
	fi

# The two programs, stripped, into PREFIX/bin (DESTDIR, when given, is put
# before PREFIX, as packagers stage an installation). Linked statically where
# the toolchain allows it, they need none of the build's libraries there.
PREFIX ?= /usr/local
DESTDIR ?=

install: build
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD_DIR) --prefix '$(PREFIX)' --strip

test:
	$(ENSURE_PACKAGES) test
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVELMORA_REQUIRE_TESTS=ON $(CMAKE_OPTIONS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(RUN_DIR) $(BENCH_DIR)

# --- Benchmarks ------------------------------------------------------------------
# `make bench` builds the benchmarks (Google Benchmark) with full optimisation in
# BENCH_DIR (Release: -O3, index checks off; the numeric flags are the same as in
# every build) and prints the median, mean and spread of BENCH_REPETITIONS runs of
# each. BENCH_ARGS passes more options, e.g. BENCH_ARGS=--benchmark_filter=envelope.
# The whole-program runs write their files under TMPDIR.
BENCH_DIR ?= build-bench
BENCH_REPETITIONS ?= 10
BENCH_ARGS ?=

.PHONY: bench

bench:
	$(ENSURE_PACKAGES) bench
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVELMORA_REQUIRE_BENCHMARK=ON $(CMAKE_OPTIONS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target velmora_bench
	$(BENCH_DIR)/velmora_bench --benchmark_repetitions=$(BENCH_REPETITIONS) \
	  --benchmark_report_aggregates_only=true $(BENCH_ARGS)
# --- end of benchmarks -----------------------------------------------------------

# --- Fuzzing -------------------------------------------------------------------
# `make fuzz` builds the libFuzzer fuzzers with clang (ASan and UBSan on) in
# FUZZ_DIR and runs each target for FUZZ_SECONDS, one after the other; name
# some of them in FUZZ_TARGETS to run only those. Corpora, saved failing
# inputs and logs stay in FUZZ_DIR (corpus/, artifacts/, logs/).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

.PHONY: fuzz

fuzz:
	$(ENSURE_PACKAGES) fuzz
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_OPTIONS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target velmora_fuzzers
	fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)
# --- end of fuzzing ------------------------------------------------------------
