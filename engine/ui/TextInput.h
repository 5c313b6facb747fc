// TextInput: the text-input focus. At most one receiver (an edit box) holds it; the platform
// shows its keyboard (or starts desktop text input) while isActive() and hands every typed text
// and erase key to insertText/deleteBackward. While it is active the platform should not treat
// the erase key as the back key.
#pragma once

#include <string>

#include "engine/ui/TextInputReceiver.h"

namespace engine {

class TextInput {
public:
    static TextInput& shared();

    // `receiver` takes the focus; the previous holder is told it lost it.
    void attach(TextInputReceiver* receiver);
    // Gives the focus up if `receiver` holds it.
    void detach(TextInputReceiver* receiver);
    TextInputReceiver* getReceiver() const { return receiver_; }
    bool isActive() const { return receiver_ != nullptr; }

    // From the platform; nothing happens without a receiver.
    void insertText(const std::string& utf8);
    void deleteBackward();

    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

private:
    friend class EngineContext;
    TextInput() = default;

    TextInputReceiver* receiver_ = nullptr;
};

}  // namespace engine
