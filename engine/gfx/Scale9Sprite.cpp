/*
 * Cuts an image into a three by three grid and stretches it to the node's content size. The
 * creation functions all end in initWithFrame, which stores the frame and insets before setting
 * the size. Changing the size or the insets runs layout, which slices each axis separately and
 * rebuilds the quads. Drawing only hands over those stored quads with the current transform and
 * colour.
 */
#include "engine/gfx/Scale9Sprite.h"

#include <algorithm>

#include "engine/gfx/CreateWith.h"
#include "engine/gfx/ImageDensity.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"

namespace engine {
namespace {

// One axis of the slicing: the source band widths and where they land.
struct Bands {
    float source[3];       // lengths in texels: first cap, centre, last cap
    float destination[3];  // lengths in design units
};

Bands slice(float length, float centreStart, float centreLength, float target) {
    // The order of the cuts matters: first is held within the image, then centre within what is
    // left, so neither the clamp's upper bound nor the last cap can be negative.
    float first = std::clamp(centreStart, 0.0f, length);
    float centre = std::clamp(centreLength, 0.0f, length - first);
    float last = length - first - centre;
    Bands bands{{first, centre, last}, {first, 0, last}};
    const float caps = first + last;
    // Caps of 20 and 20 in a target of 30 become 15 and 15, with no centre. The second is found by
    // subtraction, so the two fill the target without a gap from rounding.
    if (caps > target && caps > 0) {
        bands.destination[0] = first * target / caps;
        bands.destination[2] = target - bands.destination[0];
    } else {
        // An image length of 30 with a centre of 10 starting at 10, stretched to 100, lands as 10,
        // 80 and 10.
        bands.destination[1] = target - caps;
    }
    return bands;
}

Scale9Sprite* fromTexture(Texture2D* texture, const Rect* rect, const Rect& capInsets) {
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    SpriteFrame* frame = SpriteFrame::create(texture, rect ? *rect : Rect(0, 0, size.width, size.height));
    return Scale9Sprite::createWithSpriteFrame(frame, capInsets);
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    return fromTexture(TextureCache::shared().addImage(filename), nullptr, capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    return fromTexture(TextureCache::shared().addImage(filename), &rect, capInsets);
}

// Lookups by file or frame name end here too. A null frame makes initWithFrame return false.
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createWith<Scale9Sprite>([&](Scale9Sprite& s) { return s.initWithFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(name), capInsets);
}

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    frame_.reset(frame);
    capInsets_ = capInsets;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Must come after the frame and insets are stored, since this call runs layout, which reads
    // both.
    setContentSize(frame->getRect().size);
    return true;
}

// ---- slicing ---------------------------------------------------------------------------------

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    if (!(capInsets == capInsets_)) markChanged();
    capInsets_ = capInsets;
    layout();
}

void Scale9Sprite::setContentSize(const Size& size) {
    // Negative sides are raised to zero, which leaves no quads to draw.
    Node::setContentSize(Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f)));
    layout();
}

void Scale9Sprite::layout() {
    quads_.clear();
    // The old quads are already gone, so a sprite without a frame has none.
    if (!frame_) return;
    const Rect& image = frame_->getRect();
    Rect centre = capInsets_;
    // If either side has no extent the whole rectangle is replaced, its origin included.
    if (centre.size.width <= 0 || centre.size.height <= 0)
        centre =
            Rect(image.size.width / 3, image.size.height / 3, image.size.width / 3, image.size.height / 3);
    const Size& size = getContentSize();
    const Bands across = slice(image.size.width, centre.origin.x, centre.size.width, size.width);
    const Bands down = slice(image.size.height, centre.origin.y, centre.size.height, size.height);

    // Rows run top to bottom in the texture but bottom to top in the node.
    float sourceY = image.origin.y;
    // The first row takes the image's top texels and hangs from the node's top edge. With a node
    // 100 high and bands of 10, 80 and 10, the rows cover 90 to 100, 10 to 90 and 0 to 10.
    float top = size.height;
    for (int row = 0; row < 3; ++row) {
        const float rowHeight = down.destination[row];
        float sourceX = image.origin.x;
        float left = 0;
        for (int column = 0; column < 3; ++column) {
            const float columnWidth = across.destination[column];
            const Rect source(sourceX, sourceY, across.source[column], down.source[row]);
            if (columnWidth > 0 && rowHeight > 0 && source.size.width > 0 && source.size.height > 0)
                quads_.push_back({Rect(left, top - rowHeight, columnWidth, rowHeight), source});
            // Both positions advance even when the piece was left out, so later columns still line
            // up.
            sourceX += across.source[column];
            left += columnWidth;
        }
        sourceY += down.source[row];
        top -= rowHeight;
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // The renderer receives a pointer into quads_, which the next layout invalidates.
    renderer.drawQuads(
        QuadDraw{frame_->getTexture(), quads_.data(), quads_.size(), nodeToWorld, displayedColor4B(*this)});
}

void Scale9Sprite::describe(NodeDescriber& out) const {
    out.field("frame", frame_->getName().empty() ? getTexture()->getPath() : frame_->getName());
    out.field("rect", getTextureRect());
    // The caps' density: the centre is stretched on purpose.
    out.field("pixelsPerTexel", ImageDensity::pixelsPerTexel(*this, *getTexture()));
}

}  // namespace engine
