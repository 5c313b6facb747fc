"""Copies the game's two faces from their Debian packages, with their licences beside them."""
import shutil
from pathlib import Path

FACES = {
    # A friendly handwritten face that also covers Thai (fonts-tlwg-purisa-ttf).
    "DreamOfMe": ("/usr/share/fonts/truetype/tlwg/Purisa-Bold.ttf",
                  ["/usr/share/doc/fonts-tlwg-purisa-ttf/copyright", "/usr/share/common-licenses/GPL-2"]),
    # A bold condensed face (fonts-roboto-unhinted).
    "Impact": ("/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf",
               ["/usr/share/doc/fonts-roboto-unhinted/copyright", "/usr/share/common-licenses/Apache-2.0"]),
}


def copy_fonts(assets):
    out = Path(assets) / "fonts"
    out.mkdir(parents=True, exist_ok=True)
    for name, (face, licences) in FACES.items():
        shutil.copyfile(face, out / f"{name}.ttf")
        notice = [f"fonts/{name}.ttf is {Path(face).name} from Debian, unchanged but for its file name.\n"]
        notice += [Path(p).read_text() for p in licences]
        (out / f"{name}.LICENSE.txt").write_text("\n\n".join(notice))
    return out
