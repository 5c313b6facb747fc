/*
 * Turns script text into a list of commands, or into the first error with its line number and no
 * commands at all. parse() cuts the text into lines and gives each to one LineParser, which strips
 * comments and blanks, looks the first word up in kCommands and reads the rest in the argument
 * form named there. Limits on times, notches and tag paths are enforced here, before the runner
 * gets any command. The same LineParser must see all the lines, since it adds up the waiting time
 * over the whole script.
 */
#include "engine/platform/headless/ScriptParser.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/StringFormat.h"
#include "engine/platform/headless/ParseNumber.h"

namespace engine {
namespace {

// How the text after a command's name is read; commands with the same form share its checks in
// readArguments().
enum class Arguments { None, Point, Seconds, Path, KeyName, Notches, TagPath };

struct CommandSyntax {
    const char* name;
    ScriptCommand::Kind kind;
    Arguments arguments;
};

// A new command needs a row here, a Kind of its own and a case in HeadlessRunner::execute(). Names
// are compared exactly, so "Tap" is unknown.
constexpr CommandSyntax kCommands[] = {
    {"wait", ScriptCommand::Kind::Wait, Arguments::Seconds},
    {"tap", ScriptCommand::Kind::Tap, Arguments::Point},
    {"rtap", ScriptCommand::Kind::RightTap, Arguments::Point},
    {"down", ScriptCommand::Kind::Down, Arguments::Point},
    {"rdown", ScriptCommand::Kind::RightDown, Arguments::Point},
    {"move", ScriptCommand::Kind::Move, Arguments::Point},
    {"up", ScriptCommand::Kind::Up, Arguments::Point},
    {"cancel", ScriptCommand::Kind::Cancel, Arguments::None},
    {"back", ScriptCommand::Kind::Back, Arguments::None},
    {"key", ScriptCommand::Kind::Key, Arguments::KeyName},
    {"wheel", ScriptCommand::Kind::Wheel, Arguments::Notches},
    {"press", ScriptCommand::Kind::Press, Arguments::TagPath},
    {"background", ScriptCommand::Kind::Background, Arguments::None},
    {"foreground", ScriptCommand::Kind::Foreground, Arguments::None},
    {"dump", ScriptCommand::Kind::Dump, Arguments::Path},
    {"shot", ScriptCommand::Kind::Shot, Arguments::Path},
    {"frameshot", ScriptCommand::Kind::FrameShot, Arguments::Path},
    {"log", ScriptCommand::Kind::Log, Arguments::Path},
    {"quit", ScriptCommand::Kind::Quit, Arguments::None},
};

constexpr double kMostWheelNotches = 1000;
constexpr size_t kDeepestTagPath = 64;

// \r is included so that scripts with CRLF line ends parse: getline() leaves it at the end of each
// line. \n is not needed, as getline() takes it away.
const char* const kBlanks = " \t\r\f\v";
const char kByteOrderMark[] = "\xEF\xBB\xBF";

// A word of the script inside a message, in quotes.
std::string quoted(const std::string& word) {
    return "\"" + printableExcerpt(word) + "\"";
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(kBlanks);
    // Text of nothing but blanks must leave here, since substr() throws when it starts at npos.
    if (first == std::string::npos) return "";
    // Inner blanks stay: in "  a b " the first word starts at 2 and the last ends at 4, so 4 - 2 +
    // 1 = 3 characters are kept.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

class LineParser {
public:
    explicit LineParser(ScriptParser::Result& result) : result_(result) {}

    // False (with the error recorded) when the line is malformed.
    bool parse(int number, const std::string& raw) {
        line_ = number;
        // Everything from the first # on is dropped, even inside a file name: "shot a#1.png" gives
        // the path "a". Without a # the position is npos and the whole line is taken.
        std::string text = trimmed(raw.substr(0, raw.find('#')));
        // A blank or comment line is well formed but adds no command; parse() has still counted
        // it, so later line numbers stay right.
        if (text.empty()) return true;

        size_t nameEnd = text.find_first_of(kBlanks);
        std::string name = text.substr(0, nameEnd);
        std::string rest = nameEnd == std::string::npos ? "" : trimmed(text.substr(nameEnd));
        const CommandSyntax* syntax = find(name);
        if (!syntax) return fail("unknown command " + quoted(name));

        ScriptCommand command;
        command.kind = syntax->kind;
        command.line = number;
        // The command joins the script only once its arguments are good. Fields its form does not
        // fill keep their defaults.
        if (!readArguments(*syntax, rest, command)) return false;
        result_.script.push_back(command);
        return true;
    }

private:
    static const CommandSyntax* find(const std::string& name) {
        for (const CommandSyntax& syntax : kCommands) {
            if (name == syntax.name) return &syntax;
        }
        return nullptr;
    }

    // The checks read as "condition || fail(...)": fail() records the message and returns false,
    // so one expression both reports the error and gives the result.
    bool readArguments(const CommandSyntax& syntax, const std::string& rest, ScriptCommand& command) {
        const std::string name = syntax.name;
        switch (syntax.arguments) {
            case Arguments::None:
                return rest.empty() || fail("\"" + name + "\" takes no arguments");
            case Arguments::Path:
                // The rest of the line is the name, so names may contain spaces.
                command.path = rest;
                return !rest.empty() || fail("\"" + name + "\" needs a file name");
            case Arguments::Seconds: {
                std::vector<std::string> args = words(rest);
                if (args.size() != 1) return fail("\"" + name + "\" needs one number of seconds");
                // number() has recorded its own message by now; a second fail() would overwrite
                // it.
                if (!number(args[0], command.seconds)) return false;
                if (command.seconds < 0)
                    return fail("\"" + name + "\" needs a time of 0 or more, not " +
                                printableExcerpt(args[0]));
                // Added up over all wait lines, after negative times are refused so that none can
                // lower the sum. Waits of 50000 and 40000 make 90000, over the 86400 allowed, and
                // the second line gets the error; exactly 86400 passes.
                waited_ += command.seconds;
                return waited_ <= kLongestRunSeconds ||
                       fail("the script waits more than a day (" + formatString("%.0f", kLongestRunSeconds) +
                            " s) in all");
            }
            case Arguments::KeyName: {
                std::vector<std::string> args = words(rest);
                if (args.size() != 1) return fail("\"" + name + "\" needs one key name, e.g. left or ctrl+z");
                return KeyEvent::fromName(args[0], command.key) || fail("unknown key " + quoted(args[0]));
            }
            case Arguments::Notches: {
                std::vector<std::string> args = words(rest);
                if (args.size() != 1) return fail("\"" + name + "\" needs one number of notches");
                if (!number(args[0], command.notches)) return false;
                // The limit holds in both directions: -1000 passes, 1000.5 and -1001 do not.
                return std::fabs(command.notches) <= kMostWheelNotches ||
                       fail("\"" + name + "\" turns at most " + formatString("%.0f", kMostWheelNotches) +
                            " notches at once");
            }
            case Arguments::TagPath:
                return tagPath(rest, command.tags) ||
                       fail("\"" + name + "\" needs a path of tags from the scene down, e.g. 100/1000/1014");
            case Arguments::Point: {
                std::vector<std::string> args = words(rest);
                if (args.size() != 2) return fail("\"" + name + "\" needs two numbers, X and Y");
                // A bad X stops the && before Y is read, so the message names the first wrong
                // word.
                return number(args[0], command.point.x) && number(args[1], command.point.y);
            }
        }
        return false;
    }

    // "100/1000/1014": whole numbers joined by "/", at most kDeepestTagPath of them.
    static bool tagPath(const std::string& text, std::vector<int>& out) {
        if (text.empty() || text.find_first_of(kBlanks) != std::string::npos) return false;
        std::istringstream in(text);
        for (std::string part; std::getline(in, part, '/');) {
            int tag = 0;
            // An empty part comes from a leading or doubled slash, as in "/100" or "100//5". The
            // size is tested before the push, so 64 tags pass and the 65th is refused.
            if (part.empty() || !parseNumber(part, tag) || out.size() == kDeepestTagPath) return false;
            out.push_back(tag);
        }
        // getline() yields no empty part after a final slash, so "100/" would otherwise pass as
        // "100".
        return text.back() != '/';
    }

    template <typename Number>
    bool number(const std::string& word, Number& out) {
        return parseNumber(word, out) || fail(quoted(word) + " is not a number");
    }

    bool fail(const std::string& message) {
        result_.errorLine = line_;
        result_.errorMessage = message;
        return false;
    }

    ScriptParser::Result& result_;
    int line_ = 0;
    double waited_ = 0;
};

}  // namespace

std::string ScriptParser::Result::error() const {
    return "script:" + std::to_string(errorLine) + ": " + errorMessage;
}

ScriptParser::Result ScriptParser::parse(const std::string& text) {
    Result result;
    LineParser parser(result);
    // rfind() from position 0 tests the start of the text only. The three bytes of the mark would
    // otherwise stick to the first command's name and make it unknown.
    std::istringstream in(text.rfind(kByteOrderMark, 0) == 0 ? text.substr(3) : text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        if (!parser.parse(++number, line)) {
            // Commands read before the bad line are dropped too, so no part of a refused script is
            // left to run.
            result.script.clear();
            break;
        }
    }
    return result;
}

}  // namespace engine
