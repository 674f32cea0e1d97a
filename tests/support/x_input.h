#pragma once
// Input made by the X server's test extension (XTest), as a hand makes it: moves, clicks, drags and keys
// with modifiers, each sent at once (flushed). The connection is the caller's own, so a test can drive a
// program from a thread of its own while the program's thread waits in its event loop or in a modal loop
// (a menu's tracking, a dialog). The X headers stay in x_input_impl.h, away from the files that include the
// program's headers; each test folder that uses it builds that file once through a one-line source.
#include <functional>
#include <string>

namespace x_input {

// Lets Xlib be used from more than one thread; called before any other X call of the process (before
// the program opens its window).
void init_threads();

enum modifier : unsigned { none = 0, control = 1, shift = 2, alt = 4 };

class connection {
  public:
    connection(); // the server named by DISPLAY
    ~connection();
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    bool ok() const { return display_ != nullptr; }
    void move(int x, int y);
    void press(int button = 1);
    void release(int button = 1);
    void click(int x, int y, int button = 1);
    // Press at the start, moves in `steps` even steps, release at the end, the modifier keys held from
    // before the press until after the release.
    void drag(int x0, int y0, int x1, int y1, int steps = 8, unsigned modifiers = none);
    // Presses and releases the key with the modifiers held; false when the server has no key for the
    // name (an X key name, as "q", "Escape", "Return", "F9").
    bool key(const std::string& keysym_name, unsigned modifiers = none);
    // Types printable ASCII text key by key, with Shift where the character needs it; false when the
    // server has no key for one of them.
    bool type(const std::string& text);
    // The top-left corner on the screen of the mapped top-level window of that size; false when none.
    bool top_level_window_at(int width, int height, int* left, int* top);

  private:
    void flush();
    // Presses (or releases, in the other order) the modifier keys; false when the server lacks one.
    bool hold(unsigned modifiers, bool down);
    void* display_ = nullptr;
};

// Sleeps the milliseconds: the pace of the input, so that the program sees each event in its order.
void pause_ms(int ms);

// Waits, 20 ms at a time and at most `passes` times, until done() holds; whether it does.
inline bool wait_for(const std::function<bool()>& done, int passes) {
    for (int i = 0; i < passes && !done(); ++i) pause_ms(20);
    return done();
}

} // namespace x_input
