#!/usr/bin/env python3
"""The layer check passes a tree that keeps the order and names each fault."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402

# A tree that keeps the order: every include points down or sideways.
SOUND_TREE = {
    "platform/engine/log.h": "",
    "platform/ui/text.h": '#include "platform/engine/log.h"\n#include <SDL.h>\n',
    "kit/helper.h": '#include "platform/ui/text.h"\n',
    "economy/money.h": '#include "kit/helper.h"\n#include "level.h"\n',
    "economy/level.h": "#include <vector>\n",
    "play/cannon.cpp": '#include "economy/money.h"\n',
    "content/main.cpp": '#include "play/cannon.h"\n#include "economy/money.h"\n',
}


def build(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


class CheckLayersTest(unittest.TestCase):
    def faults(self, extra):
        with tempfile.TemporaryDirectory() as root:
            build(root, {**SOUND_TREE, **extra})
            return check_layers.check(root)

    def test_a_tree_in_order_passes(self):
        self.assertEqual(self.faults({}), [])

    def test_each_fault_is_named(self):
        cases = [
            ("upward include",
             {"economy/bonus.cpp": '#include "play/cannon.h"\n'},
             'src/economy/bonus.cpp:1: layer economy includes "play/cannon.h" of layer play above it'),
            ("upward include into a layer not yet present",
             {"kit/late.h": '\n#include "services/consent.h"\n'},
             'src/kit/late.h:2: layer kit includes "services/consent.h" of layer services above it'),
            ("platform reaching the content",
             {"platform/engine/world.cpp": '#include "content/main.h"\n'},
             'src/platform/engine/world.cpp:1: layer platform includes "content/main.h" of layer content above it'),
            ("two folders of one layer include each other",
             {"platform/engine/log.cpp": '#include "platform/ui/text.h"\n'},
             "folders include each other: src/platform/engine -> src/platform/ui -> src/platform/engine"),
            ("a longer loop inside a layer",
             {"play/a/x.h": '#include "play/b/y.h"\n', "play/b/y.h": '#include "play/c/z.h"\n',
              "play/c/z.h": '#include "play/a/x.h"\n'},
             "folders include each other: src/play/a -> src/play/b -> src/play/c -> src/play/a"),
            ("a folder of no layer",
             {"extras/thing.h": ""},
             "src/extras: folder belongs to no layer (known: platform, kit, native_popups, services, "
             "adnetworks, economy, play, popups, content)"),
            ("a platform library outside the platform",
             {"play/physics.cpp": "#include <box2d/box2d.h>\n"},
             "src/play/physics.cpp:1: <box2d/box2d.h> may be included only under src/platform"),
        ]
        for name, extra, fault in cases:
            with self.subTest(name):
                self.assertIn(fault, self.faults(extra))

    def test_the_programs_exit_status_reports_faults(self):
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            build(src, SOUND_TREE)
            self.assertEqual(check_layers.main(["check_layers", src]), 0)
            build(src, {"kit/up.h": '#include "economy/money.h"\n'})
            self.assertEqual(check_layers.main(["check_layers", src]), 1)
            self.assertEqual(check_layers.main(["check_layers", os.path.join(root, "missing")]), 2)


if __name__ == "__main__":
    unittest.main()
