// ServiceResponse: the outcome of one leaderboard request, posted as the object of its completion
// notification: an error code and, on success, the result object (a Rank, an EventProgress or an
// engine::RefArray of Rank, depending on the request).
#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace Corvane {

enum eErrorCode {
    kServiceSuccess = 0,
    // No HTTP answer arrived (refused, reset, time-out, TLS).
    kServiceNoResponse = 1,
    // A status other than 200, an answer that does not read, an invalid display name, or a
    // request that cannot be built.
    kServiceRejected = 2,
};

class ServiceResponse : public engine::Ref {
public:
    // Released at the end of the frame unless retained. `data` may be nullptr; `message` is kept
    // (up to 199 bytes) and may be nullptr.
    static ServiceResponse* create(eErrorCode code, engine::Ref* data, const char* message = nullptr);
    ServiceResponse(eErrorCode code, engine::Ref* data, const char* message);

    virtual eErrorCode getErrorCode() const { return errorCode_; }
    virtual engine::Ref* getData() const { return data_.get(); }
    // Retains the new object and releases the old one; the same object again changes nothing.
    virtual void setData(engine::Ref* data);

    const std::string& getMessage() const { return message_; }

private:
    eErrorCode errorCode_;
    std::string message_;
    engine::RefPtr<engine::Ref> data_;
};

}  // namespace Corvane
