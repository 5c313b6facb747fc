// AlsaErrors: ALSA prints its own errors on stderr (a dozen lines on every start of a machine
// without a sound card) before SDL reports the failure; the game logs that once itself.
#pragma once

namespace engine {

// Stops ALSA's library from writing its errors on stderr; harmless where ALSA is not used.
void silenceAlsaErrors();

}  // namespace engine
