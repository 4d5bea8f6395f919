#!/usr/bin/env python3
"""The library maps: each library's README.md names every public header of the library, every
test binary and CTest test its CMake files add, every service id it serves (builtInRequests) and
every benchmark that measures it, each as a whole word; every name it lists exists.

Each public header opens with one line saying what it holds ("// <sentence>."), and the README's
line for the header ("- `<path>`: <sentence>.") is that same sentence. Prints each difference and
fails when there is any.
"""

import os
import re
import sys

# Folders whose headers are no part of a library's face.
SKIPPED = {'impl', 'src', 'tests', 'resources', 'data', 'macos'}
TEST = re.compile(r'\b(?!add_test)[a-z]+_test\(\s*([A-Za-z0-9_]+)|\badd_test\(\s*NAME\s+([A-Za-z0-9_.]+)')
BENCH = re.compile(r'\bvelmora_(?:document_)?bench\(\s*([A-Za-z0-9_]+)([^)]*)\)')
BENCH_OF_VARIABLE = re.compile(r'\bvelmora_(?:document_)?bench\(\s*\$\{(\w+)\}([^)]*)\)')
REQUEST = re.compile(r'\{"([A-Za-z0-9_]+)",\s*"([A-Za-z0-9_]+)"\}')
ITEM = re.compile(r'^- `([^`]+)`(?::\s*(.*))?$')
FIRST_LINE = re.compile(r'^// ([A-Z0-9"\'].*\.)$')
LONGEST_FIRST_LINE = 120
# A backticked token taken for a file of the tree: it has a folder or a source file's suffix.
SOURCE_SUFFIX = re.compile(r'\.(h|hpp|cpp|mm|py|sh|cmake|qrc)$')
# A media type ("multipart/byteranges") names no file.
MEDIA_TYPE = re.compile(r'^(application|audio|font|image|multipart|text|video)/[A-Za-z0-9.+-]+$')
NOT_A_PATH = ('...', '\u2026', '://', '*', '<', '>', '$', '{', '(', '=', ' ', ',')
TEST_OR_BENCH_NAME = re.compile(r'^[A-Z][A-Za-z0-9_]*(Tests|Bench)$')
ID = re.compile(r'"([A-Z][A-Z0-9_]+)"')


def read(path):
    with open(path, encoding='utf-8') as text:
        return text.read()


def folders(source):
    text = read(os.path.join(source, 'CMakeLists.txt'))
    listed = re.search(r'foreach\(folder(.*?)\)', text, re.S).group(1)
    names = [line.split('#')[0].strip() for line in listed.splitlines()]
    return [n for n in names if n and os.path.isfile(os.path.join(source, n, 'CMakeLists.txt'))]


def public_headers(root):
    for here, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED)
        for name in sorted(files):
            if name.endswith('.h'):
                yield os.path.relpath(os.path.join(here, name), root)


def cmake_tests(root):
    for here, dirs, files in os.walk(root):
        dirs.sort()
        if 'CMakeLists.txt' in files:
            for match in TEST.finditer(read(os.path.join(here, 'CMakeLists.txt'))):
                name = match.group(1) or match.group(2)
                if '$' not in name:
                    yield name.split('.')[0] if match.group(2) and name.endswith(('.0', '.1')) else name


def benchmarks(text):
    """(name, links) of each benchmark bench/CMakeLists.txt adds, those of a foreach over names included."""
    text = '\n'.join(line.split('#')[0] for line in text.splitlines())
    found = []
    for loop in re.finditer(r'\bforeach\(\s*(\w+)\s+([^)]*)\)(.*?)\bendforeach\(', text, re.S):
        variable, names, body = loop.groups()
        for name, links in BENCH_OF_VARIABLE.findall(body):
            if name == variable:
                found += [(each, links) for each in names.split()]
    return found + BENCH.findall(text)


def tree_files(source):
    """Every file and folder of the source tree (build folders and hidden ones left out), relative."""
    found = set()
    for here, dirs, files in os.walk(source):
        dirs[:] = [d for d in dirs if not d.startswith('.') and not (here == source and d == 'build')]
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(here, name), source).replace(os.sep, '/'))
    return found


def readme_items(text):
    """(section, name, text) of each "- `name`: text" line, the text joined over its indented lines."""
    section = ''
    lines = text.split('\n')
    items = []
    for index, line in enumerate(lines):
        if line.startswith('## '):
            section = line[3:].strip()
        match = ITEM.match(line)
        if not match:
            continue
        described = match.group(2)
        following = index + 1
        while described is not None and following < len(lines) and lines[following].startswith('  '):
            described += ' ' + lines[following].strip()
            following += 1
        items.append((section, match.group(1), described))
    return items


def first_line(path):
    with open(path, encoding='utf-8', errors='replace') as text:
        return text.readline().rstrip('\n')


def whole_word(text, name):
    return re.search(r'(?<![A-Za-z0-9_])' + re.escape(name) + r'(?![A-Za-z0-9_])', text) is not None


def section_text(text, title):
    match = re.search(r'^## ' + re.escape(title) + r'\n(.*?)(?=^## |\Z)', text, re.M | re.S)
    return match.group(1) if match else ''


