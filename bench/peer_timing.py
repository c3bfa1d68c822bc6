#!/usr/bin/env python3
# Times whole processes beside their peers in alternating rounds: median, spread, CPU, peak memory, ratios.
"""Usage: peer_timing.py --input FILE [--rounds N] [--ratio OURS:PEER ...]
                        --tool NAME[:RUNS]=COMMAND ...

Every round runs each tool once (a tool with fewer RUNS sits out the later
rounds), in the order given, with standard output going to a file that is
removed before each run. A run is timed from spawning the tool to its exit,
so no helper process counts; CPU time and peak memory come from the kernel's
accounting of that one process. Prints per tool the median wall time with
its spread (min-max over the runs), MB/s, median CPU time and peak memory;
per --ratio the ratio of the medians and the spread of the ratios of the
rounds where both ran (how many times the throughput of PEER OURS had)."""

import argparse
import os
import shlex
import statistics
import sys
import time


def run_once(cmd, out):
    if os.path.exists(out):
        os.unlink(out)
    fo = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    fe = os.open(out + ".err", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    actions = [(os.POSIX_SPAWN_DUP2, fo, 1), (os.POSIX_SPAWN_DUP2, fe, 2)]
    t0 = time.perf_counter()
    pid = os.posix_spawnp(cmd[0], cmd, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    t1 = time.perf_counter()
    os.close(fo)
    os.close(fe)
    if os.waitstatus_to_exitcode(status) != 0:
        with open(out + ".err", errors="replace") as f:
            sys.exit(f"{cmd[0]} failed: {f.read(300)}")
    return {"wall": t1 - t0, "cpu": usage.ru_utime + usage.ru_stime, "peak": usage.ru_maxrss * 1024,
            "output": os.path.getsize(out)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--input", required=True)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--ratio", action="append", default=[])
    ap.add_argument("--tool", action="append", required=True)
    ap.add_argument("--out", default="/tmp/peer_timing.out")
    a = ap.parse_args()
    tools = []
    for entry in a.tool:
        name, cmd = entry.split("=", 1)
        name, _, runs = name.partition(":")
        tools.append((name, int(runs) if runs else a.rounds, shlex.split(cmd)))
    results = {name: [None] * a.rounds for name, _, _ in tools}
    for r in range(a.rounds):
        for name, runs, cmd in tools:
            if r < runs:
                results[name][r] = run_once(cmd, a.out)
    mb = os.path.getsize(a.input) / 1048576
    medians = {}
    for name, _, _ in tools:
        runs = [x for x in results[name] if x]
        wall = sorted(x["wall"] for x in runs)
        med = statistics.median(wall)
        medians[name] = med
        print(f"  {name:18s} {med:8.3f} s  [{wall[0]:.3f}-{wall[-1]:.3f}, {len(runs)} runs]  {mb / med:7.1f} MB/s"
              f"  cpu {statistics.median(x['cpu'] for x in runs):7.3f} s"
              f"  peak {max(x['peak'] for x in runs) / 1048576:5.0f} MB  output {runs[0]['output'] / 1048576:5.1f} MB")
    for ratio in a.ratio:
        ours, peer = ratio.split(":")
        pairs = sorted(p["wall"] / o["wall"] for o, p in zip(results[ours], results[peer]) if o and p)
        print(f"  {ours} / {peer}: {medians[peer] / medians[ours]:.1f}x the throughput"
              f" (median of each; rounds {pairs[0]:.1f}x-{pairs[-1]:.1f}x)")


if __name__ == "__main__":
    main()
