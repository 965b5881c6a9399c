// Tells, from outside the game's process, what Windows itself says of a top-level window: its
// client area's size, where that area lies in the window and on the screen, and whether the
// window can be resized or maximised. Prints shell assignments, for the tests under Wine.
// Usage: WindowProbe TITLE   (exit status 1 when no visible window has that title)

#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t *argv[]) {
    if (argc != 2) {
        std::fputs("usage: WindowProbe TITLE\n", stderr);
        return 2;
    }
    HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr || IsWindowVisible(window) == FALSE)
        return 1;
    RECT client{};
    RECT frame{};
    POINT corner{0, 0};
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    ClientToScreen(window, &corner);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    std::printf("client_width=%ld\nclient_height=%ld\n", client.right - client.left,
                client.bottom - client.top);
    std::printf("client_x=%ld\nclient_y=%ld\n", corner.x, corner.y);
    std::printf("client_left=%ld\nclient_top=%ld\n", corner.x - frame.left, corner.y - frame.top);
    std::printf("resizable=%d\nmaximizable=%d\n", (style & WS_THICKFRAME) != 0 ? 1 : 0,
                (style & WS_MAXIMIZEBOX) != 0 ? 1 : 0);
    return 0;
}
