// ListItems: a list such as "header=2,idle=1", "a=1&b=2" or "gzip;q=0, br" split at its separator,
// each part cut at its first `cut` into a name and what follows. Parts stay as written, empty and
// spaced ones too ("" is one empty part), so each reader decides what it refuses.
#pragma once

#include <string>
#include <vector>

namespace services {

struct ListItem {
    std::string name;
    std::string value;  // "" where the part has no `cut`
    bool cut = false;   // whether the part has one
};

std::vector<ListItem> splitList(const std::string& text, char separator, char cut = '=');

}  // namespace services
