# Builds the sanitizer build into build-sanitize/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, plus the fuzz targets) and sets the options its programs run with.
# Sourced from the repository's root.

scripts/setup
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFIVEGAME_SANITIZE=ON >/dev/null
cmake --build build-sanitize

# Any report ends the program with a failing status; leaks in system libraries that we cannot
# free are listed in the suppression file.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
