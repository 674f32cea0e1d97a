/*
 * Exchanges images with other programs through the X11 CLIPBOARD selection, on a connection
 * separate from SDL's. poll() drains that connection into handle(), which answers requests for the
 * offered PNG, feeds running transfers and notes changes of owner. In the other direction
 * read_image() asks the owner for its target list and then for an image through convert(), which
 * blocks in wait_for() while unrelated events still go to handle(). The transfers hold offsets
 * into image_, so image_ and outgoing_ change together. An offer is served while events are read,
 * so poll() has to be called regularly.
 */
#include "Platform/Display/sdl_x11_clipboard.h"

#ifdef GESSARY_HAVE_X11_CLIPBOARD

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include "Platform/Display/sdl_x11_errors.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <poll.h>

namespace display {

namespace {

// How long a reader waits for the owner's answer, each step of it (the owner is another process that
// may be busy or gone).
constexpr int kAnswerWaitMs = 2000;
// A picture from outside larger than this is not taken (a 32767 x 32767 BMP stays below it).
constexpr size_t kMaxImageBytes = size_t(1) << 32;

// One incremental transfer of our image to a requestor, a chunk at every deletion of its property.
struct outgoing {
    Window requestor;
    Atom property;
    // Bytes of image_ already written; the next chunk starts at this offset.
    size_t sent = 0;
    bool done = false;
};

class x11_clipboard_impl final : public x11_clipboard {
  public:
    x11_clipboard_impl(Display* d, Window sdl_window) : display_(d), sdl_window_(sdl_window) {
        window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        // Property events on this window announce the chunks of an incremental read; without them
        // convert() would wait in vain.
        XSelectInput(d, window_, PropertyChangeMask);
        clipboard_ = XInternAtom(d, "CLIPBOARD", False);
        targets_ = XInternAtom(d, "TARGETS", False);
        incr_ = XInternAtom(d, "INCR", False);
        png_ = XInternAtom(d, "image/png", False);
        bmp_ = XInternAtom(d, "image/bmp", False);
        transfer_ = XInternAtom(d, "GESSARY_CLIPBOARD", False);
        int error_base = 0;
        fixes_ = XFixesQueryExtension(d, &fixes_event_, &error_base);
        if (fixes_) XFixesSelectSelectionInput(d, window_, clipboard_, XFixesSetSelectionOwnerNotifyMask);
        // The owner found at the start counts as known, so the comparison in poll() does not
        // report it as a change.
        last_owner_ = XGetSelectionOwner(d, clipboard_);
        // Chunks stay well below what the server takes in one request.
        const long max_request = XExtendedMaxRequestSize(d) ? XExtendedMaxRequestSize(d) : XMaxRequestSize(d);
        // Request sizes are counted in four-byte units, so this is half the largest request in
        // bytes, capped at 262144. A maximum of 65535 units gives chunks of 131070 bytes.
        chunk_ = std::min<size_t>(size_t(max_request) * 4 / 2, 262144);
        XFlush(d);
    }
    ~x11_clipboard_impl() override {
        // open() made this connection for this object alone, so closing it leaves SDL's untouched.
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    int fd() const override { return ConnectionNumber(display_); }

    bool poll() override {
        while (XPending(display_)) {
            XEvent ev;
            XNextEvent(display_, &ev);
            handle(ev);
        }
        if (!fixes_) {
            const Window owner = XGetSelectionOwner(display_, clipboard_);
            if (owner != last_owner_) {
                last_owner_ = owner;
                if (owner != window_ && owner != sdl_window_) changed_ = true;
            }
        }
        // The flag is handed over once. A change that handle() noted while read_image() was
        // waiting stays set until this point reports it.
        const bool changed = changed_;
        changed_ = false;
        return changed;
    }

    bool owned_by_us() const override { return XGetSelectionOwner(display_, clipboard_) == window_; }
    bool owned_by_sdl() const override {
        // A zero window would equal the None returned for a selection without an owner, hence the
        // first test.
        return sdl_window_ && XGetSelectionOwner(display_, clipboard_) == sdl_window_;
    }

    // Blocks while the owner answers, since each format tried is a full convert(). On false both
    // type and data are left empty.
    bool read_image(std::string& type, std::vector<uint8_t>& data) override {
        type.clear();
        data.clear();
        std::vector<uint8_t> targets;
        Atom got_type = None;
        if (!convert(targets_, targets, got_type) || got_type != XA_ATOM) return false;
        // Xlib delivers 32-bit property items as longs, the size of an Atom. With 8-byte longs,
        // three targets arrive as 24 bytes.
        const size_t count = targets.size() / sizeof(Atom);
        auto offers = [&](Atom a) {
            for (size_t i = 0; i < count; ++i) {
                Atom t;
                std::memcpy(&t, targets.data() + i * sizeof(Atom), sizeof t);
                if (t == a) return true;
            }
            return false;
        };
        for (Atom want : {png_, bmp_}) {
            if (!offers(want)) continue;
            if (convert(want, data, got_type) && !data.empty()) {
                type = want == png_ ? "image/png" : "image/bmp";
                return true;
            }
            // A conversion that failed midway may have left some chunks here; they must not mix
            // with the next format or reach the caller.
            data.clear();
        }
        return false;
    }

    void offer_image(std::vector<uint8_t> png) override {
        image_ = std::move(png);
        // Offsets of running transfers refer to the previous image and would be meaningless in the
        // new one.
        outgoing_.clear();
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        // Recorded at once so that poll() without XFixes notices a program that owned the
        // selection before and takes it back before the next call.
        last_owner_ = window_;
        XFlush(display_);
    }

    const std::vector<uint8_t>& offered() const override { return image_; }

  private:
    // Reached from poll() and from wait_for(), so requests are also answered while a read is
    // waiting.
    void handle(const XEvent& ev) {
        // The extension's event numbers start at a base learned at run time, so this cannot be a
        // case of the switch below.
        if (fixes_ && ev.type == fixes_event_ + XFixesSelectionNotify) {
            const auto& n = reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev);
            if (n.selection == clipboard_ && n.owner != window_ && n.owner != sdl_window_) changed_ = true;
            last_owner_ = n.owner;
            return;
        }
        switch (ev.type) {
        case SelectionRequest:
            answer(ev.xselectionrequest);
            break;
        case SelectionClear:
            if (ev.xselectionclear.selection == clipboard_) {
                // Another owner has taken over: the image is no longer ours to offer, and
                // transfers still reading from it end with it.
                image_.clear();
                outgoing_.clear();
            }
            break;
        case PropertyNotify:
            // A requestor deletes the property when it has read the chunk, which is the signal to
            // write the next one.
            if (ev.xproperty.state == PropertyDelete)
                continue_transfer(ev.xproperty.window, ev.xproperty.atom);
            break;
        default:
            break;
        }
    }

