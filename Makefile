# Thin wrapper over CMake + Ninja. `make run` and `make test` install what is
# missing, configure, build and then start Tomekeep or run every test.
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
JOBS ?= $(shell nproc)

# `make sanitize`: the tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of their own; the first finding
# fails its test.
SANITIZE_BUILD ?= build-asan
SANITIZE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" \
	-DTOMEKEEP_SANITIZE=ON -DTOMEKEEP_BUILD_BENCH=OFF
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:fast_unwind_on_malloc=0:malloc_context_size=12 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-qt.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# `make fuzz`: every fuzz target of fuzz/, built by clang with libFuzzer,
# run for FUZZ_SECONDS each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	-DTOMEKEEP_BUILD_FUZZ=ON -DTOMEKEEP_BUILD_TESTS=OFF -DTOMEKEEP_BUILD_BENCH=OFF

.PHONY: deps configure build run test bench package sanitize fuzz format format-check clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/Tomekeep

# `make test`: every test, those of the database contract against SQLite and
# against a throwaway PostgreSQL cluster (scripts/pg-cluster.sh), which is
# stopped and removed whatever happens.
PG_ENV = $(abspath $(BUILD))/pg-cluster.env
test: build
	bash scripts/pg-cluster.sh stop $(PG_ENV); \
	trap 'bash $(CURDIR)/scripts/pg-cluster.sh stop $(PG_ENV)' EXIT; \
	bash scripts/pg-cluster.sh start $(PG_ENV) && set -a && . $(PG_ENV) && set +a && \
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(BUILD) --target bench_all

# `make package`: the Debian package tomekeep_<version>_<arch>.deb in
# $(BUILD), through CPack; scripts/check-package.sh checks it.
package: build
	bash scripts/install-deps.sh package
	cd $(BUILD) && cpack

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja $(SANITIZE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

fuzz:
	bash scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja $(FUZZ_FLAGS)
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)
	bash scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# `make format` formats every C++ file by the tree's .clang-format;
# `make format-check` fails, naming the files, where one is not formatted.
format:
	bash scripts/install-deps.sh format
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	bash scripts/install-deps.sh format
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
