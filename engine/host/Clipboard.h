// Clipboard: the desktop's clipboard, which the platform provides (a window's; the headless
// runner's only logs what it is given); a host that shares through its own sheet has none.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

class Clipboard {
public:
    // Puts the text on the clipboard; false when the platform could not.
    using Writer = std::function<bool(const std::string& utf8)>;

    static Clipboard& shared();

    // An empty writer: no clipboard.
    void setWriter(Writer writer) { writer_ = std::move(writer); }
    // False when there is no clipboard or the text did not get there.
    bool setText(const std::string& utf8) const { return writer_ && writer_(utf8); }

private:
    Writer writer_;
};

}  // namespace engine
