// LinkShare: shares a text and a link where the player is: through the host's share sheet on a
// phone, on the clipboard on a desktop, which has no sheet.
#pragma once

namespace Corvane {

enum class ShareOutcome { ByHost, Copied, Unavailable };

ShareOutcome shareLink(const char* text, const char* url);

}  // namespace Corvane
