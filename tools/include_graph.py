#!/usr/bin/env python3
"""Prints which top-level folder of src/ includes which, with the number of include lines, and
the link graph of the project's libraries; reports any cycle in either.

    tools/include_graph.py              the folder graph of src/
    tools/include_graph.py BUILD_DIR    also the library graph, from CMake's view of BUILD_DIR
                                        (reruns CMake's configure step there), and which
                                        folders each library's own sources include

Exits with 1 when there is a cycle.

An include is resolved the way the compiler does for quoted names: first beside the including
file, then from src/. Sub-folders count as their own folder (platform/raster, ...).
"""

import collections
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    return path.parent.relative_to(SRC).as_posix()


def folder_graph():
    edges = collections.Counter()
    folders = set()
    for source in sorted(SRC.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        here = folder_of(source)
        folders.add(here)
        for name in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            for candidate in (source.parent / name, SRC / name):
                if candidate.is_file():
                    there = folder_of(candidate.resolve())
                    if there != here:
                        edges[(here, there)] += 1
                    break
    return folders, edges


def library_includes(build_dir):
    """Which folders the sources of each uxmar_* library include, from compile_commands.json."""
    import json
    commands = json.loads((build_dir / "compile_commands.json").read_text())
    edges = collections.Counter()
    nodes = set()
    for command in commands:
        target = re.search(r"CMakeFiles/([^/]+)\.dir/", command.get("output", command["command"]))
        source = pathlib.Path(command["file"]).resolve()
        if not target or not target.group(1).startswith("uxmar") or SRC not in source.parents:
            continue
        library = target.group(1)
        nodes.add(library)
        for name in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            for candidate in (source.parent / name, SRC / name):
                if candidate.is_file():
                    edges[(library, folder_of(candidate.resolve()))] += 1
                    break
    return nodes, edges


def library_graph(build_dir):
    """Direct link dependencies between the project's uxmar_* libraries, from cmake --graphviz."""
    with tempfile.TemporaryDirectory() as scratch:
        dot = pathlib.Path(scratch) / "targets.dot"
        subprocess.run(["cmake", f"--graphviz={dot}", "."], cwd=build_dir, check=True,
                       stdout=subprocess.DEVNULL)
        text = dot.read_text()
    names = dict(re.findall(r'"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"', text))
    edges = collections.Counter()
    nodes = set()
    for a, b in re.findall(r'"(node\d+)"\s*->\s*"(node\d+)"', text):
        source, target = names.get(a, a), names.get(b, b)
        if source.startswith("uxmar_") or source == "uxmar":
            nodes.add(source)
            if target.startswith("uxmar_"):
                nodes.add(target)
                edges[(source, target)] += 1
    return nodes, edges


def cycles(nodes, edges):
    """Strongly connected components with more than one node (Tarjan)."""
    after = collections.defaultdict(list)
    for a, b in edges:
        after[a].append(b)
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for next_node in after[node]:
            if next_node not in index:
                visit(next_node)
                low[node] = min(low[node], low[next_node])
            elif next_node in on_stack:
                low[node] = min(low[node], index[next_node])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return found


def show(title, nodes, edges, unit):
    print(title)
    width = max(len(n) for n in nodes)
    for node in sorted(nodes):
        out = sorted((b, n) for (a, b), n in edges.items() if a == node)
        text = ", ".join(f"{b} ({n})" if unit else b for b, n in out) or "-"
        print(f"  {node:<{width}}  -> {text}")
    found = cycles(nodes, edges)
    print("  cycles: " + ("; ".join(" <-> ".join(c) for c in found) if found else "none"))
    return found


def main():
    folders, edges = folder_graph()
    bad = show("Folders of src/ (include lines to another folder):", folders, edges, True)
    if len(sys.argv) > 1:
        print()
        build_dir = pathlib.Path(sys.argv[1]).resolve()
        nodes, links = library_graph(build_dir)
        bad += show("Libraries (direct target_link_libraries):", nodes, links, False)
        print()
        nodes, includes = library_includes(build_dir)
        print("Libraries' own sources (include lines into each folder, same folder included):")
        width = max(len(n) for n in nodes)
        for node in sorted(nodes):
            out = sorted((b, n) for (a, b), n in includes.items() if a == node)
            print(f"  {node:<{width}}  -> " + ", ".join(f"{b} ({n})" for b, n in out))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
