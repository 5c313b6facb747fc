/*
 * Covers the events file from parsing to HTTP answer, and the banner folder served beside it.
 * Parsing and version filtering are tested on the service directly, malformed files by the
 * exception text, and the full path through a running server with real files. The same sample
 * catalogue is used for the direct and the HTTP checks, so both expect the same entries for a
 * given app and version.
 */
#include "services/EventsService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/services/RunningServer.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using services::EventsService;

// The first entry has no version bounds and suits any version. The next two split at the border
// between 2 and 3, so one of them applies to a given version. The second app has an empty list,
// which is a valid state.
const char* const kEvents = R"({
  "com.corvane.pegloom": [
    {"param": "set:music=off", "timeleft": 30},
    {"image": "http://127.0.0.1/banners/spring.png", "param": "shop", "maxVersion": 2},
    {"image": "http://127.0.0.1/banners/summer.png", "minVersion": 3}
  ],
  "com.corvane.other": []
})";

// Binary mode keeps the bytes as given on every platform. The parent directory must already exist,
// since an ofstream does not create it.
void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(EventsService, EntriesFollowTheAppAndVersion) {
    const EventsService::Catalog catalog = EventsService::parse(kEvents);
    ASSERT_EQ(catalog.size(), 2u);
    TemporaryDirectory dir;
    write(dir.path + "events.json", kEvents);
    const EventsService events(dir.path + "events.json", "");
    struct Case {
        const char* app;
        int64_t version;
        std::vector<std::string> images;
    };
    // Both bounds are inclusive: version 2 still gets spring and version 3 already gets summer.
    // Version 0 gets spring because that entry has no lower bound. An unknown app gives the same
    // empty answer as an app with no entries.
    for (const Case& c : std::vector<Case>{
             {"com.corvane.pegloom", 0, {"", "http://127.0.0.1/banners/spring.png"}},
             {"com.corvane.pegloom", 2, {"", "http://127.0.0.1/banners/spring.png"}},
             {"com.corvane.pegloom", 3, {"", "http://127.0.0.1/banners/summer.png"}},
             {"com.corvane.other", 0, {}},
             {"com.unknown", 0, {}},
         }) {
        std::vector<std::string> images;
        for (const auto& entry : events.entriesFor(c.app, c.version)) images.push_back(entry.image);
        EXPECT_EQ(images, c.images) << c.app << " v" << c.version;
    }
    const auto first = events.entriesFor("com.corvane.pegloom", 0).at(0);
    EXPECT_EQ(first.param, "set:music=off");
    // The file holds the number 30, and the entry carries it as text.
    EXPECT_EQ(first.timeleft, "30");
}

TEST(EventsService, RefusesEventsFilesOfAnotherShapeSayingWhere) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Messages name the place, such as app[0].image, so that someone editing the file can find the
    // mistake. The misspelt "imge" is refused instead of ignored, which would otherwise leave an
    // entry silently without its image.
    for (const Case& c : std::vector<Case>{
             {"", "not JSON"},
             {"[{\"image\":\"a.png\"}]", "object of app ids"},
             {"{\"app\": {\"image\":\"a.png\"}}", "\"app\" must be a list"},
             {"{\"app\": [\"a.png\"]}", "app[0] must be an object"},
             {"{\"app\": [{\"imge\":\"a.png\"}]}", "unknown member \"imge\""},
             {"{\"app\": [{\"image\":5}]}", "app[0].image must be a text"},
             {"{\"app\": [{\"minVersion\":\"2\"}]}", "app[0].minVersion must be a whole number"},
             {"{\"\": []}", "app id"},
         }) {
        try {
            EventsService::parse(c.text);
            // Reached when parse accepts the text. An exception of another type is not caught here
            // and fails the test through GoogleTest.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
        }
    }
    // The constructor itself throws for paths it cannot read, so a bad setting shows up at start
    // and not at the first request.
    EXPECT_THROW(EventsService("/nonexistent/events.json", ""), std::invalid_argument);
    EXPECT_THROW(EventsService("", "/nonexistent/banners"), std::invalid_argument);
}

TEST(EventsService, AnswersTheEntriesAndServesTheBannerFolder) {
    TemporaryDirectory dir;
    write(dir.path + "events.json", kEvents);
    std::filesystem::create_directories(dir.path + "banners/sub");
    write(dir.path + "banners/spring.png", "PNG bytes");
    write(dir.path + "banners/summer.JPG", "JPEG bytes");
    // This file, the one in the subfolder and secret.txt beside the folder all exist, so a 404 for
    // them shows that they are withheld, not merely absent.
    write(dir.path + "banners/.hidden.png", "hidden");
    write(dir.path + "banners/sub/inner.png", "inner");
    write(dir.path + "secret.txt", "secret");
    services::ServerOptions options;
    options.events = dir.path + "events.json";
    options.banners = dir.path + "banners";
    servicestest::RunningServer running(options);
    httplib::Client client = running.client();

    struct Case {
        std::string target;
        int status;
        std::string body;
    };
    // Event answers are compared as exact text, so member order, missing spaces and text-valued
    // timeleft are fixed. Leaving out v gives the same entries as version 0, with spring instead
    // of summer. The parent-directory path is tried plain and percent-encoded, because %2e%2e
    // decodes to two dots.
    for (const Case& c : std::vector<Case>{
             {"/corvanegames/events.php?id=com.corvane.pegloom&platform=android&v=3", 200,
              R"([{"image":"","param":"set:music=off","timeleft":"30"},)"
              R"({"image":"http://127.0.0.1/banners/summer.png","param":"","timeleft":""}])"},
             {"/corvanegames/events.php?id=com.corvane.pegloom&platform=android", 200,
              R"([{"image":"","param":"set:music=off","timeleft":"30"},)"
              R"({"image":"http://127.0.0.1/banners/spring.png","param":"shop","timeleft":""}])"},
             {"/corvanegames/events.php?id=com.unknown&platform=android&v=0", 200, "[]"},
             {"/corvanegames/events.php?platform=android&v=0", 400, ""},
             {"/corvanegames/events.php?id=com.corvane.pegloom&v=seven", 400, ""},
             {"/banners/spring.png", 200, "PNG bytes"},
             {"/banners/summer.JPG", 200, "JPEG bytes"},
             {"/banners/.hidden.png", 404, ""},
             {"/banners/sub/inner.png", 404, ""},
             {"/banners/../secret.txt", 404, ""},
             {"/banners/%2e%2e/secret.txt", 404, ""},
             {"/banners/", 404, ""},
         }) {
        const auto answer = client.Get(c.target.c_str());
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, c.status) << c.target;
        // An empty expected body means that the status alone is checked.
        if (!c.body.empty()) {
            EXPECT_EQ(answer->body, c.body) << c.target;
        }
    }
    // The content type follows the file extension, and the upper-case .JPG shows that letter case
    // does not matter.
    EXPECT_EQ(client.Get("/banners/spring.png")->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(client.Get("/banners/summer.JPG")->get_header_value("Content-Type"), "image/jpeg");
}

}  // namespace
