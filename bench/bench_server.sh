#!/usr/bin/env bash
# Runs the server benchmarks against a throwaway PostgreSQL cluster (Debian's pg_virtualenv):
# bench_server (reopen, saved record), "Cetak Semua" until the preview shows (bench_stalls
# --print-pairs) and bench_import with its import to the server.
# usage: bench/bench_server.sh BUILD_DIR [records] [import rows]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
records=${2:-100000}
exec pg_virtualenv -t bash -c "
  createdb -E UTF8 -T template0 --locale=C sigilora_bench
  export SIGILORA_BENCH_SERVER='dbname=sigilora_bench'
  '$build/bench/bench_server' $records
  '$build/bench/bench_stalls' --print-pairs $records
  '$build/bench/bench_import' ${3:-10000}
"
