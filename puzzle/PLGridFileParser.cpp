#include "puzzle/PLGridFileParser.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "engine/io/Log.h"

namespace {

// At most this much of the first line is kept for the log.
constexpr size_t kFirstLineShown = 499;

// Reads whitespace-separated tokens after a first line that is skipped whole, whatever it holds.
class TokenReader {
public:
    explicit TokenReader(const std::string& text) : text_(text) {
        size_t end = text_.find('\n');
        firstLine_ = text_.substr(0, end);
        if (!firstLine_.empty() && firstLine_.back() == '\r') firstLine_.remove_suffix(1);
        if (firstLine_.size() > kFirstLineShown) firstLine_ = firstLine_.substr(0, kFirstLineShown);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    }

    std::string_view firstLine() const { return firstLine_; }

    // The next token as an int; nullopt at the end of the text or when the token is not a whole
    // decimal number that fits an int (the token is consumed either way).
    std::optional<int> nextInt() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
        size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
        std::string_view token = text_.substr(start, pos_ - start);
        if (!token.empty() && token.front() == '+') token.remove_prefix(1);
        int value = 0;
        auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (token.empty() || error != std::errc() || end != token.data() + token.size()) return std::nullopt;
        return value;
    }

private:
    static bool isSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    std::string_view text_;
    std::string_view firstLine_;
    size_t pos_ = 0;
};

bool isComponent(const std::optional<int>& value) {
    return value && *value >= 0 && *value <= 255;
}

}  // namespace

bool PLGridFileParser::parseBitmap(const std::string& text, Bitmap& out) {
    TokenReader reader(text);
    engine::log("first line %.*s", static_cast<int>(reader.firstLine().size()), reader.firstLine().data());
    std::optional<int> width = reader.nextInt();
    std::optional<int> height = reader.nextInt();
    if (!width || !height) {
        engine::log("width or height missing or not a number");
        return false;
    }
    engine::log("width %d, height %d", *width, *height);
    if (*width < 1 || *width > kMaxSide || *height < 1 || *height > kMaxSide) {
        engine::log("width and height must be 1 to %d", kMaxSide);
        return false;
    }
    out.width = *width;
    out.height = *height;
    out.cells.assign(static_cast<size_t>(out.width * out.height), 0);
    for (int& cell : out.cells) cell = reader.nextInt().value_or(0);
    return true;
}

std::vector<int> PLGridFileParser::parseColours(const std::string& text, int width, int height) {
    TokenReader reader(text);
    engine::log("first line %.*s", static_cast<int>(reader.firstLine().size()), reader.firstLine().data());
    // Width, height and maximum value: the bitmap decides the size and components are 0..255.
    for (int i = 0; i < 3; ++i) reader.nextInt();
    engine::log("width %d, height %d", width, height);
    std::vector<int> colours(static_cast<size_t>(width * height), 0);
    for (int& colour : colours) {
        std::optional<int> red = reader.nextInt();
        std::optional<int> green = reader.nextInt();
        std::optional<int> blue = reader.nextInt();
        if (isComponent(red) && isComponent(green) && isComponent(blue)) {
            colour = *red * 65536 + *green * 256 + *blue;
        }
    }
    return colours;
}
