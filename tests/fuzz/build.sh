#!/bin/sh
# Builds the CSV reader fuzzer with clang into build/fuzz/ of the worktree.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build/fuzz"
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -fPIC \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  $(pkg-config --cflags Qt6Core) -I"$root" \
  "$root/tests/fuzz/fuzz_csvreader.cpp" \
  "$root/store/CsvReader.cpp" "$root/store/CsvWriter.cpp" "$root/store/LabelRecord.cpp" \
  $(pkg-config --libs Qt6Core) -o "$out/fuzz_csvreader"
echo "$out/fuzz_csvreader"
