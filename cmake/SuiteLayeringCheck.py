#!/usr/bin/env python3
"""The layering of a built tree, judged on what the compiler and the linker
used (see cmake/SuiteLayering.cmake):

  - the headers each object of a library was compiled from, as the compiler
    listed them (ninja's dependency log, .ninja_deps): none may lie in another
    program's folders, however the include was spelled (a macro, a path that
    climbs out through some include folder);
  - the libraries each library links, with their generator expressions
    evaluated by CMake (layering/targets.txt): none may be another program's;
  - the link line of every shared library and every program (build.ninja):
    no other program's library or object on it.

  SuiteLayeringCheck.py <build dir>

Reads layering/targets.txt and layering/programs.txt, written when the tree
is generated. Prints the breaches and exits 1 when there are any. Only reads:
the dependency log may be appended to while this runs, and a record cut short
at its end is left alone.
"""
import os
import re
import struct
import sys


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                rows.append(line.split("\t"))
    return rows


def ninja_unescape(text):
    return re.sub(r"\$(.)", r"\1", text)


def ninja_split(text):
    """Splits a build line's paths at unescaped spaces."""
    parts = re.split(r"(?<!\$) +", text.strip())
    return [ninja_unescape(p) for p in parts if p]


def read_build_ninja(path):
    """The build statements: (outputs, rule, explicit inputs, variables)."""
    edges = []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = text.replace("$\n", "")
    current = None
    for line in text.split("\n"):
        if line.startswith("build "):
            m = re.match(r"build (.*?)(?<!\$): (\S+)(.*)$", line)
            if not m:
                current = None
                continue
            outputs = ninja_split(m.group(1).split(" | ")[0])
            rest = m.group(3)
            explicit = rest.split(" || ")[0].split(" | ")[0]
            current = (outputs, m.group(2), ninja_split(explicit), {})
            edges.append(current)
        elif line.startswith("  ") and current is not None:
            key, _, value = line.strip().partition(" = ")
            current[3][key] = value
        else:
            current = None
    return edges


