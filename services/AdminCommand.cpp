/*
 * Turns the words after "admin" into a command and runs it on the leaderboard. parse sorts the
 * arguments into names, the event and count options, and other words starting with "--", which go
 * to ServerOptions::parse. run then chooses the action by the verb, writes results to `out` and
 * failures to `err`, and answers the exit code. It needs a command that parse has returned,
 * because it takes every verb other than top and remove for block.
 */
#include "services/AdminCommand.h"
#include "services/Clock.h"

#include <charconv>
#include <ctime>

#include "services/LeaderboardAdmin.h"

namespace services {

namespace {

// "YYYY-MM-DDTHH:MM:SSZ" of a UTC time in microseconds.
std::string utcTime(int64_t microseconds) {
    const std::tm utc = utcParts(microseconds);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

const char* AdminCommand::usage() {
    return "usage: pegloom-services admin top GAME BOARD [--event ID] [--count N] [--db FILE | --postgres "
           "CONNINFO]\n"
           "       pegloom-services admin remove GAME BOARD DEVICE [--event ID] [--db FILE | --postgres "
           "CONNINFO]\n"
           "       pegloom-services admin block DEVICE [--db FILE | --postgres CONNINFO]\n"
           "  top      the board's best entries (at most N, default 10): rank, score, name, device, time "
           "(UTC)\n"
           "  remove   removes the device's entry on the board (the event's board with --event)\n"
           "  block    keeps the device's entries out of every list, and its later submissions too\n";
}

std::optional<AdminCommand> AdminCommand::parse(const std::vector<std::string>& args, std::string& error) {
    AdminCommand command;
    std::vector<std::string> words, rest;
    bool sawEvent = false, sawCount = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--event" || arg == "--count") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // The next word is the value whatever it looks like: `--event --count` makes "--count"
            // the event id.
            const std::string& value = args[++i];
            if (arg == "--event") {
                command.board_.eventId = value;
                sawEvent = true;
            } else {
                // from_chars stops at the first character that does not belong to the number, so
                // "10x" is refused only by comparing `end`; a number too large for an int comes
                // back as an error.
                const auto [end, failed] =
                    std::from_chars(value.data(), value.data() + value.size(), command.count_);
                if (value.empty() || failed != std::errc() || end != value.data() + value.size() ||
                    command.count_ < 1 || command.count_ > LeaderboardAdmin::kMaxListed) {
                    error =
                        "--count wants a number from 1 to " + std::to_string(LeaderboardAdmin::kMaxListed);
                    return std::nullopt;
                }
                sawCount = true;
            }
        } else if (arg.rfind("--", 0) == 0) {
            // An option not known here is passed on with the word after it, which would otherwise
            // count as a name. `top g b --db f` gives the words top, g, b and the rest --db, f.
            rest.push_back(arg);
            if (i + 1 < args.size()) rest.push_back(args[++i]);
        } else {
            words.push_back(arg);
        }
    }
    // The count includes the command itself: remove with game, board and device makes 4. 0 stands
    // for a missing or unknown command.
    const size_t wanted = words.empty()          ? 0
                          : words[0] == "top"    ? 3
                          : words[0] == "remove" ? 4
                          : words[0] == "block"  ? 2
                                                 : 0;
    if (wanted == 0) {
        error = words.empty() ? "admin needs a command" : "unknown admin command " + words[0];
        return std::nullopt;
    }
    if (words.size() != wanted) {
        error = "admin " + words[0] + " takes " + std::to_string(wanted - 1) + " names";
        return std::nullopt;
    }
    command.verb_ = words[0];
    // block takes neither option and remove takes only --event. If sawCount is set here, the verb
    // is not top, so --count is a wrong option and is the one named, even when block was given
    // both.
    if ((sawEvent && command.verb_ == "block") || (sawCount && command.verb_ != "top")) {
        error = "admin " + command.verb_ + " takes no " + (sawCount ? "--count" : "--event");
        return std::nullopt;
    }
    if (command.verb_ == "block") {
        command.device_ = words[1];
    } else {
        command.board_.game = words[1];
        command.board_.name = words[2];
        if (command.verb_ == "remove") command.device_ = words[3];
    }
    // Parsed after the names are checked, so a wrong command is reported before a wrong store
    // option.
    const std::optional<ServerOptions> options = ServerOptions::parse(rest, error);
    if (!options) return std::nullopt;
    command.options_ = *options;
    return command;
}

int AdminCommand::run(LeaderboardService& service, std::ostream& out, std::ostream& err) const {
    LeaderboardAdmin admin(service);
    if (verb_ == "top") {
        out << "rank\tscore\tname\tdevice\tsubmitted\n";
        int rank = 0;
        for (const LeaderboardAdmin::Listed& entry : admin.top(board_, count_)) {
            // The rank is the position in this list from 1, so entries with equal scores still get
            // different ranks.
            out << ++rank << '\t' << entry.score << '\t' << entry.displayName << '\t' << entry.deviceName
                << '\t' << utcTime(entry.achievedUs) << '\n';
        }
        return 0;
    }
    if (verb_ == "remove") {
        if (!admin.remove(board_, device_)) {
            err << "pegloom-services: device " << device_ << " has no entry on that board\n";
            return 1;
        }
        out << "removed the entry of " << device_ << "\n";
        return 0;
    }
    const LeaderboardAdmin::Blocked blocked = admin.block(device_);
    if (!blocked.known) {
        err << "pegloom-services: no player has the device name " << device_ << "\n";
        return 1;
    }
    // Blocking a device again counts as done and exits with 0, while an unknown device exits with
    // 1.
    if (blocked.already) {
        out << device_ << " was already blocked\n";
    } else {
        out << "blocked " << device_ << "; its entries taken out of the lists: " << blocked.hidden << "\n";
    }
    return 0;
}

}  // namespace services
