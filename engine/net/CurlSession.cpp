/*
 * Runs many HTTP transfers on one libcurl multi handle and turns each ending into an HttpOutcome.
 * add() gives a Transfer its own easy handle and files it in transfers_ under that handle;
 * advance() drives them all, and finish() looks up the ended one, takes it out and reports it. A
 * transfer that cannot start waits in failed_ until the next advance() or cancelAll(), so its
 * outcome comes through the callback and not from add().
 */
#include "engine/net/CurlSession.h"

#include <curl/curl.h>

namespace engine {
namespace {

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

HeaderList makeHeaderList(const std::vector<std::string>& headers) {
    curl_slist* list = nullptr;
    for (const std::string& header : headers) {
        curl_slist* grown = curl_slist_append(list, header.c_str());
        if (!grown) break;
        list = grown;
    }
    return HeaderList(list);
}

}  // namespace

// One transfer: its handle and everything the handle's options point into.
struct CurlSession::Transfer {
    uint64_t id = 0;
    HttpJob job;
    CURL* handle = nullptr;
    HeaderList headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    bool overflowed = false;

    // Runs before the members are destroyed, so the handle is gone before the header list and
    // buffers it points to. It must have left the multi handle by then.
    ~Transfer() { curl_easy_cleanup(handle); }

    static size_t collectBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // Subtracting avoids an overflowing sum, and body never grows past the limit, so the
        // difference cannot wrap. With a limit of 100 and 90 bytes held, 10 more fit and 11 do
        // not.
        if (bytes > transfer->job.maxBodySize - transfer->body.size()) {
            transfer->overflowed = true;
            return 0;  // anything short of `bytes` makes curl fail the transfer
        }
        transfer->body.append(data, bytes);
        return bytes;
    }

    bool configure() {
        handle = curl_easy_init();
        if (!handle) return false;
        headers = makeHeaderList(job.headers);
        curl_easy_setopt(handle, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
        // Signals cannot be used for time-outs from a worker thread.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // Only web URLs, also after a redirect: URLs from a server answer must not reach local files.
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, job.followRedirects ? 1L : 0L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, job.connectTimeout);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, job.timeout);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        if (job.method == HttpRequest::Method::Post) {
            curl_easy_setopt(handle, CURLOPT_POST, 1L);
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
            // libcurl does not copy the post data; it reads job.body during the transfer. The size
            // is given separately, so the body may hold zero bytes.
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, job.body.data());
        }
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collectBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
        return true;
    }

    HttpOutcome outcome(CURLcode result) {
        // Checked first, since a stopped collectBody() also shows up as a curl error. Curl codes
        // are negated below to keep them apart from HTTP statuses: a time-out, 28, becomes -28.
        if (overflowed) return tooLarge(result, job.maxBodySize);
        if (result != CURLE_OK) {
            return {-static_cast<long>(result), "",
                    errorBuffer[0] ? errorBuffer : curl_easy_strerror(result)};
        }
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        return answered(status, std::move(body));
    }
};

CurlSession::CurlSession() : multi_(curl_multi_init()) {}

CurlSession::~CurlSession() {
    // libcurl wants easy handles out of the multi handle before they are cleaned up, and the multi
    // handle cleaned up last.
    for (auto& entry : transfers_) curl_multi_remove_handle(multi_, entry.first);
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

void CurlSession::add(uint64_t id, const HttpJob& job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->job = job;
    if (!multi_ || !transfer->configure() || curl_multi_add_handle(multi_, transfer->handle) != CURLM_OK) {
        // Reported by the next advance(), like every other ending.
        failed_.push_back({id, {-static_cast<long>(CURLE_FAILED_INIT), "", "cannot start a curl transfer"}});
        return;
    }
    // Read before the move: the order in which the arguments of emplace are evaluated is not
    // fixed.
    CURL* handle = transfer->handle;
    transfers_.emplace(handle, std::move(transfer));
}

void CurlSession::finish(CURL* handle, int result, const Finished& finished) {
    auto found = transfers_.find(handle);
    if (found == transfers_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    // This invalidates the message advance() read, which is why the result comes in as a plain
    // value.
    curl_multi_remove_handle(multi_, handle);
    finished(transfer->id, transfer->outcome(static_cast<CURLcode>(result)));
}

void CurlSession::advance(int waitMs, const Finished& finished) {
    for (auto& failure : failed_) finished(failure.first, std::move(failure.second));
    failed_.clear();
    // Also skips the wait, so a call with nothing to run returns at once.
    if (transfers_.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result, finished);
    }
    if (!transfers_.empty()) curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
}

void CurlSession::cancelAll(const Finished& finished) {
    for (auto& failure : failed_) finished(failure.first, cancelled());
    failed_.clear();
    // Each entry is removed before its callback runs, and begin() is taken afresh, so no iterator
    // is held across the call.
    while (!transfers_.empty()) {
        auto first = transfers_.begin();
        uint64_t id = first->second->id;
        curl_multi_remove_handle(multi_, first->first);
        transfers_.erase(first);
        finished(id, cancelled());
    }
}

void CurlSession::wakeUp() {
    if (multi_) curl_multi_wakeup(multi_);
}

}  // namespace engine
