/*
 * Hands text and link to the host's share when that is available, else copies them as one message.
 */
#include "publisher/LinkShare.h"

#include <string>

#include "engine/host/Clipboard.h"
#include "publisher/CorvaneBridge.h"

namespace Corvane {

ShareOutcome shareLink(const char* text, const char* url) {
    if (canShareFacebook()) {
        share_facebook(text, url);
        return ShareOutcome::ByHost;
    }
    // Null counts as empty; the space is added regardless.
    const std::string message = std::string(text ? text : "") + " " + (url ? url : "");
    return engine::Clipboard::shared().setText(message) ? ShareOutcome::Copied : ShareOutcome::Unavailable;
}

}  // namespace Corvane
