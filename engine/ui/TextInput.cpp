/*
 * Routes typed text and erases to the one focused receiver, held as a raw pointer that the
 * receiver's destructor clears.
 */
#include "engine/ui/TextInput.h"

#include "engine/core/EngineContext.h"
namespace engine {

TextInputReceiver::~TextInputReceiver() {
    TextInput& input = TextInput::shared();
    if (input.getReceiver() == this) input.detach(this);
}

TextInput& TextInput::shared() {
    return EngineContext::current().get<TextInput>();
}

void TextInput::attach(TextInputReceiver* receiver) {
    if (receiver == receiver_) return;
    TextInputReceiver* previous = receiver_;
    // Switched before the notification, so a detach by the previous holder from inside it changes
    // nothing.
    receiver_ = receiver;
    if (previous) previous->didDetachFromTextInput();
}

void TextInput::detach(TextInputReceiver* receiver) {
    // A late detach from a former holder leaves the current one focused.
    if (!receiver || receiver != receiver_) return;
    receiver_ = nullptr;
    receiver->didDetachFromTextInput();
}

void TextInput::insertText(const std::string& utf8) {
    if (receiver_) receiver_->insertText(utf8);
}

void TextInput::deleteBackward() {
    if (receiver_) receiver_->deleteBackward();
}

}  // namespace engine
