#!/usr/bin/env bash
# Runs one fuzz target for a few seconds on a fresh corpus seeded by our own writers.
set -eu
target=$1 seeds=$2 name=$3 root=$4 seconds=$5
corpus=$root/$name
rm -rf "$corpus"
mkdir -p "$corpus"
"$seeds" "$name" "$corpus"
exec "$target" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=20 -print_final_stats=1 "$corpus"
