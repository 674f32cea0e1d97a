// The sdl presenter: shows the frame in an SDL2 window and turns SDL's input into our input events.
#include "Platform/Display/display.h"
#include "Platform/Display/sdl_x11_clipboard.h"
#include "Platform/Display/sdl_x11_pen.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>
#include <poll.h>

namespace display {

namespace {

// Virtual-key code of an SDL key, 0 when it has none.
int vk_of(SDL_Keycode k) {
    if (k >= 'a' && k <= 'z') return int(k - 'a' + 'A');
    if (k >= '0' && k <= '9') return int(k);
    struct pair {
        SDL_Keycode sdl;
        int vk;
    };
    static const pair table[] = {
        {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},       {SDLK_RETURN, 0x0D},      {SDLK_LSHIFT, 0x10},
        {SDLK_RSHIFT, 0x10},       {SDLK_LCTRL, 0x11},     {SDLK_RCTRL, 0x11},       {SDLK_LALT, 0x12},
        {SDLK_RALT, 0x12},         {SDLK_PAUSE, 0x13},     {SDLK_CAPSLOCK, 0x14},    {SDLK_ESCAPE, 0x1B},
        {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},    {SDLK_PAGEDOWN, 0x22},    {SDLK_END, 0x23},
        {SDLK_HOME, 0x24},         {SDLK_LEFT, 0x25},      {SDLK_UP, 0x26},          {SDLK_RIGHT, 0x27},
        {SDLK_DOWN, 0x28},         {SDLK_INSERT, 0x2D},    {SDLK_DELETE, 0x2E},      {SDLK_F1, 0x70},
        {SDLK_F2, 0x71},           {SDLK_F3, 0x72},        {SDLK_F4, 0x73},          {SDLK_F5, 0x74},
        {SDLK_F6, 0x75},           {SDLK_F7, 0x76},        {SDLK_F8, 0x77},          {SDLK_F9, 0x78},
        {SDLK_F10, 0x79},          {SDLK_F11, 0x7A},       {SDLK_F12, 0x7B},         {SDLK_SEMICOLON, 0xBA},
        {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},     {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},
        {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},
        {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
    };
    for (const pair& p : table)
        if (p.sdl == k) return p.vk;
    return 0;
}

uint32_t modifiers_of(uint16_t mod) {
    uint32_t m = 0;
    if (mod & KMOD_SHIFT) m |= modifier_shift;
    if (mod & KMOD_CTRL) m |= modifier_control;
    if (mod & KMOD_ALT) m |= modifier_alt;
    return m;
}

// The first character of UTF-8 text when it is Latin-1, else 0.
uint32_t latin1_of(const char* text) {
    auto b = reinterpret_cast<const unsigned char*>(text);
    if (b[0] < 0x80) return b[0];
    if ((b[0] & 0xE0) == 0xC0 && (b[1] & 0xC0) == 0x80) {
        uint32_t c = (uint32_t(b[0] & 0x1F) << 6) | (b[1] & 0x3F);
        return c < 0x100 ? c : 0;
    }
    return 0;
}

uint32_t button_of(uint8_t b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return button_left;
    case SDL_BUTTON_RIGHT:
        return button_right;
    case SDL_BUTTON_MIDDLE:
        return button_middle;
    default:
        return 0;
    }
}

class sdl_presenter final : public presenter {
  public:
    sdl_presenter(int w, int h) : width_(w), height_(h) {}
    ~sdl_presenter() override {
        clipboard_.reset();
        if (pen_) SDL_SetEventFilter(nullptr, nullptr);
        if (cursor_) SDL_FreeCursor(cursor_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        window_ = SDL_CreateWindow("Gessary Sparlite", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width_, height_, 0);
        if (!window_) return false;
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return false;
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_,
                                     height_);
        if (!texture_) return false;
        pen_ = x11_pen_input::open(window_);
        if (pen_) SDL_SetEventFilter(&sdl_presenter::filter, this);
        clipboard_ = x11_clipboard::open(window_);
        return true;
    }
    const char* name() const override { return "sdl"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void present(const uint32_t* pixels, int stride) override {
        SDL_UpdateTexture(texture_, nullptr, pixels, stride * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }
    bool poll_event(input_event& out) override {
        look_at_clipboard();
        SDL_Event ev;
        while (queue_.empty() && SDL_PollEvent(&ev))
            translate(ev);
        if (queue_.empty()) return false;
        out = queue_.front();
        queue_.pop_front();
        return true;
    }
    bool has_pending() override {
        look_at_clipboard();
        SDL_Event ev;
        while (queue_.empty() && SDL_PollEvent(&ev))
            translate(ev);
        return !queue_.empty();
    }
    bool wait(int timeout_ms, int extra_fd, int extra_fd2) override {
        // SDL cannot wait on our descriptors, so it waits in slices and looks at them between slices.
        constexpr int slice_ms = 20;
        uint32_t start = SDL_GetTicks();
        for (;;) {
            if (has_pending()) return true;
            pollfd fds[2];
            nfds_t n = 0;
            for (int fd : {extra_fd, extra_fd2})
                if (fd >= 0) fds[n++] = pollfd{fd, POLLIN, 0};
            if (n && poll(fds, n, 0) > 0) return true;
            // The clipboard's connection is served between slices too: another program may be waiting
            // for our picture.
            const bool sliced = n || clipboard_;
            int left = slice_ms;
            if (timeout_ms >= 0) {
                int passed = int(SDL_GetTicks() - start);
                if (passed >= timeout_ms) return false;
                left = timeout_ms - passed;
                if (sliced && left > slice_ms) left = slice_ms;
            } else if (!sliced) {
                left = 1000;
            }
            SDL_Event ev;
            if (SDL_WaitEventTimeout(&ev, left)) translate(ev);
        }
    }
    uint32_t buttons() const override { return buttons_; }
    bool key_down(int vk) const override { return vk >= 0 && vk < 256 && keys_[vk]; }
    void cursor_position(int& x, int& y) const override {
        x = x_;
        y = y_;
    }
    int message_box(const char* caption, const char* text, uint32_t flags) override {
        uint32_t kind = (flags & 0x70) == 0x10   ? SDL_MESSAGEBOX_ERROR
                        : (flags & 0x70) == 0x30 ? SDL_MESSAGEBOX_WARNING
                                                 : SDL_MESSAGEBOX_INFORMATION;
        // Buttons by the box's kind, with the window system's ids; Return takes the first, Escape the
        // last.
        constexpr int id_ok = 1, id_cancel = 2, id_abort = 3, id_retry = 4, id_ignore = 5, id_yes = 6, id_no = 7;
        std::vector<SDL_MessageBoxButtonData> buttons;
        auto add = [&](int id, const char* label) { buttons.push_back(SDL_MessageBoxButtonData{0, id, label}); };
        switch (flags & 0xF) {
        case 1:
            add(id_ok, "OK"), add(id_cancel, "Cancel");
            break;
        case 2:
            add(id_abort, "Abort"), add(id_retry, "Retry"), add(id_ignore, "Ignore");
            break;
        case 3:
            add(id_yes, "Yes"), add(id_no, "No"), add(id_cancel, "Cancel");
            break;
        case 4:
            add(id_yes, "Yes"), add(id_no, "No");
            break;
        case 5:
            add(id_retry, "Retry"), add(id_cancel, "Cancel");
            break;
        default:
            add(id_ok, "OK");
            break;
        }
        buttons.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        buttons.back().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        SDL_MessageBoxData box{kind, window_, caption ? caption : "", text ? text : "", int(buttons.size()),
                               buttons.data(), nullptr};
        int chosen = buttons.back().buttonid;
        if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0) chosen = buttons.back().buttonid;
        return chosen;
    }

    void set_cursor(const cursor_image& c) override {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        for (int y = 0; y < 16; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, c.pixels + y * 16, 64);
        // A hot spot outside the image would be refused; it is kept on the image's edge instead.
        auto clamp = [](int v) { return v < 0 ? 0 : (v > 15 ? 15 : v); };
        SDL_Cursor* made = SDL_CreateColorCursor(surface, clamp(c.hot_x), clamp(c.hot_y));
        SDL_FreeSurface(surface);
        if (!made) return;
        SDL_SetCursor(made);
        if (cursor_) SDL_FreeCursor(cursor_);
        cursor_ = made;
    }

    // Pen devices read through XInput2 (0 without X11 or without a pen).
    int pen_devices() const override { return pen_ ? pen_->pen_devices() : 0; }

    // Text goes through SDL's clipboard, pictures through our own X11 connection; without X11, text alone.
    bool read_clipboard(clipboard_contents& out) override {
        out = clipboard_contents{};
        if (clipboard_ && clipboard_->owned_by_us()) {
            if (!clipboard_->offered().empty()) {
                out.image_type = "image/png";
                out.image = clipboard_->offered();
            }
            return true;
        }
        if (SDL_HasClipboardText()) {
            if (char* text = SDL_GetClipboardText()) {
                out.text = text;
                out.has_text = true;
                SDL_free(text);
            }
        }
        if (clipboard_ && !clipboard_->owned_by_sdl()) clipboard_->read_image(out.image_type, out.image);
        return true;
    }
    void write_clipboard(const clipboard_contents& contents) override {
        if (contents.has_text) {
            SDL_SetClipboardText(contents.text.c_str());
            return;
        }
        if (clipboard_) {
            clipboard_->offer_image(contents.image_type == "image/png" ? contents.image : std::vector<uint8_t>());
            return;
        }
        // Without X11 an empty text stands for nothing on the clipboard.
        SDL_SetClipboardText("");
    }

  private:
    // A change of the clipboard by another program becomes one notice in the input queue.
    void look_at_clipboard() {
        if (clipboard_ && clipboard_->poll()) {
            input_event e;
            e.kind = input_kind::clipboard_changed;
            e.x = x_;
            e.y = y_;
            e.buttons = buttons_;
            queue_.push_back(e);
        }
    }

    static int SDLCALL filter(void* self, SDL_Event* ev) {
        return static_cast<sdl_presenter*>(self)->filter_event(*ev);
    }
    // Runs as SDL queues each event, in order. A pen's device event is read here (its data lives only
    // now) and stands in the queue as the system event that carried it; the core mouse events that the
    // pen also causes are dropped, so that the pen is not seen twice. Returns 0 to drop the event.
    int filter_event(const SDL_Event& ev) {
        switch (ev.type) {
        case SDL_SYSWMEVENT: {
            pen_reading r;
            switch (pen_->take(ev.syswm.msg, &r)) {
            case x11_pen_input::verdict::pen:
                pointer_is_pen_ = true;
                pen_readings_.push_back(r);
                return 1;
            case x11_pen_input::verdict::pointer:
                pointer_is_pen_ = false;
                return 0;
            default:
                return 0;
            }
        }
        case SDL_MOUSEMOTION:
            return pointer_is_pen_ ? 0 : 1;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return pointer_is_pen_ && ev.button.button == SDL_BUTTON_LEFT ? 0 : 1;
        default:
            return 1;
        }
    }

    void translate(const SDL_Event& ev) {
        input_event e;
        // The library stamps by its own start; an event keeps its age on the clock every presenter uses,
        // so input that waited in the queue is still known by when it happened.
        const int32_t age = int32_t(SDL_GetTicks() - ev.common.timestamp);
        e.time_ms = clock_ms() - uint32_t(std::max(age, 0));
        e.modifiers = modifiers_of(uint16_t(SDL_GetModState()));
        switch (ev.type) {
        case SDL_MOUSEMOTION:
            e.kind = input_kind::mouse_move;
            x_ = e.x = ev.motion.x;
            y_ = e.y = ev.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e.button = button_of(ev.button.button);
            if (!e.button) return;
            e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? input_kind::mouse_down : input_kind::mouse_up;
            if (ev.type == SDL_MOUSEBUTTONDOWN)
                buttons_ |= e.button;
            else
                buttons_ &= ~e.button;
            x_ = e.x = ev.button.x;
            y_ = e.y = ev.button.y;
            break;
        case SDL_MOUSEWHEEL:
            e.kind = input_kind::wheel;
            e.x = x_;
            e.y = y_;
            e.wheel_delta = ev.wheel.y * 120;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            e.key = vk_of(ev.key.keysym.sym);
            if (!e.key) return;
            bool down = ev.type == SDL_KEYDOWN;
            keys_[e.key] = down;
            e.kind = down ? input_kind::key_down : input_kind::key_up;
            SDL_Keycode k = ev.key.keysym.sym;
            // The character the key types is SDL's text event that follows the key (it knows the
            // layout and Shift); keys that type no text (with Ctrl held, say) give their plain ASCII.
            // Only the event right after the key is its own: keys that came in together must not take
            // the text of a later one (Shift pressed before a T took the T's text too).
            if (down) {
                SDL_Event text;
                if (SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                    text.type == SDL_TEXTINPUT &&
                    SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
                    e.character = latin1_of(text.text.text);
                } else if (k >= 0x20 && k < 0x7F) {
                    char c = char(k);
                    if ((e.modifiers & modifier_shift) && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
                    e.character = uint8_t(c);
                } else if (k == SDLK_RETURN || k == SDLK_BACKSPACE || k == SDLK_TAB || k == SDLK_ESCAPE) {
                    e.character = uint32_t(k);
                }
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            e.kind = input_kind::pen;
            e.x = int(ev.tfinger.x * float(width_));
            e.y = int(ev.tfinger.y * float(height_));
            e.pressure =
                ev.tfinger.pressure < 0.0f ? 0.0f : (ev.tfinger.pressure > 1.0f ? 1.0f : ev.tfinger.pressure);
            e.pen_in_contact = ev.type != SDL_FINGERUP;
            if (e.pen_in_contact)
                buttons_ |= button_left;
            else
                buttons_ &= ~button_left;
            e.buttons = buttons_;
            break;
        case SDL_SYSWMEVENT: {
            if (pen_readings_.empty()) return;
            const pen_reading r = pen_readings_.front();
            pen_readings_.pop_front();
            if (r.contact)
                buttons_ |= button_left;
            else
                buttons_ &= ~button_left;
            const uint32_t modifiers = e.modifiers, time = e.time_ms;
            e = make_pen_event(r, buttons_ & ~button_left);
            e.modifiers = modifiers;
            e.time_ms = time;
            x_ = e.x;
            y_ = e.y;
            break;
        }
        case SDL_DROPFILE:
            // One event per file: files dropped together arrive as one drop at the mouse position.
            if (ev.drop.file) {
                if (queue_.empty() || queue_.back().kind != input_kind::drop_files) {
                    e.kind = input_kind::drop_files;
                    e.x = x_;
                    e.y = y_;
                    e.paths.push_back(ev.drop.file);
                    queue_.push_back(e);
                } else {
                    queue_.back().paths.push_back(ev.drop.file);
                }
                SDL_free(ev.drop.file);
            }
            return;
        case SDL_QUIT:
            e.kind = input_kind::quit;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED && texture_) {
                SDL_RenderClear(renderer_);
                SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
                SDL_RenderPresent(renderer_);
            }
            // The program's one system window losing the keyboard focus is the program being switched
            // away from: what it hands other programs (the clipboard's picture) must leave then.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                e.kind = input_kind::focus_left;
                break;
            }
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                e.kind = input_kind::focus_came_back;
                break;
            }
            return;
        default:
            return;
        }
        // Mouse events carry the buttons held after them, as the pen's do: a move with the left button
        // down is a drag, which the tablet's mouse packets and every tracking loop rely on.
        if (e.kind != input_kind::pen) e.buttons = buttons_;
        queue_.push_back(e);
    }

    int width_, height_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Cursor* cursor_ = nullptr;
    std::deque<input_event> queue_;
    std::unique_ptr<x11_pen_input> pen_;
    std::unique_ptr<x11_clipboard> clipboard_;
    std::deque<pen_reading> pen_readings_; // read by the filter, in the order of their queued events
    bool pointer_is_pen_ = false;          // the pointer's last device event came from a pen
    uint32_t buttons_ = 0;
    bool keys_[256] = {};
    int x_ = 0, y_ = 0;
};

} // namespace

std::unique_ptr<presenter> make_sdl(int width, int height) {
    auto p = std::make_unique<sdl_presenter>(width, height);
    if (!p->open()) return nullptr;
    return p;
}

} // namespace display
