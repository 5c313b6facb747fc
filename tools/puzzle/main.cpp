// pegloom-puzzle: checks puzzle grids for a unique solution that line logic alone reaches.
#include <iostream>

#include "tools/puzzle/PuzzleTool.h"

int main(int argc, char** argv) {
    return PuzzleTool::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
