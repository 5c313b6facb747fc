/*
 * Answers requests that no other route takes with files from one folder. The constructor fixes the
 * folder's resolved path, addRoutes registers onFile as the router's fallback, and onFile turns
 * the request path into a file through resolve, which checks the path's text first and its place
 * on disk second. The plain file's name decides type and caching, while Accept-Encoding decides
 * whether its own bytes or a compressed sibling's are sent.
 */
#include "services/WebGameService.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "services/ListItems.h"
#include "services/RequestError.h"
#include "services/Router.h"

namespace services {

namespace {

std::string lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char above 127 may hold, hence
    // the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A safe request path: absolute, no NUL, backslash, empty, "." or ".." segment, and no hidden name.
bool isPlainPath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos)
        return false;
    size_t start = 1;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // The first character alone rules out ".", ".." and hidden names; `end == start` catches
        // the empty segment in "/a//b".
        if (end == start || path[start] == '.') return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// An entry naming the coding decides at once, wherever "*" stands, so "*;q=0, gzip" takes gzip and
// refuses br. `coding` must be lower case, since only the header's side is lowered.
bool acceptsEncoding(const std::string& acceptEncoding, const std::string& coding) {
    bool star = false;
    for (const ListItem& item : splitList(acceptEncoding, ',', ';')) {
        const std::string name = lower(trimmed(item.name));
        const std::string parameter = lower(trimmed(item.value));
        // strtod answers 0 for text it cannot read, so "q=" refuses just as "q=0.000" does; an
        // entry without a parameter is accepted.
        const bool refused =
            parameter.rfind("q=", 0) == 0 && std::strtod(parameter.c_str() + 2, nullptr) <= 0;
        if (name == coding) return !refused;
        if (name == "*") star = !refused;
    }
    return star;
}

WebGameService::WebGameService(const std::string& folder) {
    std::error_code error;
    // Links are resolved here because resolve compares this path with resolved file paths. The
    // error_code overload lets a missing folder end in the invalid_argument below instead of a
    // filesystem_error.
    const std::filesystem::path canonical = std::filesystem::canonical(folder, error);
    if (error || !std::filesystem::is_directory(canonical, error))
        throw std::invalid_argument("cannot serve the web game from " + folder + ": not a folder");
    root_ = canonical.string();
    if (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

void WebGameService::addRoutes(Router& router) {
    using namespace std::placeholders;
    // The router keeps a bare `this`, so the service must outlive every request the router passes
    // on.
    router.setFallback(std::bind(&WebGameService::onFile, this, _1, _2));
}

const char* WebGameService::contentType(const std::string& name) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
    };
    const std::string extension = lower(std::filesystem::path(name).extension().string());
    for (const auto& [known, type] : kTypes)
        if (extension == known) return type;
    return "application/octet-stream";
}

// For "game.3f9a0c1d.wasm" the stem is "game.3f9a0c1d": "game" fails on its "g", then the eight
// digits of "3f9a0c1d" match. Decimal digits are hexadecimal too, so "photo-12345678.png" also
// counts, and a file so named must not change in place.
bool WebGameService::isContentHashed(const std::string& name) {
    const std::string stem = std::filesystem::path(name).stem().string();
    size_t start = 0;
    while (start < stem.size()) {
        size_t end = stem.find_first_of(".-_", start);
        if (end == std::string::npos) end = stem.size();
        const bool hex = std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(start),
                                     stem.begin() + static_cast<std::ptrdiff_t>(end), [](char c) {
                                         return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                                     });
        // all_of is true for an empty part, as between two dots, so the length test is what turns
        // it away.
        if (hex && end - start >= 8) return true;
        start = end + 1;
    }
    return false;
}

std::string WebGameService::resolve(const std::string& path) const {
    std::string relative = path;
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    if (!isPlainPath(relative)) return "";
    std::error_code error;
    // Resolving every symbolic link and comparing with the folder keeps a link from leading out.
    const std::string file = std::filesystem::canonical(root_ + relative, error).string();
    // The added "/" keeps a neighbour out: with the root "/srv/web", "/srv/web2/a.js" does not
    // match. A missing file arrives here as `error`.
    if (error || file.compare(0, root_.size() + 1, root_ + "/") != 0) return "";
    return file;
}

void WebGameService::onFile(const HttpRequest& request, HttpResponse& response) {
    // The index name is added before resolve would do it, because the suffixes below need a file
    // name: "/" has to become "/index.html.br", not "/.br".
    const std::string path =
        request.path.empty() || request.path.back() == '/' ? request.path + "index.html" : request.path;
    const std::string file = resolve(path);
    if (file.empty()) throw RequestError(404, "not found");
    const std::string name = std::filesystem::path(file).filename().string();
    const std::string accepted = request.header("Accept-Encoding");
    std::shared_ptr<const std::string> bytes;
    // The order here is the server's preference: a client that takes both gets br, whatever
    // weights it gives them.
    for (const auto& [coding, suffix] : {std::pair<const char*, const char*>{"br", ".br"}, {"gzip", ".gz"}}) {
        if (!acceptsEncoding(accepted, coding)) continue;
        const std::string sibling = resolve(path + suffix);
        // A sibling that is absent or does not load leaves `bytes` null, so the next coding and
        // then the plain file get their turn.
        if (sibling.empty() || !(bytes = files_.load(sibling))) continue;
        // Set only once the compressed bytes are in hand, so a plain answer never claims a coding.
        response.setHeader("Content-Encoding", coding);
        break;
    }
    if (!bytes) bytes = files_.load(file);
    if (!bytes) throw RequestError(404, "not found");
    response.status = 200;
    response.sharedBody = std::move(bytes);
    response.setHeader("Content-Type", contentType(name));
    // Sent with plain answers too, so that a shared cache does not hand one client's coding to
    // another that cannot read it.
    response.setHeader("Vary", "Accept-Encoding");
    response.setHeader("Cache-Control",
                       isContentHashed(name) ? "public, max-age=31536000, immutable" : "no-cache");
    response.setHeader("X-Content-Type-Options", "nosniff");
    // The game runs threads on shared memory, which a browser grants only a cross-origin isolated
    // page; its own files are same-origin, so isolating costs it nothing.
    response.setHeader("Cross-Origin-Opener-Policy", "same-origin");
    // With this header the page cannot load a resource from another origin unless that origin
    // allows it through CORP or CORS.
    response.setHeader("Cross-Origin-Embedder-Policy", "require-corp");
}

}  // namespace services