    // Answers one request: the data goes into a property on the requestor's window first, then a
    // SelectionNotify tells it where to look. A request that cannot be met is answered as well, so
    // the requestor is not left waiting.
    void answer(const XSelectionRequestEvent& r) {
        // The requestor may be gone by now.
        x_error_trap trap(display_);
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = r.display;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        // An old client names no property: the target is used.
        const Atom property = r.property != None ? r.property : r.target;
        // None means refusal and stays in place unless one of the branches below has written the
        // property.
        reply.property = None;
        if (r.selection == clipboard_ && r.owner == window_) {
            if (r.target == targets_) {
                std::vector<Atom> offer{targets_};
                if (!image_.empty()) offer.push_back(png_);
                XChangeProperty(display_, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offer.data()), int(offer.size()));
                reply.property = property;
            } else if (r.target == png_ && !image_.empty()) {
                if (image_.size() <= chunk_) {
                    XChangeProperty(display_, r.requestor, property, png_, 8, PropModeReplace, image_.data(),
                                    int(image_.size()));
                } else {
                    // Large images go by the incremental protocol: the size first, then a chunk each
                    // time the requestor deletes the property.
                    XSelectInput(display_, r.requestor, PropertyChangeMask);
                    // Xlib reads 32-bit items from an array of longs, so the variable must be a
                    // long even though four bytes travel.
                    long size = long(image_.size());
                    XChangeProperty(display_, r.requestor, property, incr_, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(&size), 1);
                    outgoing_.push_back(outgoing{r.requestor, property});
                }
                reply.property = property;
            }
        }
        XSendEvent(display_, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display_);
    }

    // Writes the next chunk for the transfer that matches both window and property; deletions that
    // belong to no transfer are ignored. With chunks of 262144, an image of 600000 bytes goes as
    // 262144, 262144, 75712 and finally 0 bytes.
    void continue_transfer(Window requestor, Atom property) {
        x_error_trap trap(display_);
        for (auto it = outgoing_.begin(); it != outgoing_.end(); ++it) {
            if (it->requestor != requestor || it->property != property) continue;
            // The inner minimum keeps the unsigned subtraction from wrapping should the offset
            // ever exceed the image size.
            const size_t n = std::min(chunk_, image_.size() - std::min(it->sent, image_.size()));
            XChangeProperty(display_, requestor, property, png_, 8, PropModeReplace,
                            n ? image_.data() + it->sent : nullptr, int(n));
            it->sent += n;
            // The zero-length chunk ends the transfer.
            if (n == 0) {
                XSelectInput(display_, requestor, NoEventMask);
                // The iterator is invalid from here on; the return below keeps the loop from
                // advancing it.
                outgoing_.erase(it);
            }
            XFlush(display_);
            return;
        }
    }

