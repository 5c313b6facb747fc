/*
 * Checks that each service setting gives its fallback while its variable is unset or empty, and
 * the variable's text once it has one.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Setting {
    const char* variable;
    std::string (*read)();
    const char* fallback;
};

const std::vector<Setting> kServiceSettings = {
    {"PEGLOOM_ANALYTICS_URL", &Settings::analyticsUrl, ""},
    {"PEGLOOM_EVENTS_URL", &Settings::eventsUrl, ""},
    {"PEGLOOM_GEO_URL", &Settings::geoUrl, ""},
    {"PEGLOOM_APP_ID", &Settings::appId, "com.corvane.pegloom"},
};

// Each setting is read three times through its function pointer with the environment changed in
// between, so a value cached at the first read would fail the test.
TEST(Settings, ServicesAreOffAndTheAppIdIsSetUntilTheEnvironmentSaysOtherwise) {
    for (const Setting& setting : kServiceSettings) {
        SCOPED_TRACE(setting.variable);
        unsetenv(setting.variable);
        EXPECT_EQ(setting.read(), setting.fallback);
        setenv(setting.variable, "", 1);  // empty counts as not set
        EXPECT_EQ(setting.read(), setting.fallback);
        setenv(setting.variable, "http://127.0.0.1:8080", 1);
        EXPECT_EQ(setting.read(), "http://127.0.0.1:8080");
        unsetenv(setting.variable);
    }
}

}  // namespace
