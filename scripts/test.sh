#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every
# test headless, the fuzz targets a few seconds each among them.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
twk_install_deps

build=${TWK_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTWK_SANITIZE=ON -DTWK_FUZZ=ON -DTWK_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TWK_HEADLESS=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The threads of the input ring once more, under ThreadSanitizer: a small build of just that test.
tsan=${TWK_TSAN_BUILD:-build-tsan}
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTWK_TSAN=ON -DTWK_TESTS=ON -DTWK_BENCH=OFF -DTWK_WERROR=ON >/dev/null
cmake --build "$tsan" -j "$(nproc)" --target test_menu
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$tsan/tests/test_menu" --gtest_filter='MenuInputStress.*'

# Last, so that the test runner's summary closes the output.
set +e
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" 2>&1 | tee "$build/ctest.log"
status=${PIPESTATUS[0]}
set -e
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$build/ctest.log" | tail -n 1)
failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of.*/\1/p' "$build/ctest.log" | tail -n 1)
skipped=$(grep -c '(Skipped)' "$build/ctest.log" || true)
if [ -n "$total" ] && [ -n "$failed" ]; then
    echo "ctest: $((total - failed - skipped)) passed, $failed failed, $skipped skipped"
fi
exit "$status"
