/*
 * Starts the services on a port the system picks and learns the address from the first line they
 * print; an empty root_ marks a failed start.
 */
#include "tests/support/ServicesProcess.h"

#include <gtest/gtest.h>

#include "tests/support/PegloomProcess.h"

namespace testing_support {
namespace {

constexpr const char* kListening = "listening on ";

}  // namespace

// dir_ is declared before child_, so its path is ready here and the child is stopped before dir_
// is destroyed.
ServicesProcess::ServicesProcess()
    : child_({"--listen", "127.0.0.1:0", "--db", dir_.path + "services.sqlite"}, dir_.path + "err") {
    EXPECT_TRUE(built()) << "pegloom-services is not part of this build";
    EXPECT_GT(child_.pid(), 0) << "cannot start pegloom-services";
    const std::string line = child_.firstLine();
    if (line.rfind(kListening, 0) == 0) root_ = line.substr(std::string(kListening).size());
    EXPECT_FALSE(root_.empty()) << "pegloom-services never said where it listens; stderr:\n" << errorOutput();
}

std::string ServicesProcess::errorOutput() const {
    return readWholeFile(dir_.path + "err");
}

}  // namespace testing_support
