// HttpMessage: a request as the routes see it (method, decoded path, fields from the query and a
// form body, headers, body, the client's address) and the answer they fill in. The server parses
// and frames them; nothing here knows the HTTP library.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services {

using HttpFields = std::multimap<std::string, std::string>;

struct HttpRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // percent-decoded
    HttpFields params;   // the query's fields, then a form body's
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string clientAddress;

    // The first value of a header (names compare without case), "" when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // A body shared with a cache (a file); sent instead of `body` when set.
    std::shared_ptr<const std::string> sharedBody;

    void setHeader(const std::string& name, const std::string& value);
    std::string header(const std::string& name) const;
    void setContent(std::string content, const std::string& type);
    const std::string& content() const { return sharedBody ? *sharedBody : body; }
};

// A form or query text ("a=1&b=%20x+y") added to `fields`: '+' is a space, "%XX" a byte.
void parseUrlEncoded(const std::string& text, HttpFields& fields);
// "%XX" decoded; '+' becomes a space where `plusIsSpace`. A malformed escape stays as it is.
std::string percentDecoded(const std::string& text, bool plusIsSpace);
// Header names and tokens compare without case.
bool sameToken(const std::string& a, const std::string& b);

}  // namespace services
