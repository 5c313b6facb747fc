// EditBox: a one-line text field over a nine-slice background. A tap on it takes the text-input
// focus (TextInput), so typed text lands in it; a touch-down anywhere else gives the focus up.
// It shows its text, or its placeholder while empty, and a caret while focused.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "engine/ui/TextInputReceiver.h"

namespace engine {

class LabelTTF;
class Scale9Sprite;

class EditBox : public Node, public TouchDelegate, public TextInputReceiver {
public:
    // The font every new edit box starts with (the game's own font, set at start-up).
    static void setDefaultFontName(const std::string& fontFile);

    // Fails without a background.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    bool init(const Size& size, Scale9Sprite* background);
    const char* className() const override { return "EditBox"; }

    // --- text -----------------------------------------------------------------------------
    // Shown as given, even beyond the maximum length.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeHolder_; }
    // Characters (not bytes) typing may fill the box with; 0, the default, means no limit.
    void setMaxLength(int length) { maxLength_ = length > 0 ? length : 0; }
    int getMaxLength() const { return maxLength_; }

    // --- look -----------------------------------------------------------------------------
    void setFontName(const std::string& fontFile);
    // Starts at 60% of the box's height.
    void setFontSize(float size);
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(const Color3B& color);
    Scale9Sprite* getBackground() const { return background_; }

    // --- focus and touches ----------------------------------------------------------------
    // Touches are taken from enter to exit at this priority (0 by default), swallowing.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void focus();
    void unfocus();
    bool isFocused() const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onEnter() override;
    void onExit() override;

    // --- typing (through TextInput) -------------------------------------------------------
    // Control characters and broken UTF-8 are dropped; a line break ends the editing.
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void didDetachFromTextInput() override;

    // Adds "text" and "focused".
    void describe(NodeDescriber& out) const override;

private:
    // Shows the text (or the placeholder) in its colour, with the caret while focused.
    void refresh();

    Scale9Sprite* background_ = nullptr;  // children
    LabelTTF* label_ = nullptr;
    std::string text_;
    std::string placeHolder_;
    int maxLength_ = 0;
    Color3B fontColor_;
    Color3B placeholderColor_{170, 170, 170};
    int touchPriority_ = 0;
};

}  // namespace engine
