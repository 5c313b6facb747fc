// The web game served beside the services: types, precompressed siblings, caching, confinement
// to its folder, and the CORS answers for the one allowed origin.
#include "services/WebGameService.h"

#include "services/CorsPolicy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/services/RawHttp.h"
#include "tests/services/RunningServer.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using servicestest::RawHttp;

// The temporary stream is closed at the end of the statement, so the file is complete before a
// server reads it. Binary mode keeps the bytes as given.
void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Opens a new connection for each request, so no answer can be mixed with an earlier one, and
// passes a limit of 5 seconds to the read.
std::string ask(int port, const std::string& request) {
    RawHttp connection(port);
    connection.send(request);
    return connection.readAnswer(std::chrono::seconds(5));
}

// `headers` holds whole lines, each with its own CRLF; the last CRLF added here is the empty line
// that ends the request's head.
std::string get(int port, const std::string& target, const std::string& headers = "") {
    return ask(port, "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n");
}

// A built game: the page, hashed code with a brotli and a gzip sibling, a sound, a hidden file,
// and links that lead out of the folder.
struct WebFolder {
    TemporaryDirectory dir;
    // Built from dir.path, so it must stay declared after `dir`: members are initialised in the
    // order of declaration.
    std::string web = dir.path + "web/";

    WebFolder() {
        std::filesystem::create_directories(web + "assets");
        write(web + "index.html", "<!doctype html>");
        write(web + "game.3f9a0c1d.wasm", "WASM");
        write(web + "game.3f9a0c1d.wasm.br", "BROTLI");
        write(web + "game.3f9a0c1d.wasm.gz", "GZIP");
        write(web + "game.js", "JS");
        write(web + "assets/menu.ogg", "OGG");
        write(web + ".env", "secret");
        // Lies beside the web folder, not in it. Its text is what the confinement test searches
        // the answers for.
        write(dir.path + "outside.txt", "outside");
        // This link and the next lead out of the folder and must be refused; alias.js points to a
        // file inside and must be served.
        std::filesystem::create_symlink(dir.path + "outside.txt", web + "escape.txt");
        std::filesystem::create_directory_symlink(dir.path, web + "up");
        std::filesystem::create_symlink(web + "game.js", web + "alias.js");
    }
};

