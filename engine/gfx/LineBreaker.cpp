/*
 * Turns UTF-8 text into lines that fit a width. wrap cuts the text at newlines and hands each
 * paragraph to wrapParagraph, which asks breakOpportunities where a line may start and fills lines
 * greedily with the caller's measure. Both the search for breaks and the splitting of a wide word
 * first decode the bytes into code points that remember their byte offsets, so cuts land on
 * character boundaries. Thai runs go through one libthai breaker, created on first use and shared
 * by later calls.
 */
#include "engine/gfx/LineBreaker.h"

#include <thai/thbrk.h>
#include <thai/thwchar.h>

#include <memory>

#include "engine/io/Log.h"

namespace engine {
namespace {

struct CodePoint {
    char32_t value;
    size_t offset;  // of its first byte
};

// Malformed bytes come out as U+FFFD one byte at a time, so offsets always advance.
std::vector<CodePoint> decode(const std::string& text) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // A continuation byte or an impossible lead byte gets length 0. The value computed from it
        // below is then meaningless, but valid is false, so U+FFFD is stored instead.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        char32_t value = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // the last byte.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E0 B8 81 gives 0, then 0x38, then 0xE01, the
            // first Thai letter.
            value = (value << 6) | (next & 0x3F);
        }
        out.push_back({valid ? value : U'\uFFFD', i});
        i += valid ? length : 1;
    }
    return out;
}

bool isThai(char32_t c) {
    return c >= 0x0E00 && c <= 0x0E7F;
}

// Marks drawn on or under the letter before them; a line never starts with one.
bool attachesToPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E33 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E);
}

// Thai vowels written before the consonant they follow in speech; a line never ends with one.
bool attachesToNext(char32_t c) {
    return c >= 0x0E40 && c <= 0x0E44;
}

ThBrk* thaiBreaker() {
    // Built once, so a failed load is not tried again. Without the breaker Thai runs offer no
    // breaks of their own, and wrapping falls back on splitting them between characters.
    static std::unique_ptr<ThBrk, void (*)(ThBrk*)> breaker(th_brk_new(nullptr), th_brk_delete);
    static bool reported = false;
    if (!breaker && !reported) {
        reported = true;
        log("Thai word breaking is unavailable: libthai's dictionary did not load");
    }
    return breaker.get();
}

// Word boundaries inside one run of Thai letters, as indices into `points`.
void addThaiBreaks(const std::vector<CodePoint>& points, size_t first, size_t end, std::vector<size_t>& out) {
    ThBrk* breaker = thaiBreaker();
    if (!breaker) return;
    std::vector<thchar_t> tis;
    tis.reserve(end - first + 1);
    // One byte per code point, whatever its length in UTF-8, keeps libthai's positions usable as
    // indices counted from first.
    for (size_t i = first; i < end; ++i) tis.push_back(th_uni2tis(static_cast<thwchar_t>(points[i].value)));
    // libthai reads a zero-terminated string.
    tis.push_back(0);
    std::vector<int> positions(end - first);
    const int found = th_brk_find_breaks(breaker, tis.data(), positions.data(), positions.size());
    for (int k = 0; k < found; ++k) {
        const size_t at = first + static_cast<size_t>(positions[k]);
        // The ends of the run are not boundaries between two Thai words, so they are dropped.
        if (at > first && at < end) out.push_back(points[at].offset);
    }
}

std::string trimmedRight(const std::string& text, size_t begin, size_t end) {
    while (end > begin && text[end - 1] == ' ') --end;
    return text.substr(begin, end - begin);
}

// The last character boundary after `begin` where the line still fits, but at least one
// character (with its marks) so wrapping always moves on.
size_t splitInsideWord(const std::string& paragraph, size_t begin, size_t limit, int maxWidth,
                       const LineBreaker::Measure& measure) {
    const std::vector<CodePoint> points = decode(paragraph.substr(begin, limit - begin));
    size_t best = 0;
    for (size_t i = 1; i <= points.size(); ++i) {
        const size_t end = i == points.size() ? limit - begin : points[i].offset;
        // A cut here would part a mark from its letter or leave a leading vowel at the line's end,
        // so this boundary is passed over.
        if (i < points.size() && (attachesToPrevious(points[i].value) || attachesToNext(points[i - 1].value)))
            continue;
        // The first permitted boundary is taken unmeasured. That guarantees progress even when a
        // single character is wider than maxWidth.
        if (best != 0 && measure(paragraph.substr(begin, end)) > maxWidth) break;
        best = end;
    }
    return begin + best;
}

void wrapParagraph(const std::string& paragraph, int maxWidth, const LineBreaker::Measure& measure,
                   std::vector<std::string>& lines) {
    if (maxWidth <= 0 || paragraph.empty()) {
        lines.push_back(trimmedRight(paragraph, 0, paragraph.size()));
        return;
    }
    std::vector<size_t> ends = LineBreaker::breakOpportunities(paragraph);
    // The paragraph's end is a candidate too, so the last word is tried like the others.
    ends.push_back(paragraph.size());
    size_t start = 0;
    while (start < paragraph.size()) {
        size_t end = 0;
        size_t nextWord = 0;
        // With 10 pixels a character and a width of 50, "aa bb cc" has ends 3, 6 and 8. "aa" and
        // "aa bb" fit, the whole does not, so the line ends at 6 and the next starts at "cc".
        for (size_t candidate : ends) {
            if (candidate <= start) continue;
            if (nextWord == 0) nextWord = candidate;
            if (measure(trimmedRight(paragraph, start, candidate)) > maxWidth) break;
            end = candidate;
        }
        // Zero can mean "none" because accepted candidates lie beyond start. Here not even the
        // first word fits, and nextWord marks where it ends.
        if (end == 0) end = splitInsideWord(paragraph, start, nextWord, maxWidth, measure);
        lines.push_back(trimmedRight(paragraph, start, end));
        start = end;
    }
}

}  // namespace

std::vector<size_t> LineBreaker::breakOpportunities(const std::string& paragraph) {
    const std::vector<CodePoint> points = decode(paragraph);
    std::vector<size_t> out;
    for (size_t i = 0; i < points.size();) {
        if (points[i].value == U' ') {
            while (i < points.size() && points[i].value == U' ') ++i;
            if (i < points.size()) out.push_back(points[i].offset);
        } else if (isThai(points[i].value)) {
            const size_t first = i;
            while (i < points.size() && isThai(points[i].value)) ++i;
            addThaiBreaks(points, first, i, out);
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<std::string> LineBreaker::wrap(const std::string& text, int maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    size_t begin = 0;
    for (;;) {
        const size_t newline = text.find('\n', begin);
        // Without a newline the count is huge and substr stops at the end of the text. Empty text
        // gives one empty line, and a final newline adds an empty last line.
        wrapParagraph(text.substr(begin, newline - begin), maxWidth, measure, lines);
        if (newline == std::string::npos) break;
        begin = newline + 1;
    }
    return lines;
}

}  // namespace engine
