#include "services/JsonReply.h"

#include <httplib.h>

namespace services {

std::string jsonText(const std::function<void(JsonWriter&)>& write) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    write(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void replyJson(httplib::Response& response, int status, const std::function<void(JsonWriter&)>& write) {
    response.status = status;
    response.set_content(jsonText(write), "application/json");
}

void replyError(httplib::Response& response, int status, const std::string& message) {
    replyJson(response, status, [&](JsonWriter& json) {
        json.StartObject();
        json.Key("error");
        json.String(message.c_str(), static_cast<rapidjson::SizeType>(message.size()));
        json.EndObject();
    });
}

}  // namespace services
