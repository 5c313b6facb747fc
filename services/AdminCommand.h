// AdminCommand: `pegloom-services admin ...`, the operator's commands on the leaderboard's store:
//   admin top GAME BOARD [--event ID] [--count N]   the best entries with device name and time
//   admin remove GAME BOARD DEVICE [--event ID]     removes that device's entry on the board
//   admin block DEVICE                              keeps the device out of every list
// each with the store options of the server (--db FILE | --postgres CONNINFO).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "services/LeaderboardService.h"
#include "services/ServerOptions.h"

namespace services {

class AdminCommand {
public:
    static const char* usage();
    // The command in `args` (the words after "admin"), or none with `error` saying what is wrong.
    static std::optional<AdminCommand> parse(const std::vector<std::string>& args, std::string& error);

    const ServerOptions& storeOptions() const { return options_; }
    // Runs the command; answers the exit code (0 done, 1 nothing to do it on). Throws StoreError.
    int run(LeaderboardService& service, std::ostream& out, std::ostream& err) const;

private:
    std::string verb_;
    LeaderboardService::Board board_;
    std::string device_;
    int count_ = 10;
    ServerOptions options_;
};

}  // namespace services
