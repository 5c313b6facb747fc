// The `pegloom-services` program end to end: its command line, the "listening on" line, serving,
// and a clean stop on SIGTERM and SIGINT.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <regex>

#include "services/ServerOptions.h"
#include "tests/support/PegloomProcess.h"
#include "tests/support/ServicesChild.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using testing_support::ServicesChild;

// Runs the real program as a child process and judges it from outside: the first line it prints,
// its HTTP answers, its exit code and its error output. A test that needs the server reads the
// first line before connecting, because that line carries the port. It stops the child before
// reading the error file, so that the log is complete. The last test calls the option parser
// directly and starts no process.
TEST(ServerProcess, ServesOnTheAnnouncedPortAndStopsCleanlyOnSignals) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        // A new directory for each signal, so the second run starts with an empty store and its
        // own log.
        TemporaryDirectory directory;
        // Port 0 lets the system pick a free one, so the real number is known only from the line
        // the program prints.
        ServicesChild server({"--listen", "127.0.0.1:0", "--db", directory.path + "store.sqlite"},
                             directory.path + "err");
        const std::string line = server.firstLine();
        std::smatch match;
        // regex_match wants the whole line to fit, so extra text before or after the address fails
        // as well. `match` points into `line`, which must therefore stay alive while it is used.
        ASSERT_TRUE(std::regex_match(line, match, std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+)")))
            << line;
        const int port = std::stoi(match[1]);
        ASSERT_GT(port, 0);

        httplib::Client client("127.0.0.1", port);
        // Sends email, device and event_id empty, which the route must accept like a filled form.
        auto answer = client.Post("/leaderboard/score2.php",
                                  "game=pegloom&leaderboard=b&score=5&displayname=Ann&email=&highToLow=0&"
                                  "platform=android&device=&event_id=",
                                  "application/x-www-form-urlencoded");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        // An exit code of 0 shows that the signal led to an orderly end; a process killed by the
        // signal would not have exited by itself.
        EXPECT_EQ(server.stopWith(signal), 0);
        const std::string err = testing_support::readWholeFile(directory.path + "err");
        EXPECT_NE(err.find(" POST /leaderboard/score2.php 200 "), std::string::npos) << err;
        EXPECT_NE(err.find("stopped"), std::string::npos) << err;
    }
}

// Two runs share one store file. Only the first submits a score, yet both must report the same
// totals, so the second can have them only from the file.
TEST(ServerProcess, KeepsItsDataAcrossARestart) {
    TemporaryDirectory directory;
    const std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", directory.path + "store.sqlite"};
    for (bool first : {true, false}) {
        ServicesChild server(args, directory.path + "err");
        const std::string line = server.firstLine();
        ASSERT_EQ(line.rfind("listening on http://127.0.0.1:", 0), 0u) << line;
        httplib::Client client("127.0.0.1", std::stoi(line.substr(line.rfind(':') + 1)));
        if (first) {
            auto submitted = client.Post("/leaderboard/score2.php",
                                         "game=g&leaderboard=b&score=5&displayname=A&highToLow=0",
                                         "application/x-www-form-urlencoded");
            ASSERT_TRUE(submitted);
            EXPECT_EQ(submitted->status, 200);
        }
        auto progress = client.Get("/leaderboard/score_board.php?game=g&leaderboard=b");
        ASSERT_TRUE(progress);
        // One score of 5 gives total 1 and sum 5; a second submission or a lost store would change
        // both numbers.
        EXPECT_EQ(progress->body, R"({"data":{"total":1,"sum":5}})");
        // The first child has to be gone before the loop starts the next one on the same file.
        EXPECT_EQ(server.stopWith(SIGTERM), 0);
    }
}

