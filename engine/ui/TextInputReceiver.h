// TextInputReceiver: what takes keyboard typing while it holds the text-input focus (see
// TextInput). Destroying a receiver gives the focus up.
#pragma once

#include <string>

namespace engine {

class TextInputReceiver {
public:
    virtual ~TextInputReceiver();
    // Typed text, UTF-8.
    virtual void insertText(const std::string& utf8) = 0;
    // The key that erases the character before the caret.
    virtual void deleteBackward() = 0;
    // The focus went elsewhere or was given up.
    virtual void didDetachFromTextInput() {}
};

}  // namespace engine
