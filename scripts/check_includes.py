#!/usr/bin/env python3
"""Refuses includes that climb out of their folder ("../x.h", "engine/../game/x.h") in the
sources, benchmarks and fuzz targets. Every library sees only the headers of the layers it may
use, through its include folder; a relative path that climbs reaches past that and would slip
a header of the wrong layer in unseen. Prints each such include as file:line; exits 1 if any.
(The tests reach their own rigs relatively and are not checked.)

    scripts/check_includes.py [repository root]
"""
import os
import re
import sys

CHECKED_FOLDERS = ('src', 'perf', 'fuzz')
SOURCE_SUFFIXES = ('.h', '.hpp', '.inl', '.c', '.cc', '.cpp')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]*)[>"]')


def climbing_includes(path):
    """Yields (line number, include text) for each include of `path` with a ".." segment."""
    with open(path, encoding='utf-8', errors='replace') as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match and '..' in re.split(r'[/\\]', match.group(2)):
                yield number, line.strip()


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), '..'))
    found = 0
    for folder in CHECKED_FOLDERS:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                for number, text in climbing_includes(path):
                    print(f'check_includes: {os.path.relpath(path, root)}:{number}: {text} '
                          'climbs out of its folder; include it by its path from src/ '
                          '("engine/...", "game/...")')
                    found += 1
    if found:
        print(f'check_includes: {found} include(s) climb out of their folder', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
