#!/usr/bin/env python3
"""Tests of the layer check and the README check, each on a small tree of its own: the tree passes,
and every shape the checks exist to refuse, added to it, fails with a line naming it."""

import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import LayerCheck  # noqa: E402
import ReadmeCheck  # noqa: E402

LAYER_LIST = """foreach(folder
    Platform/Core               # -
    Libraries/Alpha             # Core
    Libraries/Beta              # Alpha Core
    Libraries/Gamma             # Core
    Host)
  add_subdirectory(${folder})
endforeach()
"""


def read(path):
    with open(path, encoding='utf-8') as text:
        return text.read()


def write(top, path, text=''):
    full = os.path.join(top, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', encoding='utf-8') as out:
        out.write(textwrap.dedent(text))


def run_with(top, path, text, check):
    """check() while the file at path holds text instead of what it holds."""
    original = read(os.path.join(top, path))
    write(top, path, text)
    try:
        return check()
    finally:
        write(top, path, original)


def run(check, *arguments):
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        result = check(*arguments)
    return result, printed.getvalue()


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.top = self.folder.name
        write(self.top, 'CMakeLists.txt', LAYER_LIST)
        for folder in ('Platform/Core', 'Libraries/Alpha', 'Libraries/Beta', 'Libraries/Gamma', 'Host'):
            write(self.top, folder + '/CMakeLists.txt')
        write(self.top, 'layers.txt', 'Core|Platform/Core||\nAlpha|Libraries/Alpha|Core|Core\n'
                                      'Beta|Libraries/Beta|Alpha;Core|Alpha\nGamma|Libraries/Gamma|Core|Core\n'
                                      'HostServices|Host|Beta|\n')
        write(self.top, 'Platform/Core/Public.h')
        write(self.top, 'Platform/Core/testing/CpuTime.h')
        write(self.top, 'Libraries/Alpha/Alpha.h', '#include <Core/Public.h>\n')
        write(self.top, 'Libraries/Alpha/impl/Private.h')
        write(self.top, 'Libraries/Alpha/impl/Alpha.cpp', '#include "Private.h"\n#include <Alpha/impl/Private.h>\n')
        write(self.top, 'Libraries/Alpha/src/Inner.h')
        write(self.top, 'Libraries/Alpha/testing/Support.h')
        write(self.top, 'Libraries/Alpha/tests/AlphaTests.cpp',
              '#include <Alpha/testing/Support.h>\n#include "../testing/Support.h"\n')
        write(self.top, 'Libraries/Beta/Beta.h', '#include <Alpha/Alpha.h>\n')
        write(self.top, 'Libraries/Beta/impl/Beta.cpp', '#include <Beta/Beta.h>\n#include "../Beta.h"\n')
        # Tests see everything they link, private folders and test support included.
        write(self.top, 'Libraries/Beta/tests/BetaTests.cpp',
              '#include <Alpha/impl/Private.h>\n#include <Alpha/src/Inner.h>\n#include <Core/testing/CpuTime.h>\n')
        write(self.top, 'Libraries/Gamma/Gamma.h', '#include <Core/Public.h>\n')
        write(self.top, 'Host/main.cpp', '#include <Beta/Beta.h>\n#include "Job.h"\n')
        write(self.top, 'Host/Job.h')
        write(self.top, 'Host/testing/HostSupport.h')

    def tearDown(self):
        self.folder.cleanup()

    def check(self):
        return run(LayerCheck.main, os.path.join(self.top, 'layers.txt'), self.top)

    def test_the_tree_passes(self):
        result, printed = self.check()
        self.assertEqual(result, 0, printed)

    def test_each_shape_outside_the_layers_fails(self):
        shapes = [
            ('Libraries/Beta/impl/Beta.cpp', '#include "Alpha/impl/Private.h"', 'private to Libraries/Alpha'),
            ('Libraries/Beta/impl/Beta.cpp', '#include <Alpha/impl/Private.h>', 'private to Libraries/Alpha'),
            ('Libraries/Beta/impl/Beta.cpp', '#  include <Alpha/src/Inner.h>', 'private to Libraries/Alpha'),
            ('Libraries/Beta/Beta.h', '#include "Alpha/src/Inner.h"', 'private to Libraries/Alpha'),
            ('Libraries/Beta/impl/Beta.cpp', '#include "Core/testing/CpuTime.h"', 'private to Platform/Core'),
            ('Libraries/Beta/impl/Beta.cpp', '#include <Alpha/testing/Support.h>', 'private to Libraries/Alpha'),
            ('Libraries/Alpha/impl/Alpha.cpp', '#include "../testing/Support.h"', 'test support'),
            ('Libraries/Alpha/impl/Alpha.cpp', '#include <Alpha/testing/Support.h>', 'test support'),
            ('Libraries/Alpha/Alpha.h', '#include "testing/Support.h"', 'test support'),
            ('Host/main.cpp', '#include "testing/HostSupport.h"', 'test support'),
            ('Host/main.cpp', '#include <Alpha/src/Inner.h>', 'private to Libraries/Alpha'),
            ('Libraries/Beta/impl/Beta.cpp', '#include "../../Alpha/Alpha.h"', 'leaves Libraries/Beta'),
            ('Libraries/Beta/impl/Beta.cpp', '#include <Alpha/../Gamma/Gamma.h>', 'leaves Libraries/Beta'),
            ('Libraries/Beta/impl/Beta.cpp', '#include <Libraries/Alpha/Alpha.h>', 'through the source folders'),
            ('Libraries/Beta/impl/Beta.cpp', '#include <Gamma/Gamma.h>', 'which Beta does not link'),
            ('Libraries/Alpha/impl/Alpha.cpp', '#include "Beta/Beta.h"', 'which Alpha does not link'),
        ]
        for path, line, expected in shapes:
            with self.subTest(path=path, line=line):
                added = read(os.path.join(self.top, path)) + line + '\n'
                result, printed = run_with(self.top, path, added, self.check)
                self.assertEqual(result, 1, printed)
                self.assertIn(expected, printed)
                self.assertIn(path, printed)

    def test_a_library_linking_one_listed_after_it_fails(self):
        write(self.top, 'layers.txt', read(os.path.join(self.top, 'layers.txt')).replace(
            'Alpha|Libraries/Alpha|Core|Core', 'Alpha|Libraries/Alpha|Core;Gamma|Core'))
        result, printed = self.check()
        self.assertEqual(result, 1)
        self.assertIn('links Gamma, listed after it', printed)

    def test_a_production_target_compiling_test_support_fails(self):
        write(self.top, 'sources.txt', f'Alpha|{self.top}/Libraries/Alpha/impl/Alpha.cpp\n'
                                       f'Alpha|{self.top}/Libraries/Alpha/testing/Support.cpp\n')
        result, printed = run(LayerCheck.main, os.path.join(self.top, 'layers.txt'), self.top,
                              os.path.join(self.top, 'sources.txt'))
        self.assertEqual(result, 1)
        self.assertIn('Alpha compiles the test support Libraries/Alpha/testing/Support.cpp', printed)


class ReadmeCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.top = self.folder.name
        write(self.top, 'CMakeLists.txt', 'foreach(folder\n    Platform/Core\n    Libraries/Kinetra\n    Host)\n'
                                          'endforeach()\n')
        write(self.top, 'Platform/Core/CMakeLists.txt')
        write(self.top, 'Platform/Core/impl/LibraryHandler.cpp', '{"Kinetra", "BEHAVIOR_SOURCE"},\n')
        write(self.top, 'Platform/Core/README.md', '# Core\n')
        write(self.top, 'bench/CMakeLists.txt', '# velmora_bench(Name Library...)\n'
                                                'foreach(name KinetraGraphBench)\n'
                                                '  velmora_bench(${name} Kinetra)\nendforeach()\n')
        write(self.top, 'Libraries/Kinetra/CMakeLists.txt', 'velmora_test(KinetraTests SOURCES tests/NodeTests.cpp)\n')
        write(self.top, 'Libraries/Kinetra/INode.h', '// INode, a node of a behaviour graph.\n#pragma once\n')
        write(self.top, 'Libraries/Kinetra/impl/Node.cpp')
        write(self.top, 'Libraries/Kinetra/tests/NodeTests.cpp')
        self.readme = textwrap.dedent("""\
            # Kinetra

            Serves "BEHAVIOR_SOURCE"; nodes in `impl/Node.cpp`, see also `Host/main.cpp`; the host's
            own tests are `HostKinetraTests`; the export is `application/json`.

            ## Benchmarks

            - `KinetraGraphBench`: graphs.

            ## Public headers

            - `INode.h`: INode, a node of a behaviour graph.

            ## Tests

            - `KinetraTests`: nodes.
            """)
        write(self.top, 'Libraries/Kinetra/README.md', self.readme)
        write(self.top, 'Host/CMakeLists.txt', 'velmora_test(HostKinetraTests SOURCES tests/HostTests.cpp)\n')
        write(self.top, 'Host/main.cpp')
        write(self.top, 'Host/README.md', '# Host\n\n## Tests\n\n- `HostKinetraTests`: the host.\n')

    def tearDown(self):
        self.folder.cleanup()

    def check(self):
        return run(ReadmeCheck.main, self.top)

    def test_the_tree_passes(self):
        result, printed = self.check()
        self.assertEqual(result, 0, printed)

    def test_each_difference_between_the_readme_and_the_tree_fails(self):
        kinetra = 'Libraries/Kinetra/README.md'
        cases = [
            # A name found only inside a longer one (HostKinetraTests) is not named.
            (kinetra, self.readme.replace('- `KinetraTests`: nodes.\n', ''), 'does not name test KinetraTests'),
            (kinetra, self.readme.replace('`impl/Node.cpp`', '`impl/Hierarchy`'), 'names impl/Hierarchy, which does'),
            (kinetra, self.readme + '- `tests/data/gone.json`: a fixture.\n', 'names tests/data/gone.json'),
            (kinetra, self.readme.replace('`KinetraTests`: nodes.', '`KinetraTests`: nodes.\n- `KinetraOldTests`: x.'),
             'lists the test KinetraOldTests, which no CMake file adds'),
            (kinetra, self.readme.replace('- `KinetraGraphBench`: graphs.', ''), 'does not name benchmark KinetraGraphBench'),
            (kinetra, self.readme.replace('"BEHAVIOR_SOURCE"', '"BEHAVIOUR_SOURCE"'), 'does not name id BEHAVIOR_SOURCE'),
            (kinetra, self.readme.replace('INode, a node', 'INode, the node'), 'describes INode.h otherwise'),
            (kinetra, self.readme.replace('- `INode.h`', '- `IGone.h`: x.\n- `INode.h`'), 'lists IGone.h, which is not'),
            (kinetra, self.readme.replace('- `INode.h`: INode, a node of a behaviour graph.\n', ''),
             'does not name header INode.h'),
            ('Libraries/Kinetra/INode.h', '#pragma once\n// INode, a node of a behaviour graph.\n',
             'INode.h does not open with one line'),
            ('Libraries/Kinetra/INode.h', '// ' + 'x' * 120 + '.\n', 'INode.h does not open with one line'),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, expected=expected):
                result, printed = run_with(self.top, path, text, self.check)
                self.assertEqual(result, 1, printed)
                self.assertIn(expected, printed)


if __name__ == '__main__':
    unittest.main()
