/*
 * Keeps the typed text in text_ and derives the label from it: refresh() rebuilds the label's
 * string and colour when text, colours or focus change. Focus is not stored here but asked of the
 * shared TextInput, whose receiver is the focused box. Between onEnter() and onExit() the box is
 * registered for touches: a press inside is claimed and focuses on release, while a press
 * elsewhere drops the focus and is left unclaimed. Typed bytes pass through insertText(), which
 * checks them one UTF-8 sequence at a time.
 */
#include "engine/ui/EditBox.h"

#include "engine/core/Director.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Scale9Sprite.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/TextInput.h"

namespace engine {
namespace {

// A function-local static is built on first use, so the name can be set at any point of start-up.
// init() reads it once; a later change leaves existing boxes as they are.
std::string& defaultFontName() {
    static std::string name;
    return name;
}

constexpr float kFontSizeOfHeight = 0.6f;
// Space between the box's left edge and the text, as a share of its height.
constexpr float kPaddingOfHeight = 0.25f;
const char* const kCaret = "|";

// Continuation bytes have the bit pattern 10xxxxxx, 0x80 to 0xBF.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at `i` (no overlong forms, surrogates or code points
// past U+10FFFF), or 0.
size_t sequenceLength(const std::string& text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned char min = 0x80, max = 0xBF;  // range of the second byte
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they end in the 0 below, as does a stray
    // continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0, a second byte under A0 would encode something below U+0800, which fits in two
        // bytes.
        if (lead == 0xE0) min = 0xA0;
        // After ED, A0 and above would give the surrogates, U+D800 to U+DFFF.
        if (lead == 0xED) max = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same two limits for four bytes: below U+10000 is overlong, and F4 90 would already
        // be U+110000.
        if (lead == 0xF0) min = 0x90;
        if (lead == 0xF4) max = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past a sequence cut off at the
    // end.
    if (i + length > text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < min || second > max) return 0;
    for (size_t k = 2; k < length; ++k)
        if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return 0;
    return length;
}

// Counts code points, so a letter followed by a combining accent is two.
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (char c : text)
        if (!isContinuation(static_cast<unsigned char>(c))) ++count;
    return count;
}

}  // namespace

void EditBox::setDefaultFontName(const std::string& fontFile) {
    defaultFontName() = fontFile;
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return createAutoreleased<EditBox>(size, background);
}

bool EditBox::init(const Size& size, Scale9Sprite* background) {
    if (!background || !Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    background_ = background;
    background_->setAnchorPoint({0, 0});
    background_->setPosition(0, 0);
    background_->setContentSize(size);
    addChild(background_);
    // A box 40 high gets font size 24 and text starting 10 from the left at mid-height 20. The
    // label has to exist before refresh(), which uses it unchecked.
    label_ = LabelTTF::create("", defaultFontName(), size.height * kFontSizeOfHeight);
    label_->setAnchorPoint({0, 0.5f});
    label_->setPosition(size.height * kPaddingOfHeight, size.height / 2);
    addChild(label_);
    refresh();
    return true;
}

// --- text ------------------------------------------------------------------------------------

void EditBox::setText(const std::string& text) {
    text_ = text;
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeHolder_ = text;
    refresh();
}

// --- look ------------------------------------------------------------------------------------

void EditBox::setFontName(const std::string& fontFile) {
    label_->setFontName(fontFile);
}

void EditBox::setFontSize(float size) {
    label_->setFontSize(size);
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refresh();
}

void EditBox::refresh() {
    const bool focused = isFocused();
    // Focus alone hides the placeholder, so an empty focused box shows just the caret. The caret
    // goes only to the label; text_ never receives it.
    const bool placeHolder = text_.empty() && !placeHolder_.empty() && !focused;
    label_->setString(placeHolder ? placeHolder_ : focused ? text_ + kCaret : text_);
    label_->setFontFillColor(placeHolder ? placeholderColor_ : fontColor_);
}

// --- focus and touches -----------------------------------------------------------------------

void EditBox::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    // A box that is not running only stores the priority, and onEnter() registers with it.
    if (isRunning()) Director::shared().getTouchDispatcher().addTargetedDelegate(this, touchPriority_, true);
}

void EditBox::focus() {
    // Attaching comes first because refresh() asks TextInput who has the focus.
    TextInput::shared().attach(this);
    refresh();
}

void EditBox::unfocus() {
    TextInput::shared().detach(this);
}

bool EditBox::isFocused() const {
    return TextInput::shared().getReceiver() == this;
}

bool EditBox::onTouchBegan(Touch* touch) {
    if (!isShownWithAncestors(*this)) return false;
    if (containsWorldPoint(*this, touch->getLocation())) return true;
    // Returning false leaves the touch to others, so one tap can both end the editing and press a
    // button.
    unfocus();
    return false;
}

void EditBox::onTouchEnded(Touch* touch) {
    // A press that began inside but is released outside leaves the focus as it was.
    if (containsWorldPoint(*this, touch->getLocation())) focus();
}

void EditBox::onEnter() {
    Node::onEnter();
    Director::shared().getTouchDispatcher().addTargetedDelegate(this, touchPriority_, true);
}

void EditBox::onExit() {
    Director::shared().getTouchDispatcher().removeDelegate(this);
    // A box outside the scene must not go on receiving typed text.
    unfocus();
    Node::onExit();
}

// --- typing ----------------------------------------------------------------------------------

void EditBox::insertText(const std::string& utf8) {
    size_t count = characterCount(text_);
    for (size_t i = 0; i < utf8.size();) {
        const size_t length = sequenceLength(utf8, i);
        if (length == 0) {
            // Skips a single byte and tries again at the next, so "a", 0xFF, "b" adds "ab".
            ++i;
            continue;
        }
        const auto first = static_cast<unsigned char>(utf8[i]);
        // The rest of the input is dropped: "ab\ncd" adds "ab" and ends the editing.
        if (first == '\n' || first == '\r') {
            unfocus();
            break;
        }
        const bool control = length == 1 && (first < 0x20 || first == 0x7F);
        // With a limit of 3 and "ab" in the box, typing "cde" adds only "c". The loop still goes
        // on when the box is full, because a later line break must end the editing.
        if (!control && (maxLength_ == 0 || count < static_cast<size_t>(maxLength_))) {
            text_.append(utf8, i, length);
            ++count;
        }
        i += length;
    }
    refresh();
}

// Removes one whole code point: continuation bytes first, then the byte that leads them. "aé" is
// stored as 61 C3 A9; A9 goes, then C3, leaving "a". Empty text stays empty.
void EditBox::deleteBackward() {
    while (!text_.empty() && isContinuation(static_cast<unsigned char>(text_.back()))) text_.pop_back();
    if (!text_.empty()) text_.pop_back();
    refresh();
}

void EditBox::didDetachFromTextInput() {
    refresh();
}

void EditBox::describe(NodeDescriber& out) const {
    out.field("text", text_);
    out.field("focused", isFocused());
}

}  // namespace engine
