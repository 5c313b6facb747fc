// The three asset paths of one puzzle grid, and a chapter's ordered list of them.
#pragma once

#include <string>
#include <vector>

struct PLGridFiles {
    std::string bitmap;   // which holes are filled (".pbm", plain bitmap)
    std::string picture;  // the colour picture shown once solved (".png")
    std::string colour;   // the colour of every hole (".pbm", plain pixmap)
};

// One entry for a single puzzle, four (pieces 0..3) for a four-part puzzle.
using PLGridList = std::vector<PLGridFiles>;
