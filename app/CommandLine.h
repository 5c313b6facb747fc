// CommandLine: the program's options with their defaults, parsed from the arguments, and the
// usage text.
#pragma once

#include <optional>
#include <string>

struct CommandLine {
    struct Puzzle {
        int pack = 0;
        int chapter = 0;
        int piece = 0;
    };

    // What draws a headless run's pictures: the GL renderer or the software one (no GL driver).
    enum class Renderer { Gl, Software };

    bool help = false;
    bool headless = false;
    bool verbose = false;  // the game's log also goes to stderr
    std::string assets;    // parse() fills in defaultAssets() when not given
    std::string data;      // "" keeps the writable directory's own default
    std::string script;    // "" runs `seconds` of game time; "-" reads standard input
    float dt = 1.0f / 60;
    int width = 1280;
    int height = 800;
    bool sizeGiven = false;  // --size was given: the window opens at it, not at the remembered size
    double seconds = 10;
    std::optional<Puzzle> puzzle;
    std::optional<int> scene;
    bool promotion = false;  // show the promotion layer before the game
    Renderer renderer = Renderer::Gl;
    // "" traces nothing; else the file that gets the assets the game reads before it first asks
    // whether one has arrived (what the web page's first download must carry)
    std::string traceAssets;

    // Options take their value as the next argument or after "=". False, with `error` saying
    // which argument is wrong and why, for an unknown option, a missing value or a bad one.
    static bool parse(int argc, const char* const* argv, CommandLine& out, std::string& error);
    static const char* usage();
    // Where the game's assets are when no --assets is given: share/pegloom beside the bin folder
    // of an installed `executable`, else this build's own checkout.
    static std::string defaultAssets(const std::string& executable);
};