    // Waits for an event that `match` takes, handling every other one; false when none came in time.
    template <typename Match> bool wait_for(Match match, XEvent& out) {
        const uint32_t start = SDL_GetTicks();
        for (;;) {
            // Events may already sit in Xlib's queue, where polling the descriptor would not show
            // them, so the queue is emptied before sleeping.
            while (XPending(display_)) {
                XNextEvent(display_, &out);
                if (match(out)) return true;
                handle(out);
            }
            // The unsigned difference stays right when the tick counter wraps.
            const int passed = int(SDL_GetTicks() - start);
            if (passed >= kAnswerWaitMs) return false;
            // Sleeps just for the time left: after 500 ms the limit is 1500. The global poll is
            // named explicitly below because the member poll() hides it.
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&p, 1, kAnswerWaitMs - passed);
        }
    }

    // The selection converted to `target` into our window's property, read whole (also incrementally).
    bool convert(Atom target, std::vector<uint8_t>& out, Atom& type) {
        out.clear();
        // A value left by an earlier, abandoned read must not be taken for this answer.
        XDeleteProperty(display_, window_, transfer_);
        XConvertSelection(display_, clipboard_, target, transfer_, window_, CurrentTime);
        XFlush(display_);
        XEvent ev;
        const bool answered = wait_for(
            [&](const XEvent& e) {
                return e.type == SelectionNotify && e.xselection.requestor == window_ &&
                       e.xselection.selection == clipboard_;
            },
            ev);
        // A None property is the owner's refusal of this target.
        if (!answered || ev.xselection.property == None) return false;
        // Reading also deletes the property, which for an incremental answer tells the owner to
        // send the first chunk. The notice of the INCR marker itself was consumed by the wait
        // above, as it precedes the SelectionNotify.
        if (!take_property(out, type, true)) return false;
        if (type != incr_) return true;
        // What was read is the announced size, not image data.
        out.clear();
        // Incremental: each new value of the property is a chunk; an empty one ends it.
        for (;;) {
            // Every chunk gets a fresh time limit, so a slow but steady owner is not cut off.
            const bool more = wait_for(
                [&](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.window == window_ &&
                           e.xproperty.atom == transfer_ && e.xproperty.state == PropertyNewValue;
                },
                ev);
            if (!more) return false;
            std::vector<uint8_t> chunk;
            Atom chunk_type = None;
            if (!take_property(chunk, chunk_type, true)) return false;
            if (chunk.empty()) return true;
            if (out.size() + chunk.size() > kMaxImageBytes) return false;
            out.insert(out.end(), chunk.begin(), chunk.end());
            type = chunk_type;
        }
    }

    // Reads our transfer property whole (8-bit data as bytes, 32-bit data as longs) and deletes it.
    bool take_property(std::vector<uint8_t>& out, Atom& type, bool remove) {
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window_, transfer_, 0, 0x1FFFFFFF, remove ? True : False,
                               AnyPropertyType, &type, &format, &items, &after, &data) != Success)
            return false;
        // The size of an item in Xlib's memory, not on the wire: 32-bit items take a long each,
        // which may be 8 bytes.
        const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
        // Without a property there is no data and out keeps its content, so callers pass it in
        // empty.
        if (data) {
            out.assign(data, data + items * unit);
            XFree(data);
        }
        return true;
    }

    Display* display_;
    Window sdl_window_;
    Window window_ = 0;
    Atom clipboard_, targets_, incr_, png_, bmp_, transfer_;
    bool fixes_ = false;
    int fixes_event_ = 0;
    // Owner at the last look; poll() compares against it when XFixes is not available.
    Window last_owner_ = None;
    bool changed_ = false;
    size_t chunk_ = 65536;
    std::vector<uint8_t> image_;
    std::list<outgoing> outgoing_;
};

} // namespace

std::unique_ptr<x11_clipboard> x11_clipboard::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version to know which layout of the structure the caller was built with, so
    // it is set before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    // A connection of our own: SDL's event loop would take the selection events of its own.
    Display* d = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!d) return nullptr;
    // Window ids are valid across the whole server, so SDL's window can be compared with owners
    // seen on this connection. The object takes over the connection and closes it.
    return std::make_unique<x11_clipboard_impl>(d, info.info.x11.window);
}

} // namespace display

#else

namespace display {
std::unique_ptr<x11_clipboard> x11_clipboard::open(SDL_Window*) {
    return nullptr;
}
} // namespace display

#endif
