// The headless script parser: any bytes give commands or one named, bounded error line.
#include <cstdlib>

#include "engine/platform/headless/ScriptParser.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ScriptParser::Result result = engine::ScriptParser::parse(fuzz::text(data, size));
    if (!result.ok()) {
        // Quoted words are cut short, so a message stays small however long the line.
        if (!result.script.empty() || result.error().size() > 400) std::abort();
        return 0;
    }
    double waited = 0;
    for (const engine::ScriptCommand& command : result.script)
        if (command.kind == engine::ScriptCommand::Kind::Wait) waited += command.seconds;
    if (waited > engine::kLongestRunSeconds) std::abort();
    return 0;
}
