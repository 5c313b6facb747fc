// RegularFile: opens files the game keeps outside its assets (cache entries, the log, the
// analytics file) so that whatever was put in their place cannot stall the game: the open never
// waits (a FIFO or a device answers at once) and anything but a regular file is refused.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace engine {

// open(2) `flags` (O_RDONLY, O_WRONLY | O_CREAT | O_APPEND, ...) on a regular file, else -1 with
// errno set (EINVAL for something that is not a regular file). The descriptor blocks as usual.
int openRegularFile(const std::string& path, int flags, mode_t mode = 0666);
// The same as a stream, for fopen's modes "rb", "wb" and "ab".
std::FILE* openRegularStream(const std::string& path, const char* mode);
// Why the last open failed, in words ("it is not a regular file" for EINVAL).
std::string openFailure(int error);

}  // namespace engine
