#!/usr/bin/env python3
"""The layer check: a library's files include headers only of the libraries its target links.

Reads the link lists CMake wrote at generation (one line a library, lowest first:
name|folder|direct links|public links) and the folders of the top CMakeLists.txt's layer list, and
looks at every include of every source file under those folders, in every folder (impl/, src/ or
any other), spelt with angle brackets or quotes. Each include is followed to the file it reaches
the way the compiler finds it: a quoted name beside the including file first, then <Name/...> in
the folder of the library called Name. Then:

- a library may reach only the libraries it links (and what they pass on), and links only
  libraries listed before it; no header is reached through the source folders (<Libraries/...>);
- production code (outside tests/ and testing/) reaches no private folder of another library or of
  the host (impl/, src/, testing/, tests/), and no test support (testing/, tests/) of its own;
- no include leaves its library's folder through "..", which would reach any header past the links;
- no program or library compiles a file of a test folder.
"""

import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*(?:include|import)\s*([<"])([^>"]+)[>"]')
SOURCES = ('.h', '.hpp', '.cpp', '.mm')
TEST_FOLDERS = ('tests', 'testing')
# Folders whose files are their library's own: what another library's production code must not reach.
PRIVATE_FOLDERS = ('impl', 'src') + TEST_FOLDERS
# Folders of other targets inside a library's folder (tests, resource generators): their includes
# are held to those targets' links, not the library's.
OTHER_TARGETS = TEST_FOLDERS + ('resources',)


def read(path):
    with open(path, encoding='utf-8') as text:
        return text.read()


def read_layers(path):
    layers = []
    for line in read(path).splitlines():
        line = line.rstrip('\n')
        if not line:
            continue
        name, folder, links, public = line.split('|')
        layers.append((name, folder, [l for l in links.split(';') if l], [l for l in public.split(';') if l]))
    return layers


def layer_folders(source_dir):
    """The folders of the top CMakeLists.txt's layer list, the host and the extensions included."""
    text = read(os.path.join(source_dir, 'CMakeLists.txt'))
    listed = re.search(r'foreach\(folder(.*?)\)', text, re.S).group(1)
    names = [line.split('#')[0].strip() for line in listed.splitlines()]
    return [n for n in names if n and os.path.isdir(os.path.join(source_dir, n))]


def source_files(top, skipped=()):
    for root, dirs, files in os.walk(top):
        dirs[:] = sorted(d for d in dirs if d not in skipped)
        for file in sorted(files):
            if file.endswith(SOURCES):
                yield os.path.join(root, file)


def includes(path):
    with open(path, encoding='utf-8', errors='replace') as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


class Tree:
    """Where the includes of the layer folders lead."""

    def __init__(self, source_dir, folders):
        self.source_dir = source_dir
        self.folders = sorted(folders, key=len, reverse=True)
        # A folder's headers are reached as <Name/...>, Name being the folder's own name.
        self.by_header_name = {os.path.basename(f): f for f in folders}

    def owner(self, path):
        """The layer folder that holds path (relative to the source folder), the deepest one."""
        return next((f for f in self.folders if path == f or path.startswith(f + '/')), None)

    def resolve(self, including, bracket, spelled):
        """The file (relative to the source folder) an include reaches, None for one outside the
        layers (Qt, the standard library, generated files)."""
        if bracket == '"':
            beside = os.path.normpath(os.path.join(os.path.dirname(including), spelled))
            if os.path.isfile(os.path.join(self.source_dir, beside)):
                return beside.replace(os.sep, '/')
        first, _, rest = spelled.partition('/')
        folder = self.by_header_name.get(first)
        if folder and rest:
            reached = os.path.normpath(os.path.join(folder, rest)).replace(os.sep, '/')
            if os.path.isfile(os.path.join(self.source_dir, reached)):
                return reached
        return None

    @staticmethod
    def folders_inside(path, folder):
        return path[len(folder) + 1:].split('/')[:-1]


def leaves(folder, including, bracket, spelled):
    """Whether an include with ".." in it ends outside the including file's layer folder (quoted) or
    outside the library it names first (angle brackets)."""
    if bracket == '"':
        reached = os.path.normpath(os.path.join(os.path.dirname(including), spelled)).replace(os.sep, '/')
        return not reached.startswith(folder + '/')
    reached = os.path.normpath(spelled).replace(os.sep, '/')
    return reached.startswith('..') or reached.split('/')[0] != spelled.split('/')[0]


def private_and_relative_includes(tree, folder):
    """The includes of folder's files that leave the folder through "..", reach another library's
    private folders, or bring test support into production code."""
    problems = []
    for path in source_files(os.path.join(tree.source_dir, folder)):
        shown = os.path.relpath(path, tree.source_dir).replace(os.sep, '/')
        production = not any(part in TEST_FOLDERS for part in tree.folders_inside(shown, folder))
        for number, bracket, spelled in includes(path):
            if '..' in spelled.split('/') and leaves(folder, shown, bracket, spelled):
                problems.append(f'{shown}:{number}: "{spelled}" leaves {folder} through "..": '
                                'include the header by its library\'s name')
                continue
            reached = tree.resolve(shown, bracket, spelled)
            if not production or reached is None:
                continue
            owner = tree.owner(reached)
            inside = tree.folders_inside(reached, owner) if owner else []
            if owner != folder and any(part in PRIVATE_FOLDERS for part in inside):
                problems.append(f'{shown}:{number}: includes {spelled}, private to {owner}: '
                                'make what it needs a public header of ' + os.path.basename(owner))
            elif owner == folder and any(part in TEST_FOLDERS for part in inside):
                problems.append(f'{shown}:{number}: includes the test support {spelled} in production code')
    return problems


def unlinked_includes(tree, layers):
    """The includes of each library that reach a library it does not link, or go through the source
    folders, and the links to libraries listed after it."""
    order = {name: index for index, (name, _, _, _) in enumerate(layers)}
    public = {name: [l for l in links if l in order] for name, _, _, links in layers}
    folder_of = {name: folder for name, folder, _, _ in layers}

    def seen_through(target, done):
        if target in done:
            return
        done.add(target)
        for link in public[target]:
            seen_through(link, done)

    library_folders = {folder for _, folder, _, _ in layers if folder.startswith(('Libraries/', 'Platform/'))}
    problems = []
    for name, folder, links, _ in layers:
        if folder not in library_folders:
            continue
        linked = [l for l in links if l in order]
        for link in linked:
            if order[link] > order[name]:
                problems.append(f'{folder}: links {link}, listed after it in the top CMakeLists.txt')
        visible = {name}
        for link in linked:
            seen_through(link, visible)
        seen = {folder_of[t] for t in visible}
        for path in source_files(os.path.join(tree.source_dir, folder), OTHER_TARGETS):
            shown = os.path.relpath(path, tree.source_dir).replace(os.sep, '/')
            for number, bracket, spelled in includes(path):
                if spelled.split('/')[0] in ('Libraries', 'Platform'):
                    problems.append(f'{shown}:{number}: reaches a header through the source folders')
                    continue
                reached = tree.resolve(shown, bracket, spelled)
                owner = tree.owner(reached) if reached else None
                if owner in library_folders and owner not in seen:
                    problems.append(f'{shown}:{number}: includes {spelled}, of {os.path.basename(owner)}, '
                                    f'which {name} does not link')
    return problems


def test_sources_in_production(sources_file, source_dir):
    problems = []
    if not sources_file or not os.path.exists(sources_file):
        return problems
    for line in read(sources_file).splitlines():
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
    folders = sorted(set(layer_folders(source_dir)) | {folder for _, folder, _, _ in layers})
    tree = Tree(source_dir, folders)
    problems = unlinked_includes(tree, layers)
    for folder in folders:
        problems += private_and_relative_includes(tree, folder)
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
