/*
 * Sets up a private PostgreSQL cluster by running the installed initdb and pg_ctl as child
 * processes, and tears it down in the destructor. start fills in the object step by step: the
 * program folder, the temporary directory, then the running flag with the connection string. An
 * early return destroys the half-built object, and the destructor undoes just what those fields
 * say was done. Under root, the same unprivileged user must own the files and run each program,
 * including the final stop.
 */
#include "tests/support/PostgresServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/PegloomProcess.h"

extern char** environ;

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// The newest installed server's program folder, or "".
std::string findBinaries() {
    std::vector<std::string> found;
    // With the error code passed in, a missing directory yields an empty loop instead of an
    // exception, and the result is "".
    std::error_code error;
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", error)) {
        if (fs::exists(version.path() / "bin" / "initdb") && fs::exists(version.path() / "bin" / "pg_ctl"))
            found.push_back((version.path() / "bin").string());
    }
    if (found.empty()) return "";
    // Compares the version folders as numbers: as text "9.6" would sort after "16", but here 9 <
    // 16, so 16 ends up last and is chosen.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(fs::path(a).parent_path().filename().string()) <
               std::stoi(fs::path(b).parent_path().filename().string());
    });
    return found.back();
}

// Runs `args` (as `user` when given) with both output streams into `logPath`. Answers the exit
// code, or -1 when it could not run.
int run(std::vector<std::string> args, const passwd* user, const std::string& logPath) {
    if (user) {
        // setpriv becomes the program that is spawned and then executes the original command under
        // the given ids. The "--" ends its own options, so that arguments such as "-D" reach the
        // command.
        args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=" + std::to_string(user->pw_uid),
                                   "--regid=" + std::to_string(user->pw_gid), "--clear-groups", "--"});
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Appending matters because initdb, each pg_ctl start and the stop share one log; truncating
    // would lose the earlier output that a failure message quotes.
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binds to port 0, which makes the kernel pick a free port, and reads the choice back with
// getsockname. Closing the socket frees the port again, so the answer holds only for that moment;
// -1 means that no port was obtained.
int freeLoopbackPort() {
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(socketFd);
    return port;
}

std::string randomPassword() {
    unsigned char bits[16];
    if (getrandom(bits, sizeof bits, 0) != sizeof bits) return "pegloom-test";
    std::string text;
    static const char kHex[] = "0123456789abcdef";
    // Each byte becomes two digits, high half first: 0xa7 gives "a7", so 16 bytes make 32
    // characters. Hex digits need no quoting in the connection string.
    for (unsigned char b : bits) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

}  // namespace

std::unique_ptr<PostgresServer> PostgresServer::start(const std::string& serverOptions, std::string& why,
                                                      bool& cannotRun) {
    cannotRun = false;
    // Created before anything can fail, so that its destructor cleans up on each early return. The
    // constructor is private, which rules out make_unique.
    std::unique_ptr<PostgresServer> server(new PostgresServer());
    server->bin_ = findBinaries();
    if (server->bin_.empty()) {
        cannotRun = true;
        why = "no PostgreSQL server programs under /usr/lib/postgresql/*/bin";
        return nullptr;
    }
    const passwd* user = nullptr;
    if (geteuid() == 0) {
        user = getpwnam("nobody");
        if (!user || !fs::exists("/usr/bin/setpriv")) {
            cannotRun = true;
            why = "running as root, and there is no user \"nobody\" or no setpriv to run PostgreSQL as";
            return nullptr;
        }
    }

    std::string pattern = (fs::temp_directory_path() / "pegloom-postgres-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        why = "cannot make a temporary directory";
        return nullptr;
    }
    // mkdtemp has replaced the X's in place. root_ is set only now, since the destructor deletes
    // whatever directory it names.
    server->root_ = pattern;
    const std::string root = server->root_;
    const std::string password = randomPassword();
    { std::ofstream(root + "/password") << password << "\n"; }
    // mkdtemp makes the directory accessible to its owner only, so without the change of owner
    // initdb could not enter it as the other user.
    if (user) {
        if (chown(root.c_str(), user->pw_uid, user->pw_gid) != 0 ||
            chown((root + "/password").c_str(), user->pw_uid, user->pw_gid) != 0) {
            why = "cannot hand the temporary directory to nobody";
            return nullptr;
        }
    }
    const std::string log = root + "/setup.log";
    const int initdb =
        run({server->bin_ + "/initdb", "-D", root + "/data", "-U", "pegloom", "-E", "UTF8", "--no-locale",
             "--no-sync", "--auth=scram-sha-256", "--pwfile=" + root + "/password"},
            user, log);
    if (initdb != 0) {
        // An ordinary non-zero exit of initdb leaves cannotRun false, so the caller sees a failure
        // and not a reason to skip.
        cannotRun = initdb == -1;
        why = "initdb failed: " + readWholeFile(log);
        return nullptr;
    }

    // A port found free may be taken before the server binds it: try a few.
    for (int attempt = 0; attempt < 5 && !server->running_; ++attempt) {
        const int port = freeLoopbackPort();
        // The Unix socket goes into the cluster's own directory through -k, away from the system's
        // default socket directory. The whole string travels as the single value of pg_ctl's -o.
        const std::string options =
            "-c listen_addresses=127.0.0.1 -p " + std::to_string(port) + " -k " + root + " " + serverOptions;
        // With -w, pg_ctl returns only once the server is ready or 60 seconds have passed, so
        // after a 0 the connection string can be used at once.
        if (run({server->bin_ + "/pg_ctl", "-D", root + "/data", "-l", root + "/server.log", "-w", "-t", "60",
                 "-o", options, "start"},
                user, log) == 0) {
            server->running_ = true;
            server->conninfo_ = "host=127.0.0.1 port=" + std::to_string(port) +
                                " user=pegloom dbname=postgres password=" + password;
        }
    }
    if (!server->running_) {
        why = "pg_ctl start failed: " + readWholeFile(log) + readWholeFile(root + "/server.log");
        return nullptr;
    }
    return server;
}

int PostgresServer::pid() const {
    // The first line of postmaster.pid is the process id; a missing file makes the extraction fail
    // and gives -1.
    std::ifstream file(root_ + "/data/postmaster.pid");
    int pid = -1;
    return file >> pid ? pid : -1;
}

PostgresServer::~PostgresServer() {
    // The server has to stop before its data directory is removed. The fast mode disconnects
    // clients that are still connected instead of waiting for them to leave.
    if (running_) {
        const passwd* user = geteuid() == 0 ? getpwnam("nobody") : nullptr;
        run({bin_ + "/pg_ctl", "-D", root_ + "/data", "-m", "fast", "-w", "stop"}, user,
            root_ + "/setup.log");
    }
    if (!root_.empty()) {
        // Passing an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

}  // namespace testing_support
