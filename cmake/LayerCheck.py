#!/usr/bin/env python3
"""The layer check: a library's files include headers only of the libraries its target links.

Reads the link lists CMake wrote at generation (one line a library, lowest first:
name|folder|direct links|public links) and scans the includes of the files under each library
folder, leaving out the folders of other targets (tests, resources). Fails when a file includes a
library its target does not see through its links, when a header is reached through the source
folders (<Libraries/...>, <Platform/...>), or when a library links one listed after it.

Each library's impl/ folders are its own: a file outside the library that includes one fails, and so
does an include that leaves the library's folder through "..", which would reach any header past
the links. Test support (testing/ and tests/ folders) stays out of the programs and libraries: a
production file that includes it, or a production target that compiles one of its files, fails.
The host's folder is held to these rules too.
"""

import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s*[<"]([A-Za-z0-9_]+)/')
ANY_INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')
OWN_TARGETS = ('tests', 'testing', 'resources')
TEST_FOLDERS = ('tests', 'testing')
SOURCES = ('.h', '.hpp', '.cpp', '.mm')


def read_layers(path):
    layers = []
    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if not line:
            continue
        name, folder, links, public = line.split('|')
        layers.append((name, folder, [l for l in links.split(';') if l], [l for l in public.split(';') if l]))
    return layers


def source_files(top):
    for root, dirs, files in os.walk(top):
        dirs.sort()
        for file in sorted(files):
            if file.endswith(SOURCES):
                yield os.path.join(root, file)


def includes(path):
    with open(path, encoding='utf-8', errors='replace') as text:
        for number, line in enumerate(text, 1):
            match = ANY_INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def private_and_relative_includes(folder, source_dir, known_names):
    """The includes of folder's files that reach another library's impl/, leave the folder through
    "..", or bring test support into production code."""
    own = os.path.basename(folder)
    top = os.path.join(source_dir, folder)
    problems = []
    for path in source_files(top):
        shown = os.path.relpath(path, source_dir)
        inside = os.path.relpath(path, top).split(os.sep)[:-1]
        production = not any(part in TEST_FOLDERS for part in inside)
        for number, bracket, included in includes(path):
            parts = included.split('/')
            if '..' in parts:
                if bracket == '"':
                    reached = os.path.normpath(os.path.join(os.path.dirname(path), included))
                    leaves = os.path.relpath(reached, top).startswith('..')
                else:
                    reached = os.path.normpath(included)
                    leaves = reached.startswith('..') or reached.split('/')[0] != parts[0]
                if leaves:
                    problems.append(f'{shown}:{number}: "{included}" leaves {folder} through "..": '
                                    'include the header by its library\'s name')
                continue
            if bracket != '<' or parts[0] not in known_names:
                continue
            if production and parts[0] != own and 'impl' in parts[1:-1]:
                problems.append(f'{shown}:{number}: includes {included}, private to {parts[0]}: '
                                'make what it needs a public header of ' + parts[0])
            elif production and any(part in TEST_FOLDERS for part in parts[1:-1]):
                problems.append(f'{shown}:{number}: includes the test support {included} in production code')
    return problems


def test_sources_in_production(sources_file, source_dir):
    problems = []
    if not sources_file or not os.path.exists(sources_file):
        return problems
    for line in open(sources_file, encoding='utf-8'):
        line = line.rstrip('\n')
        if not line:
            continue
        target, source = line.split('|', 1)
        shown = os.path.relpath(source, source_dir) if os.path.isabs(source) else source
        if shown.startswith('..'):
            continue
        if any(part in TEST_FOLDERS for part in shown.split('/')[:-1]):
            problems.append(f'{target} compiles the test support {shown}: a program or library compiles '
                            'production code only')
    return problems


def main(layers_file, source_dir, sources_file=None):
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

    # The rules on impl/, "..", and test support hold for the host and the extensions too.
    folders = sorted({folder for _, folder, _, _ in layers if folder.startswith(('Libraries/', 'Platform/',
                                                                                'Extensions/'))} | {'Host'})
    known = set(header_name.values()) | {'Host'}
    for folder in folders:
        problems += private_and_relative_includes(folder, source_dir, known)
    problems += test_sources_in_production(sources_file, source_dir)

    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} include(s) or link(s) outside the layers: link the library, or move the '
              'shared header down into the lowest library that needs it')
        return 1
    print(f'{len(layers)} libraries: every include is of a library linked, no private or test header '
          'reached from outside')
    return 0


if __name__ == '__main__':
    if len(sys.argv) not in (3, 4):
        print('usage: LayerCheck.py <velmora-layers.txt> <source folder> [<velmora-production-sources.txt>]')
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