TEST(WebGameService, ServesTheGameWithTypesCachingAndPrecompressedSiblings) {
    WebFolder folder;
    services::ServerOptions options;
    options.web = folder.web;
    servicestest::RunningServer server(options);
    // What is asked, then what must come back. An empty acceptEncoding sends no such header, and
    // an empty encoding expects no Content-Encoding.
    struct Case {
        std::string target, acceptEncoding;
        std::string body, type, encoding, cache;
    };
    // 31536000 seconds are 365 days. Caching that long suits only names that change with their
    // content; the other files are "no-cache", so a browser asks again before it reuses them.
    const std::string immutable = "public, max-age=31536000, immutable";
    // Brotli wins when both encodings are accepted, and also for "*". With "br;q=0, gzip;q=0.5"
    // brotli is ruled out, so the gzip sibling is sent. index.html and game.js have no sibling and
    // go out plain even when "br" is accepted. The type stays that of the original file, never of
    // the compressed one.
    for (const Case& c : std::vector<Case>{
             {"/", "", "<!doctype html>", "text/html; charset=utf-8", "", "no-cache"},
             {"/index.html", "br", "<!doctype html>", "text/html; charset=utf-8", "", "no-cache"},
             {"/game.3f9a0c1d.wasm", "", "WASM", "application/wasm", "", immutable},
             {"/game.3f9a0c1d.wasm", "gzip, deflate, br", "BROTLI", "application/wasm", "br", immutable},
             {"/game.3f9a0c1d.wasm", "gzip", "GZIP", "application/wasm", "gzip", immutable},
             {"/game.3f9a0c1d.wasm", "br;q=0, gzip;q=0.5", "GZIP", "application/wasm", "gzip", immutable},
             {"/game.3f9a0c1d.wasm", "*", "BROTLI", "application/wasm", "br", immutable},
             {"/game.js", "br", "JS", "text/javascript; charset=utf-8", "", "no-cache"},
             {"/alias.js", "", "JS", "text/javascript; charset=utf-8", "", "no-cache"},
             {"/assets/menu.ogg", "", "OGG", "audio/ogg", "", "no-cache"},
         }) {
        SCOPED_TRACE(c.target + " / " + c.acceptEncoding);
        const std::string answer =
            get(server.port, c.target,
                c.acceptEncoding.empty() ? "" : "Accept-Encoding: " + c.acceptEncoding + "\r\n");
        EXPECT_EQ(RawHttp::status(answer), 200);
        EXPECT_EQ(RawHttp::body(answer), c.body);
        EXPECT_EQ(RawHttp::header(answer, "Content-Type"), c.type);
        EXPECT_EQ(RawHttp::header(answer, "Content-Encoding"), c.encoding);
        EXPECT_EQ(RawHttp::header(answer, "Cache-Control"), c.cache);
        // Browsers give a page shared memory, which threaded WebAssembly needs, only when these
        // two headers isolate it. They are expected on each answer here, not just on the page.
        EXPECT_EQ(RawHttp::header(answer, "Cross-Origin-Opener-Policy"), "same-origin");
        EXPECT_EQ(RawHttp::header(answer, "Cross-Origin-Embedder-Policy"), "require-corp");
    }
    // HEAD reports the length GET would send, 2 for "JS", but carries no body.
    const std::string head =
        ask(server.port, "HEAD /game.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(RawHttp::status(head), 200);
    EXPECT_EQ(RawHttp::header(head, "Content-Length"), "2");
    EXPECT_EQ(RawHttp::body(head), "");
    // The services still answer on their own paths.
    EXPECT_EQ(RawHttp::status(get(server.port, "/corvanegames/events.php?id=x&platform=web")), 200);
}

TEST(WebGameService, NoPathLeavesTheFolder) {
    WebFolder folder;
    services::ServerOptions options;
    options.web = folder.web;
    servicestest::RunningServer server(options);
    // The targets try parent folders, plain and with %2e for the dot and %2f for the slash, the
    // two outward links, hidden files, a missing file, an encoded zero byte, a folder, a double
    // slash and a backslash. Each gets the same 404, so the answer does not tell a refused file
    // from a missing one.
    for (const std::string target :
         {"/../outside.txt", "/%2e%2e/outside.txt", "/assets/..%2f..%2foutside.txt", "/escape.txt",
          "/up/outside.txt", "/.env", "/assets/%2eenv", "/missing.js", "/game.js%00.png", "/assets",
          "//etc/passwd", "/..\\outside.txt"}) {
        const std::string answer = get(server.port, target);
        EXPECT_EQ(RawHttp::status(answer), 404) << target;
        // Besides the file's content, this also catches an error page that repeats a target with
        // "outside" in it.
        EXPECT_EQ(RawHttp::body(answer).find("outside"), std::string::npos) << target;
    }
    // The file exists, but it is served for reading only: a POST to it finds nothing.
    EXPECT_EQ(
        RawHttp::status(ask(server.port, "POST /game.js HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n")),
        404);
}

// The accepted names carry 8 or 16 hex digits after a dot or a dash. "background" is no hex
// number, and "abc123" has only six digits and no name before it. A wrong yes would matter most,
// since such a file would be cached for a year. The type lookup ignores the case of the extension.
TEST(WebGameService, HashedNamesAndTypes) {
    EXPECT_TRUE(services::WebGameService::isContentHashed("game.3f9a0c1d.wasm"));
    EXPECT_TRUE(services::WebGameService::isContentHashed("game-0123456789abcdef.js"));
    EXPECT_FALSE(services::WebGameService::isContentHashed("index.html"));
    EXPECT_FALSE(services::WebGameService::isContentHashed("game.wasm"));
    EXPECT_FALSE(services::WebGameService::isContentHashed("background.png"));
    EXPECT_FALSE(services::WebGameService::isContentHashed("abc123.js"));
    EXPECT_STREQ(services::WebGameService::contentType("a.WASM"), "application/wasm");
    EXPECT_STREQ(services::WebGameService::contentType("a.unknown"), "application/octet-stream");
}

TEST(CorsPolicy, AnswersTheAllowedOriginOnly) {
    services::ServerOptions options;
    options.allowOrigin = "https://play.example.org";
    servicestest::RunningServer server(options);
    const std::string preflight =
        "OPTIONS /analytics HTTP/1.1\r\nHost: x\r\nOrigin: %s\r\n"
        "Access-Control-Request-Method: POST\r\n"
        "Access-Control-Request-Headers: content-type\r\n\r\n";
    // The "%s" is a plain marker, two characters long, replaced in a fresh copy on every call;
    // nothing here is a printf format.
    const auto withOrigin = [&](const std::string& origin) {
        std::string request = preflight;
        request.replace(request.find("%s"), 2, origin);
        return ask(server.port, request);
    };
    const std::string allowed = withOrigin("https://play.example.org");
    EXPECT_EQ(RawHttp::status(allowed), 204);
    EXPECT_EQ(RawHttp::header(allowed, "Access-Control-Allow-Origin"), "https://play.example.org");
    EXPECT_NE(RawHttp::header(allowed, "Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_EQ(RawHttp::header(allowed, "Access-Control-Allow-Headers"), "Content-Type");
    EXPECT_EQ(RawHttp::header(allowed, "Content-Length"), "");  // a 204 has none

    // A preflight from another origin is refused outright, and without the header that would let
    // the browser go on.
    const std::string other = withOrigin("https://evil.example.org");
    EXPECT_EQ(RawHttp::status(other), 403);
    EXPECT_EQ(RawHttp::header(other, "Access-Control-Allow-Origin"), "");

    const std::string events = "/corvanegames/events.php?id=x&platform=web";
    // A plain GET has no preflight. For the other origin only the header is left out, and its
    // absence makes the browser keep the answer from the page.
    const std::string simple = get(server.port, events, "Origin: https://play.example.org\r\n");
    EXPECT_EQ(RawHttp::status(simple), 200);
    EXPECT_EQ(RawHttp::header(simple, "Access-Control-Allow-Origin"), "https://play.example.org");
    EXPECT_EQ(RawHttp::header(get(server.port, events, "Origin: https://evil.example.org\r\n"),
                              "Access-Control-Allow-Origin"),
              "");
    // A request to the store's routes, answered on a worker, carries it too.
    const std::string stored =
        ask(server.port,
            "POST /analytics HTTP/1.1\r\nHost: x\r\nOrigin: https://play.example.org\r\n"
            "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    // The empty JSON object is refused, yet the header must be there, or a page of the allowed
    // origin could not read the error.
    EXPECT_EQ(RawHttp::status(stored), 400);
    EXPECT_EQ(RawHttp::header(stored, "Access-Control-Allow-Origin"), "https://play.example.org");
}

// check returns an empty string for an origin it accepts and a message otherwise. Browsers send an
// origin as scheme, lower-case host and optional port, so a trailing slash, a path or a capital
// letter could never match one.
TEST(CorsPolicy, ChecksTheOriginOption) {
    for (const char* good : {"https://play.example.org", "http://127.0.0.1:8000"})
        EXPECT_EQ(services::CorsPolicy::check(good), "") << good;
    for (const char* bad : {"*", "play.example.org", "https://play.example.org/", "ftp://x",
                            "https://Play.org", "https://a.org/path"})
        EXPECT_NE(services::CorsPolicy::check(bad), "") << bad;
}

}  // namespace
