#pragma once
// The X side of x_screen_grab.h: included by exactly one source file of each test folder that reads the
// screen back, so that the X headers stay out of every other file.
#include "support/x_screen_grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool grab_x_screen(std::vector<uint32_t>* pixels, int* width, int* height) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, root, &attributes);
    XImage* image =
        XGetImage(x, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(x);
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    pixels->assign(size_t(attributes.width) * size_t(attributes.height), 0);
    for (int y = 0; y < attributes.height; ++y)
        for (int h = 0; h < attributes.width; ++h)
            (*pixels)[size_t(y) * size_t(attributes.width) + size_t(h)] =
                uint32_t(XGetPixel(image, h, y)) & 0xFFFFFF;
    XDestroyImage(image);
    XCloseDisplay(x);
    return true;
}