def read_ninja_deps(path):
    """Each output's inputs, as ninja recorded them last ({path: [paths]})."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return {}
    header = b"# ninjadeps\n"
    if not data.startswith(header) or len(data) < len(header) + 4:
        return {}
    (version,) = struct.unpack_from("<i", data, len(header))
    if version != 4:
        raise SystemExit("unknown ninja dependency log version %d in %s" % (version, path))
    pos = len(header) + 4
    names = []
    deps = {}
    while pos + 4 <= len(data):
        (size,) = struct.unpack_from("<I", data, pos)
        is_deps = bool(size & 0x80000000)
        size &= 0x7FFFFFFF
        if pos + 4 + size > len(data):
            break  # cut short: being written
        body = data[pos + 4 : pos + 4 + size]
        pos += 4 + size
        if is_deps:
            if size < 12 or size % 4:
                break
            (out,) = struct.unpack_from("<i", body, 0)
            ids = struct.unpack_from("<%di" % ((size - 12) // 4), body, 12)
            deps[out] = ids
        else:
            if size < 4:
                break
            name = body[:-4].rstrip(b"\0").decode("utf-8", "replace")
            (checksum,) = struct.unpack_from("<I", body, size - 4)
            if checksum != (~len(names)) & 0xFFFFFFFF:
                break
            names.append(name)
    result = {}
    for out, ids in deps.items():
        if 0 <= out < len(names) and all(0 <= i < len(names) for i in ids):
            result[names[out]] = [names[i] for i in ids]
    return result


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: SuiteLayeringCheck.py <build dir>")
    build = os.path.realpath(sys.argv[1])
    data = os.path.join(build, "layering")

    def absolute(path):
        return os.path.normpath(path if os.path.isabs(path) else os.path.join(build, path))

    source_root = None
    targets = {}
    for row in read_table(os.path.join(data, "targets.txt")):
        name, kind, program, checked, links, iface = (row + [""] * 6)[:6]
        targets[name] = {
            "kind": kind,
            "program": program,
            "checked": checked == "1",
            "links": [l for l in (links.split(";") + iface.split(";")) if l],
        }
    folders = []  # (folder, program)
    aliases = {}
    for row in read_table(os.path.join(data, "programs.txt")):
        if row[0] == "folder":
            folders.append((os.path.normpath(row[2]), row[1]))
        elif row[0] == "alias":
            aliases[row[1]] = row[2]
        elif row[0] == "source":
            source_root = os.path.normpath(row[1])

    def shown(path):
        for root in (source_root, build):
            if root and (path == root or path.startswith(root + os.sep)):
                return os.path.relpath(path, root)
        return path

    def owner(path):
        best = ("", "")
        for folder, program in folders:
            if path.startswith(folder + os.sep) and len(folder) > len(best[0]):
                best = (folder, program)
        return best[1]

    on_disk = {}  # executable target -> its file's name

    def what(name):
        program = targets[name]["program"]
        if targets[name]["kind"] == "EXECUTABLE":
            name = on_disk.get(name, name)
            return "%s's program %s" % (program, name) if program else "program %s" % name
        return "%s's library %s" % (program, name) if program else "shared library %s" % name

    # Compile and link steps, by target.
    objects = {}  # object path -> (target, source)
    files = {}  # library or object path -> target
    links = []  # (target, [link line items])
    for outputs, rule, inputs, variables in read_build_ninja(os.path.join(build, "build.ninja")):
        m = re.search(r"CMakeFiles/([^/]+)\.dir$", variables.get("OBJECT_DIR", ""))
        target = m.group(1) if m else None
        if target not in targets:
            continue
        if re.match(r"(C|CXX)_COMPILER__", rule):
            for out in outputs:
                path = absolute(out)
                objects[path] = (target, absolute(inputs[0]) if inputs else path)
                files[path] = target
        elif "_LINKER__" in rule:
            for out in outputs + [variables.get("TARGET_FILE", "")]:
                if out:
                    path = absolute(out)
                    files[path] = target
                    files[re.sub(r"(\.so)(\.[0-9]+)+$", r"\1", path)] = target
            if "EXECUTABLE" in rule and variables.get("TARGET_FILE"):
                on_disk[target] = os.path.basename(variables["TARGET_FILE"])
            if "STATIC_LIBRARY" not in rule:
                items = inputs + variables.get("LINK_LIBRARIES", "").split()
                links.append((target, [absolute(i) for i in items if not i.startswith("-")]))

    breaches = []

    # What each library links, its generator expressions evaluated.
    for name, info in sorted(targets.items()):
        if not info["checked"] or info["kind"] == "EXECUTABLE":
            continue
        for item in info["links"]:
            item = aliases.get(item, item)
            if item == name or item not in targets:
                continue
            program = targets[item]["program"]
            if program and program != info["program"]:
                breaches.append("%s links %s's library %s" % (what(name), program, item))

    # What reached each link line.
    for name, items in links:
        info = targets[name]
        if not info["checked"]:
            continue
        for item in items:
            linked = files.get(item)
            if not linked or linked == name:
                continue
            program = targets[linked]["program"]
            if program and program != info["program"]:
                breaches.append("%s has %s's library %s on its link line (%s)"
                                % (what(name), program, linked, shown(item)))

    # The headers each library's objects were compiled from.
    for obj, inputs in read_ninja_deps(os.path.join(build, ".ninja_deps")).items():
        obj = absolute(obj)
        if obj not in objects:
            continue
        target, source = objects[obj]
        info = targets[target]
        if not info["checked"] or info["kind"] == "EXECUTABLE":
            continue
        # The compiler lists files in the order it first reads them: in a
        # unity batch, a header follows the source that included it.
        including = source
        for header in inputs:
            path = absolute(header)
            program = owner(path)
            if program and program != info["program"]:
                breaches.append("%s: %s includes %s's header %s"
                                % (what(target), shown(including), program, shown(path)))
            if re.search(r"\.(c|cc|cpp|cxx)$", path) and path != source:
                including = path

    if breaches:
        seen = []
        for b in breaches:
            if b not in seen:
                seen.append(b)
        sys.stderr.write("Layering breach (see cmake/SuiteLayering.cmake):\n  %s\n" % "\n  ".join(seen))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
