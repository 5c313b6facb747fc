// LabelTTF: text in a TrueType font, laid out (wrapped to a fixed width, aligned in a fixed box)
// and rasterised into an RGBA texture the renderer draws as one quad. The glyphs are stored in
// the fill colour with their coverage as alpha; the node's colour and opacity tint that when
// drawn. The layout counts design units, so a size-30 font is about 30 units tall; the texture
// is drawn with the font at the window's density (ImageDensity::windowDensity), as sharp as the
// screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class LabelTTF : public Node {
public:
    // ---- creation (autoreleased; never nullptr) ----
    // One line per '\n', as wide as the text, lines centred on each other.
    static LabelTTF* create(const std::string& text, const std::string& fontFile, float fontSize);
    // A fixed box: a width above 0 wraps the text at word boundaries within it; a height above 0
    // fixes the height (text beyond it is cut). A side of 0 fits the text.
    static LabelTTF* create(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::Top);
    // A font that does not load leaves the label empty (no texture; content size the fixed box,
    // or 0 x 0) with one log line.
    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
              TextHAlignment hAlignment, TextVAlignment vAlignment);

    const char* className() const override { return "LabelTTF"; }

    // ---- properties (each change lays the text out again) ----
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontFile_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    void setFontFillColor(const Color3B& color);
    const Color3B& getFontFillColor() const { return fillColor_; }

    // ---- result ----
    // The lines as laid out, top to bottom.
    const std::vector<std::string>& getLines() const { return lines_; }
    // The text block, the content size at the window's density; nullptr when there is nothing to
    // show.
    Texture2D* getTexture() const { return texture_.get(); }

    // The text block from the content's origin.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Adds "text" and "pixelsPerTexel".
    void describe(NodeDescriber& out) const override;

private:
    void relayout();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Center;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color3B fillColor_;
    std::vector<std::string> lines_;
    RefPtr<Texture2D> texture_;
    // The font whose failure this label has logged, so relayouts do not repeat the line.
    std::string reportedFont_;
};

}  // namespace engine
