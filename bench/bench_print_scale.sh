#!/usr/bin/env bash
# 10,000 against 100,000 labels to PDF in the same run: time, peak memory and PDF bytes per label
# of each (alternated, medians with ranges), then the 100,000-label PDF read back by the gLabels
# baseline's checker at 200 and at 300 dpi.
# usage: bench/bench_print_scale.sh [PAIRS]    (default 7)
#   SIGILORA_BUILD_DIR  build folder with bench/bench_print (default build)
#   SIGILORA_PEERS      the gLabels baseline folder (default ../shared/peers/glabels beside the checkout)
#   BENCH_OUT           work folder (default $TMPDIR/sigilora-bench); the databases are kept there
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/${SIGILORA_BUILD_DIR:-build}"
peers=${SIGILORA_PEERS:-"$(cd "$here/.." && pwd)/shared/peers/glabels"}
[ -d "$peers" ] || { echo "gLabels baseline not found at $peers: set SIGILORA_PEERS" >&2; exit 2; }
out=${BENCH_OUT:-${TMPDIR:-/tmp}/sigilora-bench}
export QT_QPA_PLATFORM=offscreen
for n in 10000 100000; do
  [ -f "$out/scale-n$n/tagsdb.sdb" ] || "$build/bench/bench_print" generate "$n" "$out/scale-n$n" 2>/dev/null
done
"$build/bench/bench_print" scale "$out/scale-n10000" "$out/scale-n100000" "$here/dist/pre2print.lrf" "${1:-7}" 2>/dev/null
for dpi in 200 300; do
  result=$(python3 - "$peers" "$out/scale-n100000" "$dpi" <<'PY' | tail -1
import sys
sys.path.insert(0, sys.argv[1])
import verify
verify.DPI = int(sys.argv[3])
sys.argv = ['verify.py', sys.argv[2], sys.argv[2] + '/out.pdf', '100000']
verify.main()
PY
  ) || true
  echo "100,000-label PDF read back at $dpi dpi: $result"
done
