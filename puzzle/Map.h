// One puzzle grid: which holes belong to the picture, their colours, the size class and the clues.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "puzzle/PLGridFiles.h"

class Map : public engine::Ref {
public:
    // Size classes: a single puzzle up to 7 wide, a wider single puzzle, a piece of a four-part one.
    static constexpr int kSizeSmall = 0;
    static constexpr int kSizeLarge = 1;
    static constexpr int kSizePiece = 2;
    static constexpr int kWidestSmall = 7;
    // Room for a clue of a 12-hole line (at most 6 runs) and its NUL.
    static constexpr int kHintBufferSize = 7;

    // A grid read from entry `index` of `grids` (the only entry of a single puzzle, whatever
    // `index`); autoreleased, or nullptr when the bitmap cannot be read.
    static Map* create(const PLGridList& grids, int index);

    Map() = default;
    bool init(const PLGridList& grids, int index);

    // Holes are (column, row) from the top-left; holes outside the grid are empty.
    bool isOccupyAt(int x, int y) const;
    // 0xRRGGBB of a filled hole; 0 for an empty hole, a hole outside the grid or a grid without colours.
    int getRGB(int x, int y) const;

    // The runs of a line as one character each ('0' + length: "1".."9", then ":", ";", "<" for
    // 10..12); an index outside the grid writes "". `out` holds at least kHintBufferSize bytes.
    void getHintAtRow(int row, char* out) const;
    void getHintAtCol(int col, char* out) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getSize() const { return size_; }
    bool hasColours() const { return !colours_.empty(); }

protected:
    ~Map() override = default;

private:
    int indexOf(int x, int y) const;
    void writeHint(int first, int step, int count, char* out) const;

    int width_ = 0;
    int height_ = 0;
    int size_ = kSizeSmall;
    std::vector<int> cells_;
    std::vector<int> colours_;  // empty when the colour file could not be read
};
