/*
 * Keeps the one clipboard of the process, built on first use.
 */
#include "engine/host/Clipboard.h"

namespace engine {

Clipboard& Clipboard::shared() {
    static Clipboard clipboard;
    return clipboard;
}

}  // namespace engine
