#!/usr/bin/env python3
"""Grows a fuzz target's committed seeds from what a longer run found.

After `scripts/fuzz -t 600 <name>` (no fixed seed), build/fuzz/corpus/<name>/ holds every input
that reached something new, often hundreds. This keeps a handful: the corpus is minimised
(libFuzzer's -merge=1) and then, round by round, the input that adds the most coverage to
fuzz/seeds/<name>/ and the inputs already picked is chosen, until -n are chosen or none adds
anything. They are written as fuzz/seeds/<name>/found_<digest> (the digest of the bytes, so a
pick made twice is one file). CI's short run with a fixed seed starts from these seeds.

  scripts/fuzz_seeds.py net_snapshot net_track      five new seeds each at most
  scripts/fuzz_seeds.py -n 3 --dry-run net_control  say what would be picked
"""
import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BUILD = os.path.join(ROOT, "build", "fuzz")
FEATURES = re.compile(r"INITED cov: (\d+) ft: (\d+)")
# Inputs larger than this are left out of the seeds: a seed is for a reader to look at too.
MAX_SEED_BYTES = 4096


def program(name):
    path = os.path.join(BUILD, "fuzz", "fuzz_" + name)
    if not os.access(path, os.X_OK):
        sys.exit(f"fuzz_seeds: no target '{name}' (build it with: cmake --build --preset fuzz)")
    return path


def features(fuzzer, files):
    """The coverage features that running `files` once reaches."""
    with tempfile.TemporaryDirectory() as folder:
        for i, path in enumerate(files):
            os.symlink(path, os.path.join(folder, f"{i:05d}"))
        out = subprocess.run([fuzzer, "-runs=0", "-rss_limit_mb=2048", folder],
                             capture_output=True, text=True, check=False)
    found = FEATURES.findall(out.stderr)
    if not found:
        sys.exit(f"fuzz_seeds: {os.path.basename(fuzzer)} gave no coverage line:\n{out.stderr}")
    return int(found[-1][1])


def minimised(fuzzer, seeds, corpus, into):
    """The corpus inputs that add coverage to the seeds, as -merge=1 picks them."""
    os.makedirs(into)
    for path in seeds:
        shutil.copy(path, into)
    before = set(os.listdir(into))
    subprocess.run([fuzzer, "-merge=1", "-rss_limit_mb=2048", into, corpus],
                   capture_output=True, text=True, check=True)
    return [os.path.join(into, f) for f in sorted(os.listdir(into)) if f not in before]


def pick(name, count, jobs, dry_run):
    fuzzer = program(name)
    seed_dir = os.path.join(ROOT, "fuzz", "seeds", name)
    corpus = os.path.join(BUILD, "corpus", name)
    if not os.path.isdir(corpus) or not os.listdir(corpus):
        print(f"{name}: no corpus in {corpus}; run scripts/fuzz -t 600 {name} first")
        return
    os.makedirs(seed_dir, exist_ok=True)
    seeds = [os.path.join(seed_dir, f) for f in sorted(os.listdir(seed_dir))]
    with tempfile.TemporaryDirectory() as work:
        candidates = [c for c in minimised(fuzzer, seeds, corpus, os.path.join(work, "merged"))
                      if os.path.getsize(c) <= MAX_SEED_BYTES]
        base = list(seeds)
        start = features(fuzzer, base) if base else 0
        have = start
        chosen = []
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            while candidates and len(chosen) < count:
                gains = list(pool.map(lambda c: features(fuzzer, base + [c]) - have, candidates))
                best = max(range(len(candidates)), key=lambda i: (gains[i], -os.path.getsize(
                    candidates[i])))
                if gains[best] <= 0:
                    break
                chosen.append((candidates[best], gains[best]))
                base.append(candidates[best])
                have += gains[best]
                # What adds nothing now adds nothing later either.
                candidates = [c for i, c in enumerate(candidates) if i != best and gains[i] > 0]
        for path, gain in chosen:
            with open(path, "rb") as f:
                data = f.read()
            target = os.path.join(seed_dir, "found_" + hashlib.sha1(data).hexdigest()[:12])
            print(f"{name}: {os.path.relpath(target, ROOT)} ({len(data)} bytes, +{gain} features)")
            if not dry_run:
                with open(target, "wb") as f:
                    f.write(data)
        print(f"{name}: features {start} -> {have} with {len(chosen)} new seed(s)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-n", type=int, default=5, help="most seeds to add per target")
    parser.add_argument("-j", type=int, default=3, help="measurements run at once")
    parser.add_argument("--dry-run", action="store_true", help="pick, but write nothing")
    parser.add_argument("targets", nargs="+")
    args = parser.parse_args()
    for name in args.targets:
        pick(name, args.n, args.j, args.dry_run)


if __name__ == "__main__":
    main()
