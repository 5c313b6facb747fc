// `pegloom-services admin`: its command line, and what each command prints.
#include "services/AdminCommand.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "services/LeaderboardAdmin.h"
#include "tests/services/StoreFixtures.h"

namespace {

using services::AdminCommand;

// Covers parsing alone: no store is opened. Each row breaks one rule, such as the number of names,
// the range of --count, or an option that belongs to another command.
TEST(AdminCommand, RefusesABadCommandLineWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected reason, searched for anywhere in the message, so the surrounding
        // wording may change.
        const char* says;
    };
    const std::vector<Case> cases = {
        {{}, "admin needs a command"},
        {{"drop", "x"}, "unknown admin command drop"},
        {{"top", "pegloom"}, "admin top takes 2 names"},
        {{"remove", "pegloom", "b"}, "admin remove takes 3 names"},
        {{"block"}, "admin block takes 1 names"},
        {{"top", "pegloom", "b", "--count", "0"}, "--count wants a number from 1 to 1000"},
        {{"top", "pegloom", "b", "--count", "ten"}, "--count wants"},
        {{"top", "pegloom", "b", "--event"}, "--event needs a value"},
        {{"block", "d", "--event", "e"}, "admin block takes no --event"},
        {{"remove", "g", "b", "d", "--count", "3"}, "admin remove takes no --count"},
        {{"block", "d", "--db", "x", "--postgres", "y"}, "exclude each other"},
        {{"block", "d", "--frobnicate", "x"}, "unknown option --frobnicate"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AdminCommand::parse(c.args, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Runs the commands in sequence on one store; each step depends on what the earlier ones left
// behind.
TEST(AdminCommand, ListsRemovesAndBlocksSayingWhatItDid) {
    auto store = servicestest::makeSqliteStore();
    services::LeaderboardService service(*store);
    store->prepareSchema(service.schema());
    const services::LeaderboardService::Board board{"pegloom", "p0_c0_s0", "e1"};
    // The returned registration carries the device name, which the remove and block commands need
    // to identify a player.
    const auto ann = service.registerAndSubmit(board, {50, false}, {"Ann Lee", "", "android", ""});
    const auto bo = service.registerAndSubmit(board, {60, false}, {"Bo", "", "android", ""});
    // Parses and runs one command line as a user would type it, joining output and complaints into
    // one text. An exact match on that text therefore also shows that nothing else was printed.
    const auto run = [&](const std::vector<std::string>& args, std::string& out) {
        std::string error;
        const auto command = AdminCommand::parse(args, error);
        EXPECT_TRUE(command) << error;
        std::ostringstream printed, complaints;
        // A failed parse gives -1, which differs from the exit codes 0 and 1 expected below, and
        // avoids using an empty command.
        const int code = command ? command->run(service, printed, complaints) : -1;
        out = printed.str() + complaints.str();
        return code;
    };
    std::string out;
    // The --db value only has to parse, since run works on the service passed to it.
    EXPECT_EQ(run({"top", "pegloom", "p0_c0_s0", "--event", "e1", "--db", "ignored.sqlite"}, out), 0);
    // The submission time varies, so only its shape is matched.
    const std::string time = R"(\t20[0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z\n)";
    EXPECT_TRUE(
        std::regex_match(out, std::regex("rank\tscore\tname\tdevice\tsubmitted\n1\t50\tAnn Lee\t" +
                                         ann.deviceName + time + "2\t60\tBo\t" + bo.deviceName + time)))
        << out;
    EXPECT_EQ(run({"top", "pegloom", "p0_c0_s0"}, out), 0);  // the board outside the event is empty
    EXPECT_EQ(out, "rank\tscore\tname\tdevice\tsubmitted\n");

    EXPECT_EQ(run({"remove", "pegloom", "p0_c0_s0", bo.deviceName, "--event", "e1"}, out), 0);
    EXPECT_EQ(out, "removed the entry of " + bo.deviceName + "\n");
    // The same removal again finds no entry and reports that with exit code 1.
    EXPECT_EQ(run({"remove", "pegloom", "p0_c0_s0", bo.deviceName, "--event", "e1"}, out), 1);
    EXPECT_NE(out.find("has no entry on that board"), std::string::npos) << out;

    EXPECT_EQ(run({"block", ann.deviceName}, out), 0);
    // The count is 1 because Ann has a single entry.
    EXPECT_EQ(out, "blocked " + ann.deviceName + "; its entries taken out of the lists: 1\n");
    // Blocking twice is not an error: the exit code stays 0 and only the message differs.
    EXPECT_EQ(run({"block", ann.deviceName}, out), 0);
    EXPECT_EQ(out, ann.deviceName + " was already blocked\n");
    EXPECT_EQ(run({"block", "nobody"}, out), 1);
    EXPECT_NE(out.find("no player has the device name nobody"), std::string::npos) << out;
    // Bo's entry was removed and Ann's was taken out by the block, so the list is empty.
    EXPECT_TRUE(service.best(board, 5, false).empty());
}

}  // namespace
