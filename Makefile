# The two commands of the README: `make demo` and `make test`. The first tree is the Release build that
# users build (-O3), so that its warnings and its behaviour are tested too.
JOBS ?= $(shell nproc)
RELEASE := build/release
SANITIZE := build/sanitize
FUZZ := build/fuzz
WINDOWS := build/windows
WINDOWS_DEPS := build/windows-deps

.PHONY: all deps build test test-release test-sanitize test-fuzz test-kill fuzz fuzz-build bench demo windows test-windows windows-deps clean

all: build

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

test: test-release test-sanitize test-fuzz test-windows

test-release: build
	ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure

test-sanitize: deps
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DINSTALLER_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(SANITIZE) -j $(JOBS) --output-on-failure

# The kill suite's long form: every change of an installation and of its uninstallation is the point of
# one kill -9, after which the next run must leave the machine as it was (make test runs about thirty).
test-kill: build
	$(RELEASE)/e2e_tests --gtest_also_run_disabled_tests --gtest_filter='InterruptedRuns.*'

# The fuzzers run for a short, bounded time over their seed corpora (TEST_FUZZ_SECONDS each, so that a
# whole `make test` stays well under twenty minutes); `make fuzz` runs each for FUZZ_SECONDS instead.
TEST_FUZZ_SECONDS ?= 10
FUZZ_SECONDS ?= 600

fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINSTALLER_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS)

test-fuzz: fuzz-build
	scripts/run-fuzzers $(FUZZ) $(TEST_FUZZ_SECONDS)

fuzz: fuzz-build
	scripts/run-fuzzers $(FUZZ) $(FUZZ_SECONDS)

# The Windows build: installer.exe, installer-pack.exe and the test programs, cross-built with mingw-w64
# against dependencies built from Debian's sources (once, into build/windows-deps); the tests run under Wine.
windows-deps:
	scripts/install-deps windows
	JOBS=$(JOBS) scripts/build-windows-deps $(WINDOWS_DEPS)

windows: windows-deps
	INSTALLER_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_DEPS) cmake -S . -B $(WINDOWS) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=scripts/windows-toolchain.cmake
	INSTALLER_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_DEPS) cmake --build $(WINDOWS) -j $(JOBS)

test-windows: windows
	ctest --test-dir $(WINDOWS) -j $(JOBS) --output-on-failure

# Benchmarks are not tests: they run on request only. The Windows rows (bench/wine-bench: installer.exe
# under Wine beside an nsis installer of the same tree and beside tar on Linux) run when the Windows build
# is there (make windows).
bench: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) --target extraction-fixture installer installer-pack install_bench description_bench -j $(JOBS)
	bench/extraction-bench $(RELEASE)
	$(RELEASE)/bench/install_bench
	$(RELEASE)/bench/description_bench
	bench/package-bench $(RELEASE)
	@if [ -x $(WINDOWS)/installer.exe ]; then scripts/install-deps bench && bench/wine-bench $(RELEASE) $(WINDOWS); \
	else echo "bench: the Windows rows need the Windows build (make windows)"; fi

# Packs examples/sample, installs it unattended into a fresh machine under build/demo, shows what it
# installed and uninstalls it through its registered command (scripts/demo).
demo: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) --target installer installer-pack machine-report tarvo_mtllib_downloader -j $(JOBS)
	scripts/demo $(RELEASE)

clean:
	rm -rf build
