// first-paint: starts a program and reports when its window first shows a painted picture, seen
// from outside the program, so a peer can be measured the same way.
//
//   pegloom-first-paint TIMEOUT-SECONDS PROGRAM [ARGUMENTS...]
//
// Prints "PID MILLISECONDS" (-1 on time-out) and leaves the program running, its output going to
// /dev/null so it cannot mix with the answer. "Painted" means the
// screen, sampled along a few rows, differs from how it looked before the launch and is not one
// flat colour (a freshly mapped window filled with its background colour does not count).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSampledRows = 24;

double monotonicMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}

// The screen along kSampledRows evenly spaced rows, one pixel value per sample.
std::vector<unsigned long> sampleScreen(Display* display, Window root, int width, int height) {
    std::vector<unsigned long> pixels;
    pixels.reserve(static_cast<size_t>(width) * kSampledRows);
    for (int i = 0; i < kSampledRows; ++i) {
        const int y = (2 * i + 1) * height / (2 * kSampledRows);
        XImage* row = XGetImage(display, root, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
        if (!row) continue;
        for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(row, x, 0));
        XDestroyImage(row);
    }
    return pixels;
}

bool isPainted(const std::vector<unsigned long>& now, const std::vector<unsigned long>& before) {
    if (now.empty() || now == before) return false;
    for (unsigned long pixel : now) {
        if (pixel != now.front()) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pegloom-first-paint TIMEOUT-SECONDS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const double timeout = std::atof(argv[1]) * 1e3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pegloom-first-paint: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const std::vector<unsigned long> before = sampleScreen(display, root, width, height);

    const double start = monotonicMilliseconds();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execvp(argv[2], argv + 2);
        std::perror("pegloom-first-paint: exec");
        _exit(127);
    }
    double painted = -1;
    while (monotonicMilliseconds() - start < timeout) {
        if (isPainted(sampleScreen(display, root, width, height), before)) {
            painted = monotonicMilliseconds() - start;
            break;
        }
        usleep(1000);
    }
    std::printf("%d %.0f\n", static_cast<int>(pid), painted);
    XCloseDisplay(display);
    return 0;
}
