/*
 * Passes each sound request to the page's audio object by method name, and keeps its own flags and
 * volume so that the getters answer without asking the page. A call the page has no method for is
 * dropped silently while the flags still change, so they tell what was requested, not what is
 * heard.
 */
#include "engine/platform/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>

namespace engine {
namespace {

// clang-format off
EM_JS(void, audioCall, (const char* method, const char* file, double value), {
    const audio = Module.pegloomAudio;
    const name = UTF8ToString(method);
    if (audio && audio[name]) audio[name](file ? UTF8ToString(file) : value);
});
// clang-format on

}  // namespace

void WebAudioBackend::playMusic(const std::string&, const std::string& file) {
    playing_ = true;
    paused_ = false;
    audioCall("playMusic", file.c_str(), 0);
}

void WebAudioBackend::stopMusic() {
    playing_ = paused_ = false;
    audioCall("stopMusic", nullptr, 0);
}

void WebAudioBackend::pauseMusic() {
    if (!playing_) return;
    paused_ = true;
    audioCall("pauseMusic", nullptr, 0);
}

void WebAudioBackend::resumeMusic() {
    if (!playing_) return;
    paused_ = false;
    audioCall("resumeMusic", nullptr, 0);
}

void WebAudioBackend::setMusicVolume(float volume) {
    // The clamped value is both kept and sent: 1.5 becomes 1.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    audioCall("setMusicVolume", nullptr, volume_);
}

void WebAudioBackend::playEffect(const std::string&, const std::string& file) {
    audioCall("playEffect", file.c_str(), 0);
}

}  // namespace engine
