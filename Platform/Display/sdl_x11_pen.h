#pragma once
// Pen input for the sdl presenter when SDL runs on X11: XInput2 opened on the presenter's window, the pen
// devices found among the slave pointers (a pressure valuator; tilt valuators when present), and their
// device events turned into pen readings. Without X11, XInput2 or a pen device nothing is opened and the
// mouse stays the only pointer.
#include <SDL.h>

#include <memory>

#include "Platform/Display/pen_input.h"

namespace display {

class x11_pen_input {
  public:
    // What an X event seen by the presenter's event filter is.
    enum class verdict {
        other,   // not a pointer device event of ours
        pen,     // a pen device's event: `reading` is set
        pointer, // another pointer device's event (the mouse)
    };

    // Opens XInput2 on the window; false when SDL does not run on X11, the extension is missing or no pen
    // device is attached.
    static std::unique_ptr<x11_pen_input> open(SDL_Window* window);
    virtual ~x11_pen_input() = default;
    // Looks at one SDL system event (an X event, its data readable only now).
    virtual verdict take(const SDL_SysWMmsg* msg, pen_reading* reading) = 0;
    virtual int pen_devices() const = 0;
};

} // namespace display
