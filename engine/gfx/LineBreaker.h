// LineBreaker: where UTF-8 text may be broken into lines, and greedy wrapping to a width. Breaks
// fall after spaces and, in Thai, which has no spaces between words, between the words that
// libthai's dictionary finds.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class LineBreaker {
public:
    // Byte offsets, ascending, at which a new line may start within one paragraph (no '\n'):
    // after every run of spaces, and between two Thai words. Never 0 or the paragraph's size.
    static std::vector<size_t> breakOpportunities(const std::string& paragraph);

    // Width of a line of text, in pixels.
    using Measure = std::function<int(const std::string& line)>;
    // The lines of `text`: every '\n' ends one; within a paragraph each line takes as many words
    // as fit in `maxWidth` (no limit when it is 0 or less). A word too wide on its own is split
    // between characters, never before a combining mark. Spaces where a line breaks are dropped,
    // as are spaces at the end of every line.
    static std::vector<std::string> wrap(const std::string& text, int maxWidth, const Measure& measure);
};

}  // namespace engine
