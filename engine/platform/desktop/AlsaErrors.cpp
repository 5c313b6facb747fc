#include "engine/platform/desktop/AlsaErrors.h"

#ifdef PEGLOOM_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace engine {

#ifdef PEGLOOM_HAVE_ALSA
namespace {

// The failure reaches the log through SDL's error text; ALSA's own lines would only repeat it.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaErrors() {
    // SDL opens the same libasound.so.2 later, so the handler holds for its calls too.
    snd_lib_error_set_handler(&ignoreAlsaError);
}
#else
void silenceAlsaErrors() {}
#endif

}  // namespace engine
