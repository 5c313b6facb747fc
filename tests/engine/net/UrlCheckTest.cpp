/*
 * Runs a table of URLs through engine::isSecureOrLoopback and compares each answer with the
 * expected flag: https passes, plain http passes only for hosts that mean this machine, and other
 * schemes or a missing host fail.
 */
#include "engine/net/UrlCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlCheck, OnlyHttpsOrPlainHttpToThisMachineIsSecureOrLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://scores.example.org/leaderboard", true},
        {"HTTPS://scores.example.org", true},
        {"http://127.0.0.1:8080/leaderboard", true},
        {"http://127.4.5.6/", true},
        {"http://localhost:1/", true},
        {"http://LocalHost/", true},
        {"http://[::1]:8080/", true},
        {"http://scores.example.org/leaderboard", false},
        {"http://128.0.0.1/", false},
        {"http://0.0.0.0:8080/", false},
        {"http://[::ffff:127.0.0.1]/", false},
        {"http://localhost.example.org/", false},
        // The host is what follows the "@".
        {"http://127.0.0.1@scores.example.org/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:8080/leaderboard", false},
        {"", false},
        {"http://", false},
    };
    // The URL is streamed into the failure message because all rows share one assertion, and
    // EXPECT lets the remaining rows run after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(engine::isSecureOrLoopback(c.url), c.allowed) << c.url;
}

}  // namespace
