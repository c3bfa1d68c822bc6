#!/usr/bin/env bash
# Replace all and search again over a 100 MB C file in the editor, beside sed and grep
# on the same file, run in turns: median and spread (min..max) of RUNS rounds.
#   replace "int" by "INT", Yes to all at the first prompt   vs  sed 's/int/INT/g'
#   search again with no further match                        vs  grep -c
# Our figures are the command itself (the file is loaded first, untimed); sed and grep
# are whole processes reading the file from the page cache. Memory: our growth over
# the loaded editor, beside the file and the editor's own memory for the document.
# Usage: bench/search_vs_peers.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build=$(realpath "${1:-$here/../build}")
bench="$build/bench/search_bench"
[ -x "$bench" ] || { echo "build search_bench first: $bench" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo); "${sudo[@]}" apt-get install -y -qq time >/dev/null; }
file=$("$here/make_corpus.sh" 100)
export QT_QPA_PLATFORM=offscreen RUNS=${RUNS:-5}
python3 - "$bench" "$file" <<'PY'
import os, re, statistics, subprocess, sys
bench, path = sys.argv[1], sys.argv[2]
runs = int(os.environ["RUNS"])
size_mb = os.path.getsize(path) / 2**20

def timed(cmd):  # whole process: seconds, peak KB
    r = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    e, m = r.stderr.strip().splitlines()[-1].split()
    return float(e) * 1000, int(m)

def ours(mode, *flags):
    out = subprocess.run([bench, mode, path, *flags], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True).stdout
    return {k: float(v) for k, v in re.findall(r"(\w+)=([\d.]+)", out)}

rows = {k: [] for k in ["sed", "replace --case", "replace", "grep -c", "f3 --case", "f3"]}
mem = {k: [] for k in rows}
for _ in range(runs):
    t, m = timed(["sed", "s/int/INT/g", path]); rows["sed"].append(t); mem["sed"].append(m / 1024)
    t, m = timed(["grep", "-c", "zqxjv", path]); rows["grep -c"].append(t); mem["grep -c"].append(m / 1024)
    for key, args in [("replace --case", ["replace", "--case"]), ("replace", ["replace"]), ("f3 --case", ["f3", "--case"]), ("f3", ["f3"])]:
        v = ours(*args)
        rows[key].append(v["ms"])
        mem[key].append((v["peak_kb"] - v["rss_loaded_kb"]) / 1024)
        own = (v["rss_loaded_kb"] - v["rss_empty_kb"]) / 1024

def line(name, peer=None):
    t = rows[name]
    med = statistics.median(t)
    ratio = f"  {med / statistics.median(rows[peer]):.2f}x {peer}" if peer else ""
    return f"{name:16s} median {med:7.0f} ms  spread {min(t):6.0f}..{max(t):6.0f} ms  memory {statistics.median(mem[name]):6.0f} MB{ratio}"

print(f"file {path}: {size_mb:.0f} MB, editor's own memory for it {own:.0f} MB, {runs} rounds")
print("memory: sed and grep peak RSS; ours: growth over the loaded editor during the command")
for name, peer in [("sed", None), ("replace --case", "sed"), ("replace", "sed"), ("grep -c", None), ("f3 --case", "grep -c"), ("f3", "grep -c")]:
    print(line(name, peer))
PY
