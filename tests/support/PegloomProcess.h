// PegloomProcess: runs the real `pegloom` binary (the path CTest puts in $PEGLOOM_BINARY) as a
// child process for end-to-end tests, with a working directory, standard input and captured
// output.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;  // -1 when the binary could not start or did not exit normally
    std::string out;
    std::string err;
};

// Fails the current test (and answers exit code -1) when the binary is unknown, does not start or
// crashes.
ProcessResult runPegloom(const std::vector<std::string>& args, const std::string& workDirectory,
                         const std::string& input = "");

// The same for any program.
ProcessResult runProgram(const char* binary, const std::vector<std::string>& args,
                         const std::string& workDirectory, const std::string& input = "");

std::string readWholeFile(const std::string& path);

}  // namespace testing_support
