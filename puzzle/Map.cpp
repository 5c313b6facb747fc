/*
 * Loads one grid from its bitmap and optional colour file, then answers queries on it. Cells and
 * colours are flat row-by-row vectors sharing one index, and the coordinate queries pass through
 * the same bounds check.
 */
#include "puzzle/Map.h"

#include <string>
#include <utility>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "puzzle/PLGridFileParser.h"

Map* Map::create(const PLGridList& grids, int index) {
    return engine::createAutoreleased<Map>(grids, index);
}

bool Map::init(const PLGridList& grids, int index) {
    const PLGridFiles* files = nullptr;
    if (grids.size() == 1) {
        files = &grids.front();
        // Provisional: the width that separates small from large is known only after parsing.
        size_ = kSizeSmall;
    } else if (index >= 0 && static_cast<size_t>(index) < grids.size()) {
        files = &grids[static_cast<size_t>(index)];
        size_ = kSizePiece;
    } else {
        return false;
    }
    engine::log("Reading 1 %s", files->bitmap.c_str());
    engine::log("Reading 2 %s", files->colour.c_str());

    const engine::FileUtils& fileUtils = engine::FileUtils::shared();
    std::string text;
    PLGridFileParser::Bitmap bitmap;
    if (!fileUtils.readText(files->bitmap, text) || !PLGridFileParser::parseBitmap(text, bitmap)) {
        engine::log("%s read error ", files->bitmap.c_str());
        return false;
    }
    width_ = bitmap.width;
    height_ = bitmap.height;
    cells_ = std::move(bitmap.cells);
    // Colours are optional, so a failed read leaves them empty and the grid still loads. This must
    // follow the bitmap, whose size fixes how many triples are read.
    if (fileUtils.readText(files->colour, text)) {
        colours_ = PLGridFileParser::parseColours(text, width_, height_);
    }
    // A single grid 7 wide stays small and one 8 wide becomes large; height plays no part, and
    // pieces keep their class.
    if (size_ == kSizeSmall && width_ > kWidestSmall) size_ = kSizeLarge;
    return true;
}

int Map::indexOf(int x, int y) const {
    // Both axes are tested because a column past the edge would land in the next row: at width 5,
    // (5, 0) would give index 5, which is (0, 1).
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return -1;
    return x + y * width_;
}

bool Map::isOccupyAt(int x, int y) const {
    int index = indexOf(x, y);
    return index >= 0 && cells_[static_cast<size_t>(index)] > 0;
}

int Map::getRGB(int x, int y) const {
    if (!isOccupyAt(x, y) || colours_.empty()) return 0;
    return colours_[static_cast<size_t>(indexOf(x, y))];
}

void Map::getHintAtRow(int row, char* out) const {
    if (row < 0 || row >= height_) {
        out[0] = '\0';
        return;
    }
    writeHint(row * width_, 1, width_, out);
}

void Map::getHintAtCol(int col, char* out) const {
    if (col < 0 || col >= width_) {
        out[0] = '\0';
        return;
    }
    // Stepping by the width walks down the column: column 2 at width 5 visits 2, 7, 12.
    writeHint(col, width_, height_, out);
}

void Map::writeHint(int first, int step, int count, char* out) const {
    int length = 0;
    int run = 0;
    // One step past the end closes a run that touches the edge. Filled, filled, empty, filled
    // writes "21", the final 1 coming from that extra step.
    for (int i = 0; i <= count; ++i) {
        if (i < count && cells_[static_cast<size_t>(first + i * step)] > 0) {
            ++run;
        } else if (run != 0) {
            out[length++] = static_cast<char>('0' + run);
            run = 0;
        }
    }
    out[length] = '\0';
}
