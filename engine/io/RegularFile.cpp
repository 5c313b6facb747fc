/*
 * Opens a file without waiting, judges what was opened, and only then hands it out as a blocking
 * descriptor or a stream, which the caller must close.
 */
#include "engine/io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

int openRegularFile(const std::string& path, int flags, mode_t mode) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    struct stat info {};
    if (fd < 0) {
        // A FIFO without a reader refuses a writer with ENXIO; say what it really is.
        const int why = errno;
        // stat() tells a FIFO or device from an ordinary failure, whose own errno is kept.
        errno = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) ? EINVAL : why;
        return -1;
    }
    // Asking the descriptor, not the path, judges the very file opened even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

std::FILE* openRegularStream(const std::string& path, const char* mode) {
    int flags = O_RDONLY;
    if (mode[0] == 'w') flags = O_WRONLY | O_CREAT | O_TRUNC;
    if (mode[0] == 'a') flags = O_WRONLY | O_CREAT | O_APPEND;
    const int fd = openRegularFile(path, flags);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        // close() may overwrite the errno left by fdopen().
        const int why = errno;
        ::close(fd);
        errno = why;
    }
    return stream;
}

std::string openFailure(int error) {
    return error == EINVAL ? "it is not a regular file" : std::strerror(error);
}

}  // namespace engine
