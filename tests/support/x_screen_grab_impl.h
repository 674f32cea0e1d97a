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
    pixels->resize(size_t(attributes.width) * size_t(attributes.height));
    uint32_t* out = pixels->data();
    // The usual 24-bit server's rows are read directly: a call per pixel made every wait's read cost more
    // than the program's drawing.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF;
    for (int y = 0; y < attributes.height; ++y, out += attributes.width) {
        if (direct) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
            for (int h = 0; h < attributes.width; ++h)
                out[h] = row[h] & 0xFFFFFF;
        } else {
            for (int h = 0; h < attributes.width; ++h)
                out[h] = uint32_t(XGetPixel(image, h, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    XCloseDisplay(x);
    return true;
}
