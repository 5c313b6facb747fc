#include "services/ListItems.h"

#include <string_view>

namespace services {

std::vector<ListItem> splitList(const std::string& text, char separator, char cut) {
    std::vector<ListItem> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        // Looked for within the part only: a long list of parts without `cut` stays linear.
        const std::string_view part = std::string_view(text).substr(start, end - start);
        const size_t at = part.find(cut);
        if (at == std::string_view::npos)
            items.push_back({std::string(part), "", false});
        else
            items.push_back({std::string(part.substr(0, at)), std::string(part.substr(at + 1)), true});
        start = end + 1;
    }
    return items;
}

}  // namespace services
