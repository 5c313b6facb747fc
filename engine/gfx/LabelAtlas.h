// LabelAtlas: text drawn from a sheet of equal cells, one cell per character. Cells are counted
// row by row from the sheet's top-left; character c shows cell (c - start character).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/TexturedQuad.h"

namespace engine {

class LabelAtlas : public Node {
public:
    // Autoreleased; nullptr when the sheet cannot be loaded (the texture cache logs why) or a cell
    // side is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, char startChar);
    bool init(const std::string& text, Texture2D* sheet, int itemWidth, int itemHeight, char startChar);

    const char* className() const override { return "LabelAtlas"; }

    // Cheap: only the cell rectangles are recomputed. The content size is (number of characters
    // x cell width, cell height).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    Texture2D* getTexture() const { return sheet_.get(); }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    char getStartChar() const { return startChar_; }

    // The sheet rectangle (content units, top-left origin) a character shows; no area for characters
    // before the start character or past the sheet's last cell, which take their place but stay
    // blank.
    Rect cellRect(char c) const;
    // One quad per visible character, in text order, the i-th character at x = i x cell width.
    const std::vector<TexturedQuad>& getQuads() const { return quads_; }

    // Its quads, tinted by the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Adds "text" and "pixelsPerTexel".
    void describe(NodeDescriber& out) const override;

private:
    RefPtr<Texture2D> sheet_;
    std::string text_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    char startChar_ = '0';
    std::vector<TexturedQuad> quads_;
};

}  // namespace engine
