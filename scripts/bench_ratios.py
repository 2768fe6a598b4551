"""Pairs '<case>/ours' with '<case>/ref' in Google Benchmark JSON files and prints ours/ref.

Each case states the number of threads its timed work runs on in the counter
"work_threads"; the last column says whether both sides of a pair ran on the
same number of threads.
"""
import json
import re
import sys

THREADS = "work_threads"
# Parts Google Benchmark appends to a name for the run settings, not the case.
SETTINGS = re.compile(r"^(iterations|repeats|min_time|min_warmup_time|threads):|^(manual_time|real_time)$")


def threads_text(ours, ref):
    if ours is None or ref is None:
        return "not stated"
    ours, ref = int(round(ours)), int(round(ref))
    if ours == ref:
        return "same (%d)" % ours
    return "differ (%d/%d)" % (ours, ref)


def main(paths):
    rows = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if not text.strip():
            continue  # a program whose cases a --benchmark_filter left out writes nothing
        data = json.loads(text)
        times = {}
        threads = {}
        # A repeated case is represented by its median, which one disturbed
        # repetition does not move; it comes after the repetitions.
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b["name"]
            if b.get("run_type") == "aggregate":
                name = name.rsplit("_median", 1)[0]
            times[name] = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
            threads[name] = b.get(THREADS)
        # Pair by the case's own name: the two sides may differ in their run
        # settings (".../ours/iterations:5" against ".../ref/iterations:5/manual_time").
        sides = {}
        for name, t in times.items():
            parts = name.split("/")
            side = "ours" if "ours" in parts else "ref" if "ref" in parts else None
            if side is None:
                continue
            i = parts.index(side)
            case = "/".join(p for p in parts[:i] + parts[i + 1:] if not SETTINGS.match(p))
            sides.setdefault(case, {})[side] = (t, threads[name])
        for case, pair in sides.items():
            if "ours" in pair and "ref" in pair:
                (t, thr_ours), (t_ref, thr_ref) = pair["ours"], pair["ref"]
                rows.append((path.rsplit("/", 1)[-1][:-5], case, t, t_ref,
                             threads_text(thr_ours, thr_ref)))
    if not rows:
        print("no ours/ref pairs found")
        return 0
    w = max(len(r[0]) + len(r[1]) + 2 for r in rows)
    print("\n%-*s %12s %12s %8s  %s" % (w, "benchmark", "ours (ms)", "ref (ms)", "ratio",
                                        "threads ours/ref"))
    for exe, case, ours, ref, thr in rows:
        print("%-*s %12.3f %12.3f %8.2f  %s" % (w, exe + ": " + case, ours * 1e3, ref * 1e3,
                                               ours / ref, thr))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
