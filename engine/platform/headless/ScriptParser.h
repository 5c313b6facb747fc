// ScriptParser: turns the text of a headless input script into commands, or names the first
// malformed line. The whole text is checked before anything runs.
#pragma once

#include <string>

#include "engine/platform/headless/Script.h"

namespace engine {

class ScriptParser {
public:
    struct Result {
        Script script;
        // 0 when the text parsed; otherwise the first bad line and what is wrong with it.
        int errorLine = 0;
        std::string errorMessage;

        bool ok() const { return errorLine == 0; }
        // "script:LINE: message"
        std::string error() const;
    };

    // Lines end with LF or CRLF; "#" starts a comment anywhere; blank lines are skipped; a UTF-8
    // byte-order mark at the start is skipped. The waits may add up to kLongestRunSeconds. Words
    // quoted in an error are cut short and their unprintable bytes escaped.
    static Result parse(const std::string& text);
};

}  // namespace engine