class Tree:
    """The files and folders of the source tree, to look up the names a README gives."""

    def __init__(self, source, listed):
        self.files = tree_files(source)
        self.library_folder = {os.path.basename(f): f for f in listed}
        self.by_folder = {}
        self.by_stem = {}
        for path in self.files:
            self.by_folder.setdefault(os.path.dirname(path), []).append(path)
            name = path.rsplit('/', 1)[-1]
            self.by_stem.setdefault(name, []).append(path)
            if '.' in name:
                self.by_stem.setdefault(name.split('.')[0], []).append(path)

    def _has(self, path):
        # A class may be named without its suffix: impl/Hierarchy for impl/Hierarchy.h and .cpp.
        return path in self.files or any(f.startswith(path + '.') for f in self.by_folder.get(os.path.dirname(path), []))

    def exists(self, folder, token):
        """Whether token names a file or folder of the tree as the README of folder gives it: from the
        library's folder, from the top of the tree, inside another library named first, or below the
        library's folder with the sub-folders that hold it left out (diagram/impl/DiagramGraph given
        as impl/DiagramGraph where the text is about charts)."""
        token = token.rstrip('/')
        first, _, rest = token.partition('/')
        if rest and first in self.library_folder and self._has(self.library_folder[first] + '/' + rest):
            return True
        if self._has(token) or self._has(folder + '/' + token):
            return True
        name = token.rsplit('/', 1)[-1]
        for path in self.by_stem.get(name, []):
            if not path.startswith(folder + '/'):
                continue
            stem = path if path.rsplit('/', 1)[-1] == name else path[:path.rindex('.')]
            if stem.endswith('/' + token):
                return True
        return False


def path_tokens(text):
    for token in re.findall(r'`([^`\n]+)`', text):
        if any(part in token for part in NOT_A_PATH) or token.startswith(('-', '~', ':', '/', '.', 'build/')) \
                or MEDIA_TYPE.match(token):
            continue
        if '/' in token or SOURCE_SUFFIX.search(token):
            yield token


def check_headers(folder, root, text, items, nested, problems):
    listed = {name: described for section, name, described in items if section == 'Public headers'}
    headers = []
    for header in public_headers(root):
        if any(os.path.join(root, header).startswith(n + os.sep) for n in nested):
            continue
        headers.append(header)
        line = first_line(os.path.join(root, header))
        match = FIRST_LINE.match(line)
        if not match or len(line) > LONGEST_FIRST_LINE:
            problems.append(f'{folder}/{header} does not open with one line saying what it holds '
                            f'("// <sentence>.", at most {LONGEST_FIRST_LINE} characters)')
            continue
        if header not in listed:
            problems.append(f'{folder}/README.md does not name header {header} ("- `{header}`: {match.group(1)}")')
        elif listed[header] != match.group(1):
            problems.append(f'{folder}/README.md describes {header} otherwise than its first line: '
                            f'"{listed[header]}" against "{match.group(1)}"')
    for name in listed:
        if name not in headers:
            problems.append(f'{folder}/README.md lists {name}, which is not a public header of {folder}')


def check_names_listed(folder, text, items, tree, tests, benchmarks, ids, problems):
    for section, name, _ in items:
        if section == 'Tests' and name not in tests and '<' not in name:
            problems.append(f'{folder}/README.md lists the test {name}, which no CMake file adds')
        elif section == 'Benchmarks' and name not in benchmarks:
            problems.append(f'{folder}/README.md lists the benchmark {name}, which bench/CMakeLists.txt does not add')
    for token in set(re.findall(r'`([^`\n]+)`', text)):
        if TEST_OR_BENCH_NAME.match(token) and token not in tests and token not in benchmarks \
                and not tree.exists(folder, token):
            problems.append(f'{folder}/README.md names {token}, which is neither a test, a benchmark nor a file')
    for token in sorted(set(path_tokens(text))):
        if not tree.exists(folder, token):
            problems.append(f'{folder}/README.md names {token}, which does not exist')
    for served in ID.findall(section_text(text, 'Ids')):
        if served not in ids:
            problems.append(f'{folder}/README.md lists the id "{served}", which no library serves')


def main(source):
    listed = folders(source)
    by_name = {os.path.basename(f): f for f in listed}
    by_name['HostServices'] = 'Host'
    by_name['HostDocuments'] = 'Host'
    tree = Tree(source, listed)
    problems = []
    readme = {}
    for folder in listed:
        path = os.path.join(source, folder, 'README.md')
        readme[folder] = read(path) if os.path.isfile(path) else None
        if readme[folder] is None:
            problems.append(f'{folder}/README.md is missing')

    def names(folder, name):
        return readme[folder] is not None and whole_word(readme[folder], name)

    tests_of = {folder: list(cmake_tests(os.path.join(source, folder))) for folder in listed}
    tests = {test for found in tests_of.values() for test in found}
    handler = read(os.path.join(source, 'Platform/Core/impl/LibraryHandler.cpp'))
    requests = REQUEST.findall(handler)
    bench = read(os.path.join(source, 'bench/CMakeLists.txt'))
    benchmarked = benchmarks(bench)

    for folder in listed:
        if readme[folder] is None:
            continue
        root = os.path.join(source, folder)
        nested = [os.path.join(source, f) for f in listed if f != folder and f.startswith(folder + '/')]
        items = readme_items(readme[folder])
        check_headers(folder, root, readme[folder], items, nested, problems)
        for test in tests_of[folder]:
            if not names(folder, test):
                problems.append(f'{folder}/README.md does not name test {test}')
        check_names_listed(folder, readme[folder], items, tree, tests, {name for name, _ in benchmarked},
                           {service for _, service in requests}, problems)
    for library, service in requests:
        folder = by_name.get(library)
        if folder and readme[folder] is not None and not names(folder, service):
            problems.append(f'{folder}/README.md does not name id {service}')
    for name, links in benchmarked:
        owners = [by_name[link] for link in links.split() if link in by_name] or ['Host']
        if not any(names(owner, name) for owner in owners):
            problems.append(f'{owners[0]}/README.md does not name benchmark {name}')

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else '.'))
