#!/usr/bin/env python3
"""The layer check: a library's files include headers only of the libraries its target links.

Reads the link lists CMake wrote at generation (one line a library, lowest first:
name|folder|direct links|public links) and scans the includes of the files under each library
folder, leaving out the folders of other targets (tests, resources). Fails when a file includes a
library its target does not see through its links, when a header is reached through the source
folders (<Libraries/...>, <Platform/...>), or when a library links one listed after it.
"""

import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s*[<"]([A-Za-z0-9_]+)/')
OWN_TARGETS = ('tests', 'testing', 'resources')


def read_layers(path):
    layers = []
    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if not line:
            continue
        name, folder, links, public = line.split('|')
        layers.append((name, folder, [l for l in links.split(';') if l], [l for l in public.split(';') if l]))
    return layers


def main(layers_file, source_dir):
    layers = read_layers(layers_file)
    order = {name: index for index, (name, _, _, _) in enumerate(layers)}
    public = {name: [l for l in links if l in order] for name, _, _, links in layers}
    # A header folder is reached as <Name/...>, Name being the folder's own name.
    header_name = {name: os.path.basename(folder) for name, folder, _, _ in layers}

    def seen_through(target, done):
        if target in done:
            return
        done.add(target)
        for link in public[target]:
            seen_through(link, done)

    problems = []
    for name, folder, links, _ in layers:
        if not folder.startswith(('Libraries/', 'Platform/')):
            continue
        linked = [l for l in links if l in order]
        for link in linked:
            if order[link] > order[name]:
                problems.append(f'{folder}: links {link}, listed after it in the top CMakeLists.txt')
        visible = {name}
        for link in linked:
            seen_through(link, visible)
        visible_names = {header_name[t] for t in visible}
        known_names = set(header_name.values())
        for root, dirs, files in os.walk(os.path.join(source_dir, folder)):
            dirs[:] = sorted(d for d in dirs if d not in OWN_TARGETS)
            for file in sorted(files):
                if not file.endswith(('.h', '.hpp', '.cpp')):
                    continue
                path = os.path.join(root, file)
                shown = os.path.relpath(path, source_dir)
                with open(path, encoding='utf-8', errors='replace') as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(1)
                        if included in ('Libraries', 'Platform'):
                            problems.append(f'{shown}:{number}: reaches a header through the source folders')
                        elif included in known_names and included not in visible_names:
                            problems.append(f'{shown}:{number}: includes {included}/, which {name} does not link')

    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} include(s) or link(s) outside the layers: link the library, or move the '
              'shared header down into the lowest library that needs it')
        return 1
    print(f'{len(layers)} libraries: every include is of a library linked')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        print('usage: LayerCheck.py <velmora-layers.txt> <source folder>')
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
