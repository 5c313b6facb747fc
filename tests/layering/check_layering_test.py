"""tools/check-layering on small trees: each kind of breach fails with its own message, a clean
tree and a listed cycle pass."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-layering"


def run(files, known_cycles=""):
    with tempfile.TemporaryDirectory() as root:
        root = pathlib.Path(root)
        (root / "tools").mkdir()
        (root / "tools" / "layering-cycles.txt").write_text(known_cycles)
        for path, text in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        result = subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True)
        return result.returncode, result.stderr


CLEAN = {
    "engine/core/Node.h": '#include <string>\n',
    "engine/gfx/Renderer.cpp": '#include "engine/core/Node.h"\n',
    "engine/gfx/gl/GlRenderer.cpp": '#include <GLES2/gl2.h>\n#include "engine/gfx/Renderer.h"\n',
    "engine/platform/egl/Offscreen.cpp": '#include <EGL/egl.h>\n#include "engine/gfx/gl/GlRenderer.h"\n',
    "engine/platform/desktop/Window.cpp": '#include <SDL.h>\n#include "engine/gfx/soft/Soft.h"\n',
    "app/main.cpp": '#include "engine/platform/desktop/Window.h"\n#include "menus/Menu.h"\n',
    "menus/Menu.cpp": '#include "engine/core/Node.h"\n#include "puzzle/Board.h"\n',
    "puzzle/Board.h": '#include "engine/core/Node.h"\n',
}


class CheckLayeringTest(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        self.assertEqual(run(CLEAN), (0, ""))

    def test_each_breach_fails_with_its_reason(self):
        cases = [
            ("engine/core/Director.cpp", '#include "menus/Menu.h"\n', "the engine includes the game's"),
            ("engine/gfx/Texture.cpp", '#include <GLES2/gl2.h>\n', "belongs in engine/gfx/gl"),
            ("menus/Sound.cpp", '#include <SDL_mixer.h>\n', "belongs in engine/platform/desktop"),
            ("engine/gfx/soft/Soft.cpp", '#include <EGL/egl.h>\n', "belongs in engine/platform/egl"),
            ("app/Bridge.cpp", '#include <jni.h>\n', "belongs in engine/platform/android"),
            ("engine/gfx/Label.cpp", '#include <hb.h>\n', "belongs in engine/gfx/freetype"),
            ("engine/gfx/Shader.h", '#include "engine/gfx/soft/Rasterizer.h"\n', "the core includes"),
            ("engine/gfx/soft/Soft.cpp", '#include "engine/gfx/gl/GlRenderer.h"\n', "engine/gfx/soft includes"),
            ("menus/Menu.h", '#include "engine/gfx/gl/GlRenderer.h"\n', "only the entry points"),
            ("puzzle/Board.cpp", '#include "menus/Menu.h"\n', "a new cycle between folders: menus -> puzzle"),
        ]
        for path, text, reason in cases:
            with self.subTest(path=path, text=text):
                code, errors = run({**CLEAN, path: text})
                self.assertEqual(code, 1)
                self.assertIn(reason, errors)

    def test_a_listed_cycle_passes_and_a_larger_one_does_not(self):
        cycle = {**CLEAN, "puzzle/Board.cpp": '#include "menus/Menu.h"\n'}
        self.assertEqual(run(cycle, "menus puzzle  # the board and its menu\n")[0], 0)
        larger = {**cycle, "progress/Store.h": '#include "puzzle/Board.h"\n',
                  "menus/Saved.cpp": '#include "progress/Store.h"\n'}
        code, errors = run(larger, "menus puzzle\n")
        self.assertEqual(code, 1)
        self.assertIn("a new cycle", errors)

    def test_a_broken_cycle_asks_for_the_list_to_shrink(self):
        code, errors = run(CLEAN, "menus puzzle\n")
        self.assertEqual(code, 0)
        self.assertIn("update tools/layering-cycles.txt", errors)


if __name__ == "__main__":
    unittest.main()