// Each case must end by itself without announcing a port, and name its reason in the error output.
TEST(ServerProcess, RefusesABadCommandLineOrStoreWithAReason) {
    TemporaryDirectory directory;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // Exit code 2 stands for a command line that cannot be used, including a folder or bounds file
    // it names that cannot be read. Code 1 stands for a failure after that: a store that does not
    // open, or an admin command that finds no such player.
    const std::vector<Case> cases = {
        {{"--listen", "localhost"}, 2, "--listen wants HOST:PORT"},
        {{"--listen", "127.0.0.1:70000"}, 2, "--listen wants HOST:PORT"},
        {{"--frobnicate"}, 2, "unknown option"},
        {{"--db"}, 2, "needs a value"},
        {{"--db", "x", "--postgres", "host=127.0.0.1"}, 2, "exclude each other"},
        {{"--allow-origin", "*"}, 2, "--allow-origin wants"},
        {{"--rate-limits", "logins=1/60"}, 2, "--rate-limits unknown limit"},
        {{"--timeouts", "idle=0"}, 2, "--timeouts idle wants seconds"},
        {{"--max-connections", "0"}, 2, "--max-connections wants a whole number"},
        {{"--web", directory.path + "no-such-folder"}, 2, "cannot serve the web game"},
        {{"--db", directory.path + "missing/dir/store.sqlite"}, 1, "cannot open the store"},
        {{"--postgres", "host=127.0.0.1 port=1 connect_timeout=2"}, 1, "cannot open the store"},
        {{"--pg-pool", "0"}, 2, "--pg-pool wants a whole number from 1 to 1000"},
        {{"--score-bounds", directory.path + "missing.json"}, 2, "cannot read the score bounds"},
        {{"admin", "top", "pegloom"}, 2, "admin top takes 2 names"},
        {{"admin", "block", "nobody", "--db", directory.path + "admin.sqlite"},
         1,
         "no player has the device name nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ServicesChild server(c.args, directory.path + "err");
        // An empty first line means the program printed nothing there, so it never claimed to be
        // listening.
        EXPECT_EQ(server.firstLine(), "");
        // Waits for the end before the error file is read, since the reason may be written just
        // before the exit.
        EXPECT_EQ(server.waitForExit(), c.exitCode);
        EXPECT_NE(testing_support::readWholeFile(directory.path + "err").find(c.says), std::string::npos)
            << testing_support::readWholeFile(directory.path + "err");
    }
}

// A parse that fails gives an empty result, hence the ASSERT before each set of values is read.
TEST(ServerOptions, DefaultsAndForms) {
    std::string error;
    const auto defaults = services::ServerOptions::parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->host, "127.0.0.1");
    EXPECT_EQ(defaults->port, 8080);
    EXPECT_EQ(defaults->sqlitePath, "./pegloom-services.sqlite");
    EXPECT_TRUE(defaults->postgres.empty());
    EXPECT_EQ(defaults->postgresPool, 32u);
    EXPECT_TRUE(defaults->scoreBounds.empty());
    // The brackets keep the colons of an IPv6 address apart from the one before the port; they are
    // dropped from the host, so "[::1]:0" gives "::1" and 0.
    const auto ipv6 = services::ServerOptions::parse(
        {"--listen", "[::1]:0", "--postgres", "dbname=x", "--pg-pool", "8", "--score-bounds", "b.json"},
        error);
    ASSERT_TRUE(ipv6);
    EXPECT_EQ(ipv6->host, "::1");
    EXPECT_EQ(ipv6->port, 0);
    EXPECT_EQ(ipv6->postgres, "dbname=x");
    EXPECT_EQ(ipv6->postgresPool, 8u);
    EXPECT_EQ(ipv6->scoreBounds, "b.json");
    // Timeouts may be fractions of a second, and naming some leaves the others alone: the body
    // deadline stays at 10.
    const auto tuned =
        services::ServerOptions::parse({"--timeouts", "header=2.5,idle=0.5", "--max-per-client", "9",
                                        "--rate-limits", "off", "--workers", "4"},
                                       error);
    ASSERT_TRUE(tuned) << error;
    EXPECT_EQ(tuned->connections.headerDeadline.count(), 2.5);
    EXPECT_EQ(tuned->connections.idle.count(), 0.5);
    EXPECT_EQ(tuned->connections.bodyDeadline.count(), 10);
    EXPECT_EQ(tuned->connections.maxPerClient, 9u);
    EXPECT_EQ(tuned->rateLimits.perAddress[0].count, 0);
    EXPECT_EQ(tuned->workers, 4u);
}

}  // namespace
