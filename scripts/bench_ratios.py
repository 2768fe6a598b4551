"""Pairs '<case>/ours' with '<case>/ref' in Google Benchmark JSON files and prints ours/ref."""
import json
import sys


def main(paths):
    rows = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        times = {}
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "mean":
                continue
            name = b["name"]
            if b.get("run_type") == "aggregate":
                name = name.rsplit("_mean", 1)[0]
            times[name] = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        for name, t in times.items():
            parts = name.split("/")
            if "ours" not in parts:
                continue
            i = parts.index("ours")
            ref = "/".join(parts[:i] + ["ref"] + parts[i + 1:])
            if ref in times:
                case = "/".join(parts[:i] + parts[i + 1:])
                rows.append((path.rsplit("/", 1)[-1][:-5], case, t, times[ref]))
    if not rows:
        print("no ours/ref pairs found")
        return 0
    w = max(len(r[0]) + len(r[1]) + 2 for r in rows)
    print("\n%-*s %12s %12s %8s" % (w, "benchmark", "ours (ms)", "ref (ms)", "ratio"))
    for exe, case, ours, ref in rows:
        print("%-*s %12.3f %12.3f %8.2f" % (w, exe + ": " + case, ours * 1e3, ref * 1e3, ours / ref))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
