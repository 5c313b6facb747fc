"""tools/web-packs.py: which assets the web page's first pack takes from a trace, and the two packs
file_packager makes of them."""

import json
import pathlib
import runpy
import sys
import tempfile
import types
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "web-packs.py"
PACKAGER = pathlib.Path("/usr/share/emscripten/tools/file_packager.py")
# The tool's name has a hyphen, so it is loaded from its path rather than imported.
web_packs = types.SimpleNamespace(**runpy.run_path(str(TOOL)))

ASSETS = [
    "text_en.plist", "text_th.plist", "text_id.plist", "ox-logo.jpg", "ox-logo@5x.jpg", "ox-logo@8x.jpg",
    "ox-logo@1.5x.jpg", "loading.plist", "loading@2x.plist", "loading.png", "loading@2x.png",
    "ingame2.png", "ui_en/ui_en.png", "ui_th/ui_th.png", "pic/pic-0-0.pbm", "tender.png", "sound/click.wav",
]


class FirstPack(unittest.TestCase):
    def test_a_traced_file_brings_its_density_and_language_siblings(self):
        first = web_packs.first_pack(["text_en.plist", "ox-logo@5x.jpg", "loading.png", ""], ASSETS)
        self.assertEqual(first, sorted([
            "text_en.plist", "text_th.plist", "text_id.plist", "ox-logo.jpg", "ox-logo@5x.jpg",
            "ox-logo@8x.jpg", "ox-logo@1.5x.jpg", "loading.png", "loading@2x.png"]))

    def test_names_are_matched_whole(self):
        cases = [
            # (traced, taken besides itself)
            ("ui_en/ui_en.png", {"ui_th/ui_th.png"}),
            ("loading.plist", {"loading@2x.plist"}),
            ("pic/pic-0-0.pbm", set()),
        ]
        for traced, siblings in cases:
            with self.subTest(traced=traced):
                # "tender" holds "en" inside a word: not a language's file.
                self.assertEqual(set(web_packs.first_pack([traced], ASSETS)), {traced} | siblings)

    @unittest.skipUnless(PACKAGER.exists(), "no Emscripten file_packager")
    def test_the_two_packs_hold_every_asset_once(self):
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            assets = work / "assets"
            for name in ASSETS:
                (assets / name).parent.mkdir(parents=True, exist_ok=True)
                (assets / name).write_bytes(name.encode())
            (work / "trace.txt").write_text("ox-logo@5x.jpg\n")
            (work / "extra.bin").write_bytes(b"extra")
            sys.argv = ["web-packs.py", str(work / "trace.txt"), str(assets), str(work / "out"), str(PACKAGER),
                        f"{work / 'extra.bin'}@/usr/share/extra.bin"]
            self.assertEqual(web_packs.main(), 0)
            packed = {}
            for pack in ("first", "rest"):
                listing = json.loads((work / "out" / f"pegloom-{pack}.js.metadata").read_text())
                data = (work / "out" / f"pegloom-{pack}.data").read_bytes()
                packed[pack] = {f["filename"]: data[f["start"]:f["end"]] for f in listing["files"]}
            self.assertEqual(packed["first"], {f"/assets/{n}": n.encode() for n in
                                               ["ox-logo.jpg", "ox-logo@5x.jpg", "ox-logo@8x.jpg", "ox-logo@1.5x.jpg"]})
            self.assertEqual(set(packed["rest"]), {f"/assets/{n}" for n in ASSETS if "ox-logo" not in n} |
                             {"/usr/share/extra.bin"})
            self.assertEqual(packed["rest"]["/usr/share/extra.bin"], b"extra")


if __name__ == "__main__":
    unittest.main()
