#!/usr/bin/python3
"""Builds every generated asset of the game under assets/ from the sources in tools/art/.

Run tools/install-art-deps once, then: tools/art/build.py [step ...]
Steps: fonts texts atlases images sounds embedded anims manifest sheet (default: all, in order).
The game's build never runs this; its output is committed.
"""
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

ROOT = HERE.parent.parent
ASSETS = ROOT / "assets"


def main(argv):
    import steps
    order = list(steps.STEPS)
    wanted = argv or order
    unknown = [s for s in wanted if s not in steps.STEPS]
    if unknown:
        sys.exit(f"unknown step(s): {' '.join(unknown)}; steps are: {' '.join(order)}")
    with tempfile.TemporaryDirectory(prefix="pegloom-art-") as work:
        context = steps.Context(ROOT, ASSETS, Path(work))
        for name in order:
            if name in wanted:
                print(f"== {name}", flush=True)
                steps.STEPS[name](context)


if __name__ == "__main__":
    main(sys.argv[1:])
