#!/usr/bin/env bash
# Builds the reader's libFuzzer target with clang and runs it for a bounded
# time (seconds, default 120). Crashes, leaks and time-outs are copied to
# xls/tests/data/fuzz/, where the regression test loads every file.
set -euo pipefail
seconds="${1:-120}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${XLS_FUZZ_BUILD_DIR:-$root/build-fuzz}"
"$root/scripts/install-deps"   # clang among them (xls/deps.txt)
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSUITE_FUZZ=ON -DSUITE_TESTS=OFF -DSUITE_BENCH=OFF >/dev/null
cmake --build "$build" --target xls_reader_fuzzer

corpus="$build/xls-corpus"
artifacts="$build/xls-artifacts"
mkdir -p "$corpus" "$artifacts"
fixtures="$root/xls/tests/data/fixtures"
cp -n "$fixtures"/*.xls "$fixtures"/*.ole "$corpus"/ 2>/dev/null || true
# Earlier findings (each mended) stay in the corpus, so their neighbourhood is searched again.
cp -n "$root/xls/tests/data/fuzz"/* "$corpus"/ 2>/dev/null || true
# Bare Workbook streams too, so the record parser is reached directly.
for f in "$fixtures"/xlwt_mixed.xls "$fixtures"/gnumeric_list.xls "$fixtures"/writeexcel_sst.xls; do
  gsf cat "$f" Workbook > "$corpus/$(basename "$f" .xls).stream" 2>/dev/null || true
done

"$build/bin/xls_reader_fuzzer" "$corpus" -max_total_time="$seconds" -max_len=131072 -rss_limit_mb=2048 \
  -timeout=10 -artifact_prefix="$artifacts/" -print_final_stats=1 || true

found=0
mkdir -p "$root/xls/tests/data/fuzz"
for a in "$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-*; do
  [ -f "$a" ] || continue
  cp "$a" "$root/xls/tests/data/fuzz/"
  found=$((found + 1))
done
echo "run-fuzz: $found finding(s) copied to xls/tests/data/fuzz/"
