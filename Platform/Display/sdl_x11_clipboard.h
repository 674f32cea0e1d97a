#pragma once
// Pictures on the X11 CLIPBOARD selection for the sdl presenter (SDL's own clipboard carries only text):
// a connection and an unmapped window of our own that offer a PNG image and take a PNG or BMP image
// from another program, large ones by the incremental protocol, and notices of the selection's owner
// changing (XFixes; without it the owner is compared at every look). Without X11 nothing is opened.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display {

class x11_clipboard {
  public:
    // Opens the connection when SDL runs on X11; null otherwise.
    static std::unique_ptr<x11_clipboard> open(SDL_Window* window);
    virtual ~x11_clipboard() = default;
    // Serves requests for what we offer and reads owner changes; true when another program (neither our
    // window nor SDL's) became the owner since the last call, or the owner went away.
    virtual bool poll() = 0;
    // The connection's descriptor, to wait on.
    virtual int fd() const = 0;
    // Whether our picture window or SDL's text window owns the selection now.
    virtual bool owned_by_us() const = 0;
    virtual bool owned_by_sdl() const = 0;
    // The image another program offers: "image/png" first, then "image/bmp"; false when there is none or
    // it did not come within a bounded wait.
    virtual bool read_image(std::string& type, std::vector<uint8_t>& data) = 0;
    // Takes the selection offering the PNG (empty: offering nothing, which empties the clipboard).
    virtual void offer_image(std::vector<uint8_t> png) = 0;
    // The image we offer now (empty when SDL's text or another program owns the selection).
    virtual const std::vector<uint8_t>& offered() const = 0;
};

} // namespace display
