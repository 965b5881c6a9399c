// How long the program on the X server takes to answer a click, seen from outside: the click is
// sent through XTest, then the screen is watched, a pixel read straight from the server about
// every half millisecond, or every window mapped on the root reported the moment it is.
//
//   click_latency pixel X Y PX PY RRGGBB   clicks at (X, Y) and waits until the pixel at
//                                          (PX, PY) has the colour
//   click_latency map X Y TITLE            clicks at (X, Y) and waits until a window of that
//                                          title is mapped
//   click_latency close WINDOW             asks the window to close, as a title bar's button
//                                          does, and waits until it is unmapped
//
// Coordinates are the root window's. Prints the milliseconds waited (to 0.01 ms); exits 1 if
// nothing came within five seconds.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Deadline = std::chrono::seconds(5);

unsigned long PixelAt(Display *display, int x, int y) {
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return ~0UL;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffffUL;
    XDestroyImage(image);
    return pixel;
}

// Sends the click and returns the moment it was sent. Taken once the server has it, the moment
// could come after the answer: the program may map its window while this process waits to run.
Clock::time_point Click(Display *display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    const auto sent = Clock::now();
    XSync(display, False);
    return sent;
}

// Whether the window has the title.
bool Titled(Display *display, Window window, const char *title) {
    char *name = nullptr;
    const bool same =
        XFetchName(display, window, &name) != 0 && name != nullptr && std::string(name) == title;
    if (name != nullptr)
        XFree(name);
    return same;
}

// Waits up to the deadline for an event of the type among those selected, for a window of the
// title if one is given: another window may map meanwhile.
bool AwaitEvent(Display *display, int type, const char *title = nullptr) {
    const auto until = Clock::now() + Deadline;
    while (Clock::now() < until) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == type &&
                (title == nullptr || Titled(display, event.xmap.window, title)))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

void Report(Clock::time_point from) {
    const std::chrono::duration<double, std::milli> waited = Clock::now() - from;
    std::printf("%.2f\n", waited.count());
}

int Usage() {
    std::fprintf(stderr,
                 "usage: click_latency pixel X Y PX PY RRGGBB | map X Y TITLE | close WINDOW\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3)
        return Usage();
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "click_latency: no X display\n");
        return 2;
    }
    const std::string mode = argv[1];
    const Window root = DefaultRootWindow(display);
    if (mode == "pixel" && argc == 7) {
        const int px = std::atoi(argv[4]);
        const int py = std::atoi(argv[5]);
        const unsigned long want = std::strtoul(argv[6], nullptr, 16);
        const auto from = Click(display, std::atoi(argv[2]), std::atoi(argv[3]));
        while (Clock::now() - from < Deadline) {
            if (PixelAt(display, px, py) == want) {
                Report(from);
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return 1;
    }
    if (mode == "map" && argc == 5) {
        XSelectInput(display, root, SubstructureNotifyMask);
        XSync(display, True);
        const auto from = Click(display, std::atoi(argv[2]), std::atoi(argv[3]));
        if (!AwaitEvent(display, MapNotify, argv[4]))
            return 1;
        Report(from);
        return 0;
    }
    if (mode == "close" && argc == 3) {
        const Window window = std::strtoul(argv[2], nullptr, 0);
        XSelectInput(display, window, StructureNotifyMask);
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &message);
        XSync(display, False);
        const auto from = Clock::now();
        if (!AwaitEvent(display, UnmapNotify))
            return 1;
        Report(from);
        return 0;
    }
    return Usage();
}
