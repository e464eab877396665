#!/usr/bin/env python3
"""Checks that every include line under a source tree keeps to the floor table.

usage: check_includes.py SRC_DIR FLOOR_TABLE

The table has lines "folder: used used ..."; a file in SRC_DIR/folder may include
headers of its own folder and of the folders listed. Exits 1 and names each include
that goes elsewhere, or a folder the table does not know.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def main(src_dir, table_file):
    allowed = {}
    for line in pathlib.Path(table_file).read_text().splitlines():
        if ':' in line:
            folder, used = line.split(':', 1)
            allowed[folder.strip()] = set(used.split()) | {folder.strip()}
    src = pathlib.Path(src_dir)
    faults = []
    for path in sorted(src.rglob('*')):
        if path.suffix not in ('.cpp', '.hpp', '.h'):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in allowed:
            faults.append(f'{path}: folder {folder} is in no floor')
            continue
        for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1) not in allowed[folder]:
                faults.append(f'{path}:{number}: {folder} may not include {m.group(1)}/')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
