/*
 * Runs one client socket through a loop of requests, with phase_ as the state that says which
 * completion may still act. Each asynchronous step captures a shared pointer to the connection, so
 * the object outlives its pending reads, writes and timer waits. A completion that finds another
 * phase than the one it was started for does nothing, which makes a close during any step harmless
 * to the others. Requests are handled strictly one at a time: bytes of a following one stay in
 * buffer_ until the current answer is written.
 */
#include "services/HttpConnection.h"

#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "services/JsonReply.h"

namespace services {

namespace net = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

namespace {

// Enough for a header, a body and the start of a pipelined request behind them.
constexpr size_t kMaxBufferBytes = 64 * 1024;
// A total for the whole linger, added up over all its reads.
constexpr size_t kMaxLingerBytes = 64 * 1024;
constexpr ConnectionLimits::Seconds kLinger{0.5};

bool isFormBody(const std::string& contentType) {
    const std::string form = "application/x-www-form-urlencoded";
    // Compares only the start, so "application/x-www-form-urlencoded; charset=UTF-8" counts as a
    // form too.
    return contentType.size() >= form.size() && sameToken(contentType.substr(0, form.size()), form);
}

}  // namespace

// The buffer's size is a hard cap: a read that would need more fails with buffer_overflow instead
// of growing it.
HttpConnection::HttpConnection(net::ip::tcp::socket socket, std::string clientAddress, ConnectionHost& host)
    : socket_(std::move(socket)),
      deadline_(socket_.get_executor()),
      buffer_(kMaxBufferBytes),
      clientAddress_(std::move(clientAddress)),
      host_(host) {}

// The connection must already be owned by a shared_ptr, since waitForRequest calls
// shared_from_this.
void HttpConnection::start() {
    error_code ignored;
    socket_.set_option(net::ip::tcp::no_delay(true), ignored);  // answers are small: no waiting on acks
    waitForRequest();
}

// The host hears only of a step into or out of waiting, so header to body passes silently. phase_
// changes before the call, so isWaiting() already gives the new answer inside it.
void HttpConnection::enter(Phase phase) {
    const bool wasWaiting = phase_ == Phase::waiting;
    phase_ = phase;
    if (wasWaiting != (phase == Phase::waiting)) host_.waiting(*this, phase == Phase::waiting);
}

// One timer serves all phases: setting a new expiry replaces the previous deadline, so at most one
// is pending.
void HttpConnection::arm(ConnectionLimits::Seconds after) {
    deadline_.expires_after(std::chrono::duration_cast<Clock::duration>(after));
    deadline_.async_wait([self = shared_from_this()](error_code error) {
        if (!error) self->close();  // re-arming or closing cancels the wait with an error
    });
}

// The phase changes first, so handlers of the operations cancelled below find it closed and stop.
// A connection closed while waiting therefore reports waiting(false) before closed().
void HttpConnection::close() {
    if (phase_ == Phase::closed) return;
    enter(Phase::closed);
    error_code ignored;
    deadline_.cancel();
    socket_.shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    host_.closed(*this);
}

void HttpConnection::waitForRequest() {
    if (host_.stopping()) return close();
    enter(Phase::waiting);
    // Until a header is parsed the log shows "-", not the previous request's method and path.
    method_ = path_ = "-";
    if (buffer_.size() > 0) return readHeader();  // a pipelined request is already here
    arm(host_.limits().idle);
    // Waits for readability without reading, so the header deadline starts when bytes arrive and
    // not during the idle time.
    socket_.async_wait(net::socket_base::wait_read, [self = shared_from_this()](error_code error) {
        if (self->phase_ != Phase::waiting) return;
        if (error) return self->close();
        self->readHeader();
    });
}

void HttpConnection::readHeader() {
    enter(Phase::header);
    started_ = Clock::now();
    // A Beast parser handles a single message, so each request gets a new one, with its limits set
    // before the first read.
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(host_.maxBodyBytes());
    arm(host_.limits().headerDeadline);
    http::async_read_header(socket_, buffer_, *parser_,
                            [self = shared_from_this()](error_code error, size_t) {
                                if (self->phase_ == Phase::header) self->onHeader(error);
                            });
}

void HttpConnection::onHeader(error_code error) {
    // The order sorts the outcomes: limits get their own status, a client that left or a socket
    // already closed gets no answer, and what remains is a syntax error.
    if (error == http::error::header_limit || error == http::error::buffer_overflow)
        return refuse(431, "header larger than 8 KiB");
    if (error == http::error::body_limit) return refuse(413, "request too large");
    if (error == http::error::end_of_stream || error == http::error::partial_message ||
        error == net::error::operation_aborted || error == net::error::connection_reset || !socket_.is_open())
        return close();
    if (error) return refuse(400, "malformed request");

    const auto& header = parser_->get();
    // Recorded before the checks below, so the log line of a refusal names its request.
    method_ = printableAscii(std::string(header.method_string()), 16);
    const std::string target(header.target());
    // The query is cut off before decoding, so an escaped question mark stays in the path:
    // "/a%3Fb?c=1" is logged as "/a?b".
    path_ = printableAscii(percentDecoded(target.substr(0, target.find('?')), false), 200);
    size_t lines = 0;
    for (auto it = header.begin(); it != header.end(); ++it) ++lines;
    if (lines > kMaxHeaderLines) return refuse(431, "more than 100 header lines");
    if (header.version() != 11 && header.version() != 10) return refuse(400, "HTTP/1.0 or 1.1 only");
    const bool hasLength = header.count(http::field::content_length) > 0;
    // Only Content-Length may frame a body. Any Transfer-Encoding is refused, so there is never a
    // choice between two framings of the same bytes.
    if (header.count(http::field::transfer_encoding) > 0)
        return hasLength ? refuse(400, "both Transfer-Encoding and Content-Length")
                         : refuse(411, "a body needs Content-Length");
    const bool sendsBody = header.method() == http::verb::post || header.method() == http::verb::put ||
                           header.method() == http::verb::patch;
    // An explicit "Content-Length: 0" passes; only a missing length is refused.
    if (sendsBody && !hasLength) return refuse(411, "a body needs Content-Length");
    const auto encoding = header.find(http::field::content_encoding);
    if (encoding != header.end() && !sameToken(std::string(encoding->value()), "identity"))
        return refuse(415, "compressed request bodies are not accepted");
    readBody();
}

void HttpConnection::readBody() {
    enter(Phase::body);
    const auto expect = parser_->get().find(http::field::expect);
    const bool wantsContinue =
        expect != parser_->get().end() && sameToken(std::string(expect->value()), "100-continue");
    arm(host_.limits().bodyDeadline);
    // Without a body the parser is finished once the header is read, and no "100 Continue" is
    // sent.
    if (parser_->is_done()) return dispatch();
    const auto read = [self = shared_from_this()] {
        http::async_read(self->socket_, self->buffer_, *self->parser_, [self](error_code error, size_t) {
            if (self->phase_ == Phase::body) self->onBody(error);
        });
    };
    // Bytes already in the buffer mean the client did not wait for permission, so the interim
    // answer is skipped.
    if (!wantsContinue || buffer_.size() > 0) return read();
    // Kept in a member because the asynchronous write refers to these bytes until it completes.
    continue_ = "HTTP/1.1 100 Continue\r\n\r\n";
    net::async_write(socket_, net::buffer(continue_),
                     [self = shared_from_this(), read](error_code error, size_t) {
                         if (self->phase_ != Phase::body) return;
                         if (error) return self->close();
                         read();
                     });
}

void HttpConnection::onBody(error_code error) {
    if (error == http::error::body_limit) return refuse(413, "request too large");
    if (error) return close();  // the client left, or the body deadline passed
    dispatch();
}

HttpRequest HttpConnection::request() const {
    const auto& message = parser_->get();
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    const size_t query = request.target.find('?');
    request.path = percentDecoded(request.target.substr(0, query), false);
    // Query fields go in before form fields, and the multimap keeps both. A name given in each
    // place counts twice, which FormFields::text refuses.
    if (query != std::string::npos) parseUrlEncoded(request.target.substr(query + 1), request.params);
    for (const auto& field : message)
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    request.body = message.body();
    if (!request.body.empty() && isFormBody(request.header("Content-Type")))
        parseUrlEncoded(request.body, request.params);
    request.clientAddress = clientAddress_;
    return request;
}

void HttpConnection::dispatch() {
    enter(Phase::answering);
    // No deadline runs while the host works; send() arms the next one.
    deadline_.cancel();
    closeAfter_ = !parser_->get().keep_alive();
    host_.answer(request(), [self = shared_from_this()](HttpResponse response, std::string failure) {
        // An answer that arrives after the connection was closed is dropped here.
        if (self->phase_ == Phase::answering) self->send(std::move(response), failure);
    });
}

void HttpConnection::refuse(int status, const std::string& message) {
    // The rest of a refused request may be unread, so the start of a next one could not be found;
    // the connection ends after this answer.
    closeAfter_ = true;
    HttpResponse response;
    replyError(response, status, message);
    send(std::move(response), "");
}

void HttpConnection::send(HttpResponse response, const std::string& failure) {
    enter(Phase::writing);
    // out_ holds only a span over the content, so answer_ has to own the bytes until onWritten.
    answer_ = std::move(response);
    // A refusal can come before the header is complete, when the method cannot be read yet.
    const bool head = parser_ && parser_->is_header_done() && parser_->get().method() == http::verb::head;
    const bool keepAlive = !closeAfter_ && !host_.stopping();
    out_.emplace(static_cast<http::status>(answer_.status), 11);
    for (const auto& [name, value] : answer_.headers) out_->set(name, value);
    const std::string& content = answer_.content();
    out_->body() = boost::beast::span<const char>(content.data(), head ? 0 : content.size());
    out_->prepare_payload();
    // prepare_payload has just set the length of the empty span. For a HEAD on 5000 bytes of
    // content this turns 0 into 5000 while no body is sent.
    if (head) out_->content_length(content.size());  // what a GET would send, without it
    out_->keep_alive(keepAlive);
    // The time runs from readHeader to the answer being ready; sending it is not included.
    host_.logAnswer(method_, path_, answer_.status,
                    std::chrono::duration<double, std::milli>(Clock::now() - started_).count(), failure);
    arm(host_.limits().writeDeadline);
    http::async_write(socket_, *out_, [self = shared_from_this(), keepAlive](error_code error, size_t) {
        self->onWritten(error, keepAlive);
    });
}

void HttpConnection::onWritten(error_code error, bool keepAlive) {
    if (phase_ != Phase::writing) return;
    // The message goes before the content its span points into.
    out_.reset();
    answer_ = HttpResponse();
    if (error) return close();
    if (!keepAlive) return linger();
    waitForRequest();
}

void HttpConnection::linger() {
    enter(Phase::lingering);
    error_code ignored;
    socket_.shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    // Armed once for the whole linger and not renewed by drain(), so a client that keeps sending
    // cannot extend it.
    arm(kLinger);
    drain();
}

void HttpConnection::drain() {
    buffer_.clear();
    // The bytes are never committed to the buffer, so each read reuses the same space. With full
    // reads of 4096, sixteen reach exactly 65536 and go on; the seventeenth exceeds the limit and
    // closes.
    socket_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](error_code error, size_t got) {
        if (self->phase_ != Phase::lingering) return;
        self->lingered_ += got;
        if (error || self->lingered_ > kMaxLingerBytes) return self->close();
        self->drain();
    });
}

}  // namespace services
