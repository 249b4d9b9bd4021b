#!/usr/bin/env python3
"""Mutation run over the shipped content: every mutant is a copy of the content folder with a few
faults put in (huge, negative and non-finite numbers, swapped types, deleted keys, truncated and
unreadable files, deep nesting, self-containing templates...). Each is checked with `check`, then
loaded and run for some frames with `sim`, both under the sanitizer build, and sorted by what
happened: a crash, a hang (time limit), running out of memory (memory limit), or `check` calling
the folder sound while the run then failed.

    tools/content_mutants.py --binary build/dev/soulward_headless --count 5000 --jobs 6

Mutants that went wrong are kept under --keep (one folder each, with what was done to them and the
output), so that each can be run again by hand. The same --seed gives the same mutants.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile

HUGE = [1e300, -1e300, 1e39, -1e39, 3.5e38, 2147483648, -2147483649, 4294967296,
        9223372036854775807, 18446744073709551615, -9223372036854775808, 1e20, 1e12, 1e9, 1e7, 65536]
SMALL = [-1, -0.5, -1e9, 0, 1e-30, 1e-9, 5e-324, -1e-30, 0.0001]
# Texts that read as numbers to a careless parser.
NAN_TEXTS = ["NaN", "nan", "Infinity", "-Infinity", "inf", "1e999", "0x7fffffff", ""]
# Raw number tokens that no double holds; written into the text after it is serialised.
RAW_NUMBERS = ["1e400", "-1e400", "1" + "0" * 400, "1e-400", "123456789012345678901234567890"]
TEXTS = ["", "x", "Player", "Enemy", "Untagged", "\u0001\u0000\u007f", "\ud7ff\ufffe", "a" * 100000,
         "../../../etc/passwd", "%s%n%x", "Level1", "FloatingTxt", "Barbarian", "#GGGGGG", "#12", "/", ".", "//"]


class Mutator:
    def __init__(self, rng, root):
        self.rng = rng
        self.root = root
        self.raw = {}  # placeholder -> raw token, for numbers JSON cannot say

    def files(self):
        out = []
        for d, _, fs in os.walk(self.root):
            for f in fs:
                if f.endswith(".json"):
                    out.append(os.path.join(d, f))
        return sorted(out)

    # ---- walking parsed JSON
    def nodes(self, j, path=()):
        yield path, j
        if isinstance(j, dict):
            for k, v in j.items():
                yield from self.nodes(v, path + (k,))
        elif isinstance(j, list):
            for i, v in enumerate(j):
                yield from self.nodes(v, path + (i,))

    @staticmethod
    def get(j, path):
        for p in path:
            j = j[p]
        return j

    @staticmethod
    def put(j, path, v):
        if not path:
            return v
        Mutator.get(j, path[:-1])[path[-1]] = v
        return j

    def pick(self, j, want):
        cands = [(p, v) for p, v in self.nodes(j) if want(p, v)]
        return self.rng.choice(cands) if cands else (None, None)

    def placeholder(self, token):
        key = "@@RAW%d@@" % len(self.raw)
        self.raw[key] = token
        return key

    def mutate_json(self, j):
        r = self.rng
        is_num = lambda p, v: isinstance(v, (int, float)) and not isinstance(v, bool)
        kind = r.choice(["huge", "small", "nantext", "raw", "swap", "delete", "delete_elem", "dup_elem",
                         "deepen", "deep_children", "text", "selfref", "bigcount", "swap_names"])
        if kind in ("huge", "small", "nantext", "raw", "bigcount"):
            p, v = self.pick(j, is_num)
            if p is None:
                kind = "swap"
            else:
                if kind == "huge":
                    nv = r.choice(HUGE)
                elif kind == "small":
                    nv = r.choice(SMALL)
                elif kind == "nantext":
                    nv = r.choice(NAN_TEXTS)
                elif kind == "bigcount":
                    nv = r.choice([10**6, 10**7, 10**9, 2**31 - 1, 10**4])
                else:
                    nv = self.placeholder(r.choice(RAW_NUMBERS))
                return self.put(j, p, nv), "%s at %s: %r" % (kind, "/".join(map(str, p)), nv)
        if kind == "swap":
            p, v = self.pick(j, lambda p, v: True)
            nv = r.choice(["x", 7, 2.5, True, None, [], {}, [v], {"v": v}, [[[]]]])
            return self.put(j, p, nv), "swap at %s" % "/".join(map(str, p))
        if kind == "delete":
            p, v = self.pick(j, lambda p, v: isinstance(v, dict) and v)
            if p is not None:
                k = r.choice(list(v.keys()))
                del v[k]
                return j, "delete %s/%s" % ("/".join(map(str, p)), k)
        if kind in ("delete_elem", "dup_elem"):
            p, v = self.pick(j, lambda p, v: isinstance(v, list) and v)
            if p is not None:
                i = r.randrange(len(v))
                if kind == "delete_elem":
                    del v[i]
                else:
                    v[i:i] = [json.loads(json.dumps(v[i])) for _ in range(r.choice([1, 10, 1000]))]
                return j, "%s %s[%d]" % (kind, "/".join(map(str, p)), i)
        if kind == "deepen":
            p, v = self.pick(j, lambda p, v: True)
            n = r.choice([60, 200, 1000, 20000, 200000])
            wrap = r.choice(["list", "obj"])
            # Written as text: a nesting this deep is beyond a recursive serialiser.
            inner = json.dumps(v)
            text = ("[" * n + inner + "]" * n) if wrap == "list" else ('{"v": ' * n + inner + "}" * n)
            return self.put(j, p, self.placeholder(text)), "deepen %s by %d (%s)" % ("/".join(map(str, p)), n, wrap)
        if kind == "deep_children":
            p, v = self.pick(j, lambda p, v: isinstance(v, dict) and ("name" in v or "template" in v)
                             and "kind" not in v)
            if p is not None:
                n = r.choice([40, 100, 1000, 20000])
                chain = '{"name": "Deep", "children": [' * n + '{"name": "Deep"}' + "]}" * n
                v.setdefault("children", []).append(self.placeholder(chain))
                return j, "deep children under %s (%d)" % ("/".join(map(str, p)), n)
        if kind == "text":
            p, v = self.pick(j, lambda p, v: isinstance(v, str))
            if p is not None:
                nv = r.choice(TEXTS)
                return self.put(j, p, nv), "text at %s: %r" % ("/".join(map(str, p)), nv[:20])
        if kind == "selfref":
            # A template whose tree holds itself, or another template, many times over.
            name = j.get("name") if isinstance(j, dict) else None
            p, v = self.pick(j, lambda p, v: isinstance(v, dict) and ("name" in v or "template" in v)
                             and "kind" not in v)
            if p is not None:
                target = name if (name and r.random() < 0.5) else r.choice(
                    ["Barbarian", "Hero", "HealthBar", "GroundSquare", "FloatingTxt", "DamageTower"])
                v.setdefault("children", []).extend(
                    [{"template": target} for _ in range(r.choice([1, 2, 8, 50]))])
                return j, "template %s in %s" % (target, "/".join(map(str, p)))
        if kind == "swap_names":
            p, v = self.pick(j, lambda p, v: isinstance(v, str) and len(p) and p[-1] in
                             ("type", "kind", "template", "_objectToPool", "controller", "tag", "layer"))
            if p is not None:
                nv = r.choice(["WaveSpawner", "ObjectPooler", "AudioClip", "Barbarian", "Hero", "Behaviour",
                               "Asset", "GameObject", "FloatVariable", "Animator", "Nothing", "Enemy"])
                return self.put(j, p, nv), "name at %s: %s" % ("/".join(map(str, p)), nv)
        p, v = self.pick(j, lambda p, v: True)
        return self.put(j, p, None), "null at %s" % "/".join(map(str, p))

    def mutate(self):
        r = self.rng
        files = self.files()
        what = []
        roll = r.random()
        if roll < 0.04:
            f = r.choice(files)
            os.remove(f)
            return ["remove " + os.path.relpath(f, self.root)]
        if roll < 0.06:
            sub = r.choice(["templates", "assets", "anim", "scenes"])
            shutil.rmtree(os.path.join(self.root, sub), ignore_errors=True)
            return ["remove folder " + sub]
        if roll < 0.065:
            for f in files:
                os.remove(f)
            return ["empty content"]
        if roll < 0.07:
            f = r.choice(files)
            os.remove(f)
            os.mkdir(f)
            return ["folder in place of " + os.path.relpath(f, self.root)]
        if roll < 0.16:
            f = r.choice(files)
            data = open(f, "rb").read()
            op = r.choice(["truncate", "bytes", "empty", "bom", "nul"])
            if op == "truncate":
                data = data[: r.randrange(len(data))]
            elif op == "bytes":
                for _ in range(r.randint(1, 5)):
                    i = r.randrange(len(data))
                    data = data[:i] + bytes([r.randrange(256)]) + data[i + 1:]
            elif op == "empty":
                data = b""
            elif op == "bom":
                data = b"\xef\xbb\xbf" + data
            else:
                i = r.randrange(len(data))
                data = data[:i] + b"\x00\xff\xfe" + data[i:]
            open(f, "wb").write(data)
            return ["%s %s" % (op, os.path.relpath(f, self.root))]
        for _ in range(r.choice([1, 1, 1, 2, 3])):
            f = r.choice(files)
            try:
                j = json.load(open(f, encoding="utf-8"))
            except (ValueError, UnicodeDecodeError, RecursionError):
                continue
            j, desc = self.mutate_json(j)
            text = json.dumps(j, indent=1) if r.random() < 0.5 else json.dumps(j)
            for k, tok in self.raw.items():
                text = text.replace('"%s"' % k, tok)
            self.raw.clear()
            open(f, "w", encoding="utf-8").write(text)
            what.append("%s: %s" % (os.path.relpath(f, self.root), desc))
        return what


SAN_CRASH = re.compile(r"AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:|terminate called|"
                       r"Segmentation fault|stack-overflow|SEGV")
SAN_OOM = re.compile(r"rss limit|out of memory|allocation-size-too-big|requested allocation size|bad_alloc|"
                     r"malloc limit|allocator is terminating|exceeds maximum supported size")
SAN_LEAK = re.compile(r"LeakSanitizer")


def run(cmd, timeout, env):
    try:
        p = subprocess.run(cmd, capture_output=True, timeout=timeout, env=env, start_new_session=True)
        return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace"), False
    except subprocess.TimeoutExpired as e:
        # start_new_session: the whole group goes, whatever it started.
        return None, (e.stdout or b"").decode("utf-8", "replace"), (e.stderr or b"").decode("utf-8", "replace"), True


def outcome(rc, out, err, timed_out):
    if timed_out:
        return "hang"
    if SAN_OOM.search(err):
        return "oom"
    if SAN_CRASH.search(err) or (rc is not None and rc < 0):
        return "crash"
    if SAN_LEAK.search(err):
        return "leak"
    return "ok"


def one(args, index, input_file):
    rng = random.Random(args.seed * 1000003 + index)
    work = tempfile.mkdtemp(prefix="mutant%05d-" % index, dir=args.tmp)
    content = os.path.join(work, "content")
    shutil.copytree(args.content, content, ignore=shutil.ignore_patterns("input"))
    what = Mutator(rng, content).mutate()
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "hard_rss_limit_mb=%d:malloc_limit_mb=%d:detect_leaks=1" % (args.rss_mb, args.rss_mb)
    env["UBSAN_OPTIONS"] = "print_stacktrace=1"
    crc, cout, cerr, ctime = run([args.binary, "check", "--content", content], args.timeout, env)
    src, sout, serr, stime = run([args.binary, "sim", "Level1", "--content", content, "--frames", str(args.frames),
                                  "--dt", str(args.dt), "--seed", str(index % 97), "--quiet",
                                  "--input", input_file], args.timeout, env)
    check_kind = outcome(crc, cout, cerr, ctime)
    sim_kind = outcome(src, sout, serr, stime)
    check_sound = check_kind == "ok" and crc == 0
    # The run fails when it does not end well, or when the game reports an error while it runs.
    sim_failed = sim_kind != "ok" or src != 0 or re.search(r"^\[[ 0-9.]+\] error: ", sout, re.M) is not None
    verdict = {"index": index, "what": what, "check": check_kind, "sim": sim_kind, "check_rc": crc, "sim_rc": src,
               "check_sound": check_sound, "sim_failed": sim_failed}
    bad = check_kind != "ok" or sim_kind != "ok" or (check_sound and sim_failed)
    if bad and args.keep:
        dest = os.path.join(args.keep, "mutant%05d" % index)
        shutil.rmtree(dest, ignore_errors=True)
        shutil.copytree(work, dest, symlinks=True)
        with open(os.path.join(dest, "report.txt"), "w") as f:
            f.write(json.dumps(verdict, indent=1) + "\n\n--- check stdout\n" + cout[-4000:] + "\n--- check stderr\n" +
                    cerr[-8000:] + "\n--- sim stdout\n" + sout[-8000:] + "\n--- sim stderr\n" + serr[-8000:])
    shutil.rmtree(work, ignore_errors=True)
    if bad:
        verdict["first"] = first_line(cerr if check_kind != "ok" else serr if sim_kind != "ok" else sout)
    return verdict


def first_line(text):
    for line in text.splitlines():
        if re.search(r"runtime error|ERROR: AddressSanitizer|terminate called|what\(\)|error: |rss limit", line):
            return line.strip()[:200]
    return text.strip().splitlines()[0][:200] if text.strip() else ""


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap.add_argument("--binary", default=os.path.join(here, "build/dev/soulward_headless"))
    ap.add_argument("--content", default=os.path.join(here, "content"))
    ap.add_argument("--count", type=int, default=5000)
    ap.add_argument("--first", type=int, default=0, help="index of the first mutant")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--frames", type=int, default=400)
    ap.add_argument("--dt", type=float, default=0.05)
    ap.add_argument("--timeout", type=float, default=30, help="seconds for one check or one run")
    ap.add_argument("--rss-mb", type=int, default=1536, help="memory limit of one check or run")
    ap.add_argument("--keep", default="", help="folder for the mutants that went wrong")
    ap.add_argument("--tmp", default=None)
    ap.add_argument("--json", default="", help="write every verdict here")
    args = ap.parse_args()
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    input_file = os.path.join(args.content, "input", "Level1-defend.txt")
    counts = {k: 0 for k in ("crash", "hang", "oom", "leak", "sound_but_failed", "rejected_but_ran", "rejected",
                             "sound")}
    verdicts = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as ex:
        futs = [ex.submit(one, args, i, input_file) for i in range(args.first, args.first + args.count)]
        for n, f in enumerate(concurrent.futures.as_completed(futs), 1):
            v = f.result()
            verdicts.append(v)
            kinds = {v["check"], v["sim"]}
            for k in ("crash", "hang", "oom", "leak"):
                if k in kinds:
                    counts[k] += 1
            if v["check_sound"]:
                counts["sound"] += 1
                if v["sim_failed"]:
                    counts["sound_but_failed"] += 1
            else:
                counts["rejected"] += 1
                if not v["sim_failed"]:
                    counts["rejected_but_ran"] += 1
            if "first" in v and (kinds - {"ok"} or (v["check_sound"] and v["sim_failed"])):
                print("mutant %05d %s/%s: %s | %s" % (v["index"], v["check"], v["sim"], "; ".join(v["what"])[:160],
                                                     v["first"]), flush=True)
            if n % 250 == 0:
                print("... %d done: crash %d, hang %d, out of memory %d, check said sound but the run failed %d, "
                      "rejected %d" % (n, counts["crash"], counts["hang"], counts["oom"], counts["sound_but_failed"],
                                       counts["rejected"]), file=sys.stderr, flush=True)
    verdicts.sort(key=lambda v: v["index"])
    if args.json:
        with open(args.json, "w") as f:
            json.dump(verdicts, f, indent=0)
    print("mutants %d: crash %d, hang %d, out of memory %d, leak %d, check said sound but the run failed %d "
          "(check sound %d, rejected %d, of which the run went well %d)" % (
              len(verdicts), counts["crash"], counts["hang"], counts["oom"], counts["leak"], counts["sound_but_failed"],
              counts["sound"], counts["rejected"], counts["rejected_but_ran"]))
    return 1 if counts["crash"] or counts["hang"] or counts["oom"] or counts["sound_but_failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
