#!/usr/bin/env python3
"""The library maps: each library's README.md names every public header of the library, every
test binary and CTest test its CMake files add, every service id it serves (builtInRequests) and
every benchmark that measures it. Prints what a README leaves out and fails when anything is.
"""

import os
import re
import sys

SKIPPED = {'impl', 'tests', 'resources', 'data', 'macos'}
TEST = re.compile(r'\b(?!add_test)[a-z]+_test\(\s*([A-Za-z0-9_]+)|\badd_test\(\s*NAME\s+([A-Za-z0-9_.]+)')
BENCH = re.compile(r'\bvelmora_(?:document_)?bench\(\s*([A-Za-z0-9_]+)([^)]*)\)')
REQUEST = re.compile(r'\{"([A-Za-z0-9_]+)",\s*"([A-Za-z0-9_]+)"\}')


def folders(source):
    text = open(os.path.join(source, 'CMakeLists.txt'), encoding='utf-8').read()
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
            for match in TEST.finditer(open(os.path.join(here, 'CMakeLists.txt'), encoding='utf-8').read()):
                name = match.group(1) or match.group(2)
                if '$' not in name:
                    yield name.split('.')[0] if match.group(2) and name.endswith(('.0', '.1')) else name


def main(source):
    listed = folders(source)
    by_name = {os.path.basename(f): f for f in listed}
    by_name['HostServices'] = 'Host'
    by_name['HostDocuments'] = 'Host'
    missing = {f: [] for f in listed}
    readme = {}
    for folder in listed:
        path = os.path.join(source, folder, 'README.md')
        readme[folder] = open(path, encoding='utf-8').read() if os.path.isfile(path) else None
        if readme[folder] is None:
            missing[folder].append('README.md itself')
    def names(folder, text):
        return readme[folder] is not None and (text in readme[folder])
    for folder in listed:
        root = os.path.join(source, folder)
        nested = [f for f in listed if f != folder and f.startswith(folder + '/')]
        for header in public_headers(root):
            if any(os.path.join(root, header).startswith(os.path.join(source, n) + '/') for n in nested):
                continue
            if not names(folder, os.path.basename(header)):
                missing[folder].append('header ' + header)
        for test in cmake_tests(root):
            if not names(folder, test):
                missing[folder].append('test ' + test)
    handler = open(os.path.join(source, 'Platform/Core/impl/LibraryHandler.cpp'), encoding='utf-8').read()
    for library, service in REQUEST.findall(handler):
        folder = by_name.get(library)
        if folder and not names(folder, service):
            missing[folder].append('id ' + service)
    bench = open(os.path.join(source, 'bench/CMakeLists.txt'), encoding='utf-8').read()
    for name, links in BENCH.findall(bench):
        owners = [by_name[l] for l in links.split() if l in by_name] or ['Host']
        if not any(names(o, name) for o in owners):
            missing[owners[0]].append('benchmark ' + name)
    failed = False
    for folder in listed:
        for what in missing[folder]:
            print(f'{folder}/README.md does not name {what}')
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else '.'))
