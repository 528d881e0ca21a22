# Two commands set everything up on a fresh Debian machine: `make run` and `make test`.
JOBS    := $(shell nproc)
BUILD   := build
SANBUILD := build-sanitize
FUZZBUILD := build-fuzz
FUZZ_SECONDS ?= 600

.PHONY: deps configure build run test test-sanitize fuzz bench bench-all screens format format-check clean

deps:
	@sh scripts/install-deps

# Configuring every time is cheap and picks up folders added since the last build.
configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

# Everything: the program, the tools, every test and benchmark.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone: no test or benchmark is built before it starts.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target tovik
	mkdir -p data
	cd data && ../$(BUILD)/tovik

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVIK_SANITIZE=ON -DTOVIK_BENCH=OFF > /dev/null
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The fuzz targets of tests/fuzz, FUZZ_SECONDS each (600 unless set), under libFuzzer with the
# address and undefined-behaviour sanitizers (built with clang); the inputs they find are kept
# in $(FUZZBUILD)/tests/fuzz/corpus for the next run, and a finding stops the run (crash-*).
fuzz: deps
	cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DTOVIK_LIBFUZZER=ON -DTOVIK_SANITIZE=ON -DTOVIK_BENCH=OFF > /dev/null
	cmake --build $(FUZZBUILD) -j $(JOBS) --target fuzz_targets
	cd $(FUZZBUILD)/tests/fuzz && while IFS='|' read -r name len makes seeds; do \
	  [ -n "$$name" ] || continue; \
	  if [ "$$makes" = 1 ]; then ./fuzz_$$name --make-seeds $$PWD/made_seeds/$$name || exit 1; fi; \
	  mkdir -p corpus/$$name; \
	  QT_QPA_PLATFORM=offscreen CUPS_SERVER=/dev/null/no-print-service \
	    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	    ./fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -max_len=$$len $$PWD/corpus/$$name $$seeds || exit 1; \
	done < fuzz_targets.txt

# A picture of every window, filled from a small sample data set, in build/screens.
screens: build
	QT_QPA_PLATFORM=offscreen CUPS_SERVER=/dev/null/no-print-service $(BUILD)/tovik-screens $(BUILD)/screens

# Quick: files of 10,000 records. bench-all: 10,000, 100,000 and 1,000,000 (the files are
# made once in the temporary folder and kept for later runs; the largest take some minutes).
bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

bench-all: build
	@for b in $(BUILD)/bench/bench_*; do \
	  [ -x "$$b" ] && TOVIK_BENCH_SIZES=10000,100000,1000000 "$$b" || exit 1; done

format:
	git ls-files '*.cpp' '*.h' | xargs -r clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD)
