#!/usr/bin/env python3
"""Reads what scripts/bench's runs left in a folder (Google Benchmark JSON
files and the memory scenario's text) and prints each figure beside its goal,
with whether it is met."""
import json
import os
import re
import sys

rows = []  # (what, figure, goal, met)


def row(what, figure, unit, goal, op):
    met = figure <= goal if op == "<=" else figure < goal if op == "<" else figure >= goal
    rows.append((what, f"{figure:.3f} {unit}".rstrip(), f"{op} {goal:g} {unit}".rstrip(), "met" if met else "MISSED"))


def load(name):
    path = os.path.join(sys.argv[1], name + ".json")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [b for b in json.load(f)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]


def in_ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


for b in load("bench_render"):
    if "Board200" in b["name"]:
        row("200-piece board: draw calls a frame", b["draw_calls"], "", b["draw_calls_goal"], "<=")
        row("200-piece board: GLES frame (half of every part on its own)", b["now_ms"], "ms", b["goal_ms"], "<=")
for b in load("bench_title"):
    size = "x".join(b["name"].split("/")[1:3])
    row(f"title {size}: live texture pixels (at most the window's)", b["live_Mpx"], "Mpx", b["window_Mpx"], "<=")
for b in load("bench_geometry"):
    if "goal_ms" in b:
        row(f"geometry: {b['name']}", in_ms(b), "ms", b["goal_ms"], "<")
for b in load("bench_play"):
    if "goal_ms" in b:
        row(f"level set-up: {b['name']}", in_ms(b), "ms", b["goal_ms"], "<")
for b in load("bench_save"):
    if "goal_us" in b:
        row(f"Save() on the main thread: {b['name']}", in_ms(b) * 1000, "us", b["goal_us"], "<")
for b in load("bench_download"):
    if "ratio" not in b:
        continue
    label = b.get("label", b["name"])
    # The store's time runs from the request to its pack verified, kept and open, by its own stamps.
    row(f"download {label}: store / curl to /dev/null", b["ratio"], "x", 0.9, ">=")
    row(f"download {label}: store / curl to a file", b["ratio_file"], "x", 0.9, ">=")
    row(f"download {label}: store / curl to a file and fsync", b["ratio_file_fsync"], "x", 0.9, ">=")
    # Request to last byte in the file and hashed (no fsync, no check) against curl to a file.
    row(f"download {label}: transfer / curl to a file", b["ratio_transfer_file"], "x", 0.9, ">=")
    # Request to last byte in the file (no hash, no fsync): the bytes as curl moves them.
    row(f"download {label}: bytes in the file / curl to a file", b["ratio_written_file"], "x", 0.9, ">=")
    row(f"download {label}: bytes in the file / curl to /dev/null", b["ratio_written_null"], "x", 0.9, ">=")
    row(f"download {label}: worst frame", b["frame_worst_ms"], "ms", 16.7, "<=")
memory = os.path.join(sys.argv[1], "memory.txt")
if os.path.exists(memory):
    for line in open(memory):
        m = re.match(r"start-up to an interactive title: median ([\d.]+) s.*goal < ([\d.]+) s", line)
        if m:
            row("start-up to an interactive title (headless, wall)", float(m[1]), "s", float(m[2]), "<")
        m = re.match(r"peak RSS of a 200-piece level.*: ([\d.]+) MB\s+goal < ([\d.]+) MB", line)
        if m:
            row("peak RSS of a 200-piece level with a live effect", float(m[1]), "MB", float(m[2]), "<")

width = max(len(r[0]) for r in rows) if rows else 10
print()
print(f"{'figure':<{width}}  {'measured':>16}  {'goal':>14}")
for what, figure, goal, met in rows:
    print(f"{what:<{width}}  {figure:>16}  {goal:>14}  {met}")
