// The command line: the input split at NUL bytes into arguments. Accepted options are within their
// bounds; a refusal says why in a bounded message.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"pegloom"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());

    CommandLine options;
    std::string error;
    if (!CommandLine::parse(static_cast<int>(argv.size()), argv.data(), options, error)) {
        if (error.size() > 400) std::abort();
        return 0;
    }
    const bool bounded = options.dt >= 0.0001f && options.dt <= 1 && options.seconds >= 0 &&
                         options.seconds <= 86400 && options.width >= 1 && options.height >= 1 &&
                         options.width * 1024LL / options.height >= 1 &&
                         options.width * 1024LL / options.height <= 16384;
    if (!bounded) std::abort();
    return 0;
}
