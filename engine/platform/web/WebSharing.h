// WebSharing: what a browser offers for sharing. Where the page has the Web Share API (phones,
// some desktops) the host answers "share_facebook" with the browser's share sheet; everywhere the
// page may write the clipboard, the engine's clipboard writes it, as on the desktop.
#pragma once

namespace engine {

class DesktopHostBackend;

void installWebSharing(DesktopHostBackend& host);

}  // namespace engine
