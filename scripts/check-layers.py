#!/usr/bin/env python3
"""Fails when a library includes a header of a library it does not link.

Each folder under src/ (and each tool under tools/) is one CMake target; its
allowed includes are its own folder and the folders of the targets it links,
directly or through them. The link lists come from the CMakeLists files.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LINK = re.compile(r"target_link_libraries\(\s*([\w-]+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?([^)]*)\)")
CREATE = re.compile(r"add_(?:library|executable)\(\s*([\w-]+)")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([\w-]+)/[^"]+"', re.M)


def targets():
    """Maps each folder to its target and each target to what it links."""
    folder_of, links = {}, {}
    for cm in list((ROOT / "src").glob("*/CMakeLists.txt")) + list(
        (ROOT / "tools").glob("*/CMakeLists.txt")
    ):
        text = cm.read_text()
        for name in CREATE.findall(text):
            folder_of.setdefault(cm.parent, name)
        for name, libs in LINK.findall(text):
            words = re.sub(r"\b(PUBLIC|PRIVATE|INTERFACE)\b", " ", libs).split()
            links.setdefault(name, set()).update(w for w in words if "::" not in w and "$" not in w)
    return folder_of, links


def closure(target, links, seen=None):
    seen = set() if seen is None else seen
    for dep in links.get(target, ()):
        if dep not in seen:
            seen.add(dep)
            closure(dep, links, seen)
    return seen


def main():
    folder_of, links = targets()
    target_folder = {t: f.name for f, t in folder_of.items() if f.parent.name == "src"}
    faults = []
    for folder, target in sorted(folder_of.items()):
        allowed = {folder.name} | {target_folder[t] for t in closure(target, links) if t in target_folder}
        for source in sorted(folder.glob("*.[ch]*")):
            for inc in INCLUDE.findall(source.read_text(errors="replace")):
                if inc in target_folder.values() and inc not in allowed:
                    faults.append(f"{source.relative_to(ROOT)}: includes {inc}/, "
                                  f"which {target} does not link")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"check-layers: {len(folder_of)} libraries, includes follow the link order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
