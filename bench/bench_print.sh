#!/usr/bin/env bash
# Prints N labels to PDF with Sigilora's starter design and with the gLabels baseline in the
# same run, and compares them.
# usage: bench/bench_print.sh [N...]      (default: 1000 10000)
#   SIGILORA_BUILD_DIR  build folder with bench/bench_print (default build)
#   RUNS                Sigilora runs per size (default 3); GLABELS_RUNS (default 3 below
#                       10,000 labels, 1 from there on: one run takes minutes)
#   SIGILORA_PEERS      the gLabels baseline folder (default ../shared/peers/glabels beside the checkout)
#   BENCH_OUT           work folder (default $TMPDIR/sigilora-bench)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/${SIGILORA_BUILD_DIR:-build}"
peers=${SIGILORA_PEERS:-"$(cd "$here/.." && pwd)/shared/peers/glabels"}
[ -d "$peers" ] || { echo "gLabels baseline not found at $peers: set SIGILORA_PEERS" >&2; exit 2; }
runs=${RUNS:-3}
out=${BENCH_OUT:-${TMPDIR:-/tmp}/sigilora-bench}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000)
export QT_QPA_PLATFORM=offscreen
mkdir -p "$out"
summary="$out/summary.txt"
: > "$summary"

for n in "${sizes[@]}"; do
  dir="$out/sigilora-n$n"
  rm -rf "$dir"
  "$build/bench/bench_print" generate "$n" "$dir" 2>/dev/null
  for i in $(seq 1 "$runs"); do
    rm -f "$dir/out.pdf"
    "$build/bench/bench_print" print "$dir" "$here/dist/pre2print.lrf" "$dir/out.pdf" 2>/dev/null | tee "$dir/run-$i.txt"
  done
  verify=$(python3 "$peers/verify.py" "$dir" "$dir/out.pdf" "$n" 2>/dev/null | tail -1)
  echo "sigilora $n: $verify"

  glabels_runs=${GLABELS_RUNS:-$([ "$n" -ge 10000 ] && echo 1 || echo 3)}
  OUT="$out/glabels" bash "$peers/run.sh" "$n" "$glabels_runs" > "$out/glabels-n$n.txt" 2>&1 || true
  cat "$out/glabels-n$n.txt"

  python3 - "$dir" "$runs" "$out/glabels-n$n.txt" "$n" "$verify" >> "$summary" <<'PY'
import re, statistics as st, sys
d, runs, gl, n, verify = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5]
vals = [dict(kv.split('=') for kv in open(f'{d}/run-{i}.txt').read().split()) for i in range(1, runs + 1)]
ours = st.median(float(v['total']) for v in vals)
rss = max(int(v['peak_rss_kib']) for v in vals) / 1024
text = open(gl).read()
m = re.search(r'wall xvfb-run\+glabels-3-batch \[s\]: median ([0-9.]+)', text)
g = float(m.group(1)) if m else float('nan')
mr = re.search(r'peak RSS whole tree.*max ([0-9.]+)', text)
grss = float(mr.group(1)) if mr else float('nan')
gv = 'PASS' if 'VERIFY PASS' in text else 'FAIL'
print(f'{n:>6} labels: sigilora {ours:7.2f} s (median of {runs}, peak {rss:.0f} MiB, {verify}) | '
      f'glabels {g:7.2f} s (peak {grss:.0f} MiB, VERIFY {gv}) | sigilora/glabels = {ours / g:.4f} ({g / ours:.0f}x faster)')
PY
done
echo
cat "$summary"
