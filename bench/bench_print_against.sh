#!/usr/bin/env bash
# This build's labels-to-PDF against another build of the program (for example the one before a
# change), on the same label database, in alternating runs: time and peak memory of each, and
# the pairwise ratios this / other.
# usage: bench/bench_print_against.sh OTHER_BUILD_DIR DATABASE [PAIRS]   (default 7)
#   SIGILORA_BUILD_DIR  this build folder (default build)
#   BENCH_OUT           work folder (default $TMPDIR/sigilora-against); each build gets its own
#                       copy of the database, since a print job may write into it
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
this="$here/${SIGILORA_BUILD_DIR:-build}/bench/bench_print"
other="$1/bench/bench_print"
database=$2
pairs=${3:-7}
out=${BENCH_OUT:-${TMPDIR:-/tmp}/sigilora-against}
export QT_QPA_PLATFORM=offscreen
mkdir -p "$out/this" "$out/other"
cp "$database" "$out/this/tagsdb.sdb"
cp "$database" "$out/other/tagsdb.sdb"
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
python_stats='
import sys, statistics
rows = [list(map(float, l.split())) for l in sys.stdin if l.strip()]
def show(name, values, unit):
    print("%-30s median %10.3f %s (range %.3f .. %.3f)" % (name, statistics.median(values), unit, min(values), max(values)))
show("this: time", [r[0] for r in rows], "s")
show("other: time", [r[2] for r in rows], "s")
show("time this / other (pairwise)", [r[0] / r[2] for r in rows], "x")
show("this: peak memory", [r[1] / 1024 for r in rows], "MiB")
show("other: peak memory", [r[3] / 1024 for r in rows], "MiB")
show("memory this / other (pairwise)", [r[1] / r[3] for r in rows], "x")
'
for ((pair = 0; pair < pairs; pair++)); do
  a=$("$this" print "$out/this" "$here/dist/pre2print.lrf" "$out/this/out.pdf" 2>/dev/null)
  b=$("$other" print "$out/other" "$here/dist/pre2print.lrf" "$out/other/out.pdf" 2>/dev/null)
  echo "pair $((pair + 1)): this $a" >&2
  echo "pair $((pair + 1)): other $b" >&2
  echo "$(echo "$a" | field total) $(echo "$a" | field peak_rss_kib) $(echo "$b" | field total) $(echo "$b" | field peak_rss_kib)"
done | python3 -c "$python_stats"
