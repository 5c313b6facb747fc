#include "services/ConnectionLimits.h"

#include <cstdlib>

namespace services {

bool ConnectionLimits::parseTimeouts(const std::string& text, std::string& error) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        Seconds* target = name == "header"  ? &headerDeadline
                          : name == "body"  ? &bodyDeadline
                          : name == "idle"  ? &idle
                          : name == "write" ? &writeDeadline
                                            : nullptr;
        if (!target || equals == std::string::npos) {
            error = "--timeouts: unknown timeout \"" + name + "\" (header, body, idle, write)";
            return false;
        }
        const std::string value = item.substr(equals + 1);
        char* stop = nullptr;
        const double seconds = std::strtod(value.c_str(), &stop);
        if (value.empty() || *stop != '\0' || !(seconds > 0 && seconds <= 3600)) {
            error = "--timeouts: " + name + " wants seconds in (0, 3600]";
            return false;
        }
        *target = Seconds(seconds);
    }
    return true;
}

}  // namespace services
