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
    # Each layer's face: a folder of the platform, named headers elsewhere.
    "platform/README.md": "# platform\n\n## Face\n\n- `platform/engine/`, `platform/ui/text.h`\n\n## Internal\n",
    "platform/ui/backend.h": "",
    "platform/ui/text.cpp": '#include "platform/ui/backend.h"\n',
    "kit/README.md": "## Face\n- `kit/helper.h`\n",
    "economy/README.md": "## Face\n- `economy/money.h`\n## Internal\n- `economy/level.h`\n",
    "play/README.md": "## Face\n- `play/cannon.h`\n",
    "content/README.md": "## Face\nNothing: no layer above.\n",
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
            ("a header another layer keeps internal",
             {"play/aim.cpp": '#include "economy/level.h"\n'},
             'src/play/aim.cpp:1: "economy/level.h" is internal to layer economy '
             "(not in the face of src/economy/README.md)"),
            ("a header of a platform folder outside its face",
             {"kit/draw.cpp": '#include "platform/ui/backend.h"\n'},
             'src/kit/draw.cpp:1: "platform/ui/backend.h" is internal to layer platform '
             "(not in the face of src/platform/README.md)"),
            ("a layer without a README",
             {"popups/rate.cpp": '#include "play/cannon.h"\n'},
             'src/popups: README.md names no face (a "## Face" list of the headers offered above)'),
            ("a README without a face",
             {"services/README.md": "# services\n\nRemote values.\n", "services/x.h": ""},
             'src/services: README.md names no face (a "## Face" list of the headers offered above)'),
            ("a platform library outside the platform",
             {"play/physics.cpp": "#include <box2d/box2d.h>\n"},
             "src/play/physics.cpp:1: <box2d/box2d.h> may be included only under src/platform"),
        ]
        for name, extra, fault in cases:
            with self.subTest(name):
                self.assertIn(fault, self.faults(extra))

    def test_the_face_lets_its_headers_through(self):
        # The sound tree already includes a folder entry (platform/engine/), a
        # named header (kit/helper.h, economy/money.h) and, inside the
        # platform, a header outside its face; these add the rest of a face.
        self.assertEqual(self.faults({
            "platform/engine/deep/clock.h": "",
            "economy/save.cpp": '#include "platform/engine/deep/clock.h"\n#include "level.h"\n',
            "play/score.cpp": '#include "economy/money.h"\n#include "platform/ui/text.h"\n',
        }), [])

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
