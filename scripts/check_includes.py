#!/usr/bin/env python3
"""Checks that every include line under a source tree keeps to the floor table.

usage: check_includes.py SRC_DIR FLOOR_TABLE

The table has lines "folder: used used ..."; a file in SRC_DIR/folder may include
headers of its own folder and of the folders listed. Exits 1 and names each include
that goes elsewhere, a folder the table does not know, a use the table lists that no
include of the folder makes, and a circle of folders that use each other.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def read_table(table_file):
    uses = {}
    for line in pathlib.Path(table_file).read_text().splitlines():
        if ':' in line:
            folder, used = line.split(':', 1)
            uses[folder.strip()] = used.split()
    return uses


def circle(uses):
    """The first circle of folders found, as a list that starts and ends on one folder."""
    state = {}
    path = []

    def visit(folder):
        state[folder] = 'open'
        path.append(folder)
        for used in uses.get(folder, []):
            if state.get(used) == 'open':
                return path[path.index(used):] + [used]
            if used not in state:
                found = visit(used)
                if found:
                    return found
        path.pop()
        state[folder] = 'done'
        return None

    for folder in uses:
        if folder not in state:
            found = visit(folder)
            if found:
                return found
    return None


def main(src_dir, table_file):
    uses = read_table(table_file)
    faults = []
    around = circle(uses)
    if around:
        faults.append(f'{table_file}: the floors go in a circle: {" -> ".join(around)}')
    src = pathlib.Path(src_dir)
    included = {}
    for path in sorted(src.rglob('*')):
        if path.suffix not in ('.cpp', '.hpp', '.h'):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in uses:
            faults.append(f'{path}: folder {folder} is in no floor')
            continue
        seen = included.setdefault(folder, set())
        for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            seen.add(m.group(1))
            if m.group(1) != folder and m.group(1) not in uses[folder]:
                faults.append(f'{path}:{number}: {folder} may not include {m.group(1)}/')
    for folder, seen in sorted(included.items()):
        for used in uses[folder]:
            if used not in seen:
                faults.append(f'{table_file}: {folder} lists {used}, which no include of {folder}/ uses')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
