#include "services/ConnectionLimits.h"

#include <cstdlib>

#include "services/ListItems.h"

namespace services {

bool ConnectionLimits::parseTimeouts(const std::string& text, std::string& error) {
    for (const ListItem& item : splitList(text, ',')) {
        Seconds* target = item.name == "header"  ? &headerDeadline
                          : item.name == "body"  ? &bodyDeadline
                          : item.name == "idle"  ? &idle
                          : item.name == "write" ? &writeDeadline
                                                 : nullptr;
        if (!target || !item.cut) {
            error = "--timeouts: unknown timeout \"" + item.name + "\" (header, body, idle, write)";
            return false;
        }
        char* stop = nullptr;
        const double seconds = std::strtod(item.value.c_str(), &stop);
        if (item.value.empty() || *stop != '\0' || !(seconds > 0 && seconds <= 3600)) {
            error = "--timeouts: " + item.name + " wants seconds in (0, 3600]";
            return false;
        }
        *target = Seconds(seconds);
    }
    return true;
}

}  // namespace services
