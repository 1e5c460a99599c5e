#!/usr/bin/env bash
# A whole 24-point measurement through olva-cli against the simulated instrument answering
# after 1 ms, with the user-defined programme LDS 500 ms + DSS 100 ms: the time it takes
# (target: at most 25 s) and how far the values are from the virtual subject's (target:
# within 1 %). Then the preset programme: readings averaged per point (target: 450 or more).
#
#   bench/measuring/measure_timing.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cli=$build/src/app/cli/olva-cli
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# The default virtual subject of olva-cli (the plausible profile).
profile="52.0,48.5,45.0,61.0,57.5,66.0,50.5,47.0,44.5,63.0,55.0,68.0,38.0,35.5,29.0,42.0,40.5,33.0,36.5,37.0,27.5,44.0,39.0,31.5"

start=$(date +%s.%N)
"$cli" measure --simulate --lds 500 --dss 100 --sim-latency-ms 1 --sim-values "$profile" > "$out"
end=$(date +%s.%N)
python3 - "$out" "$profile" "$start" "$end" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
truth = [float(v) for v in sys.argv[2].split(",")]
worst = max(abs(v - t) / t for v, t in zip(d["values"], truth))
secs = float(sys.argv[4]) - float(sys.argv[3])
print(f"whole run, LDS 500 + DSS 100, 1 ms simulator: {secs:.1f} s (target <= 25 s), "
      f"largest deviation {worst * 100:.2f} % (target <= 1 %), "
      f"readings per point {min(d['samples'])} ... {max(d['samples'])}")
PY

"$cli" measure --simulate --sim-latency-ms 1 > "$out"
python3 - "$out" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
s = d["samples"]
print(f"preset programme, 1 ms simulator: {sum(s) / len(s):.0f} readings per point on average "
      f"(target >= 450), lowest {min(s)}, highest {max(s)}")
PY
