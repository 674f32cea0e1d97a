/*
 * Turns XInput2 events of pen devices into pen readings, using SDL's own X connection. open()
 * looks through the slave pointers, keeps those with a pressure axis as pens and selects motion
 * and button events for all slave pointers on the window. take() then examines each system event
 * SDL passes on, finds the device by its id and updates that pen's stored state before composing a
 * reading from it. The state has to persist between events because an event reports just the axes
 * that changed.
 */
#include "Platform/Display/sdl_x11_pen.h"

#ifdef GESSARY_HAVE_XI

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "Platform/Display/sdl_x11_errors.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace display {

namespace {

// What is known of one pen: the fixed description of its axes, found by open(), and its latest
// state, updated by take().
struct pen_device {
    int id = 0;
    // Valuator numbers as the device counts them; -1 marks an axis it lacks, which no index in
    // take() can equal.
    int pressure_number = -1, tilt_x_number = -1, tilt_y_number = -1;
    pen_device_axes axes;
    // Last value seen on each axis, in the device's own units.
    pen_raw_values raw;
    bool contact = false;
};

// Finds the word anywhere in the name and in any case, so "Pen Eraser" matches; a null name counts
// as no eraser. The cast to unsigned char is needed because tolower is undefined for negative
// values.
bool names_eraser(const char* name) {
    std::string s = name ? name : "";
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s.find("eraser") != std::string::npos;
}

class x11_pen_input_impl final : public x11_pen_input {
  public:
    x11_pen_input_impl(Display* display, std::vector<pen_device> pens, std::vector<int> pointers)
        : display_(display), pens_(std::move(pens)), pointers_(std::move(pointers)) {}

    // Writes the reading just for verdict::pen; with the other verdicts it is left as it was.
    verdict take(const SDL_SysWMmsg* msg, pen_reading* reading) override {
        if (!msg || msg->subsystem != SDL_SYSWM_X11) return verdict::other;
        const XEvent& xe = msg->msg.x11.event;
        if (xe.type != GenericEvent) return verdict::other;
        const XGenericEventCookie& cookie = xe.xcookie;
        // The pointer to the event's data is null unless the data was fetched from Xlib, and it
        // must not be kept after this call.
        if (cookie.display != display_ || !cookie.data) return verdict::other;
        if (cookie.evtype != XI_Motion && cookie.evtype != XI_ButtonPress &&
            cookie.evtype != XI_ButtonRelease)
            return verdict::other;
        const auto* ev = static_cast<const XIDeviceEvent*>(cookie.data);
        pen_device* pen = nullptr;
        for (pen_device& p : pens_)
            if (p.id == ev->deviceid) pen = &p;
        // Pens are searched first because their ids are in pointers_ too and would otherwise be
        // reported as a mouse.
        if (!pen) {
            for (int id : pointers_)
                if (id == ev->deviceid) return verdict::pointer;
            return verdict::other;
        }
        // An event carries the valuators that changed; the others keep their last values.
        const XIValuatorState& v = ev->valuators;
        // The values are packed, one for each set bit. With bits 0 and 2 set, the first value
        // belongs to valuator 0 and the second to valuator 2, so the pointer advances on set bits
        // alone, even for axes not used here.
        const double* value = v.values;
        // The mask length is in bytes.
        for (int i = 0; i < v.mask_len * 8; ++i) {
            if (!XIMaskIsSet(v.mask, i)) continue;
            if (i == pen->pressure_number) pen->raw.pressure = *value;
            if (i == pen->tilt_x_number) pen->raw.tilt_x = *value;
            if (i == pen->tilt_y_number) pen->raw.tilt_y = *value;
            ++value;
        }
        // For button events detail is the button number. Button 1 stands for contact; other
        // buttons leave it unchanged. This comes before the reading is built so that the press
        // itself already reports contact.
        if (cookie.evtype == XI_ButtonPress && ev->detail == 1) pen->contact = true;
        if (cookie.evtype == XI_ButtonRelease && ev->detail == 1) pen->contact = false;
        *reading = pen_from_valuators(pen->axes, pen->raw, ev->event_x, ev->event_y, pen->contact);
        return verdict::pen;
    }
    int pen_devices() const override { return int(pens_.size()); }

  private:
    // Borrowed from SDL, so it is not closed here.
    Display* display_;
    std::vector<pen_device> pens_;
    std::vector<int> pointers_; // every slave pointer watched, pens included
};

} // namespace

std::unique_ptr<x11_pen_input> x11_pen_input::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* dpy = info.info.x11.display;
    Window win = info.info.x11.window;
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(dpy, "XInputExtension", &opcode, &event, &error)) return nullptr;
    // Set before the first XInput2 request; failed() synchronises with the server, so a refusal
    // has arrived by the time it is tested.
    x_error_trap trap(dpy);
    // The server refuses a version below one this connection asked for before (SDL asks too), so the
    // newest one known is asked for; 2.0 is all that is used.
    int major = 2, minor = 4;
    if (XIQueryVersion(dpy, &major, &minor) != Success || trap.failed() || major < 2) return nullptr;

    // Existing atoms alone are looked up. None means that nothing on the server has used this
    // label, and the tests against None below keep an unlabelled valuator from matching it.
    const Atom pressure = XInternAtom(dpy, "Abs Pressure", True);
    const Atom tilt_x = XInternAtom(dpy, "Abs Tilt X", True);
    const Atom tilt_y = XInternAtom(dpy, "Abs Tilt Y", True);
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(dpy, XIAllDevices, &count);
    if (!devices) return nullptr;
    std::vector<pen_device> pens;
    std::vector<int> pointers;
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& d = devices[i];
        if (d.use != XISlavePointer) continue;
        // Every slave pointer is recorded, pen or not, so that take() can tell a mouse from an
        // unknown device.
        pointers.push_back(d.deviceid);
        pen_device pen;
        pen.id = d.deviceid;
        pen.axes.eraser = names_eraser(d.name);
        for (int c = 0; c < d.num_classes; ++c) {
            if (d.classes[c]->type != XIValuatorClass) continue;
            const auto* vc = reinterpret_cast<const XIValuatorClassInfo*>(d.classes[c]);
            pen_valuator val;
            val.present = true;
            val.min = vc->min;
            val.max = vc->max;
            val.resolution = vc->resolution;
            if (pressure != None && vc->label == pressure) {
                pen.pressure_number = vc->number;
                pen.axes.pressure = val;
                // Starting from the device's present value makes the first reading right even if
                // its event does not mention this axis.
                pen.raw.pressure = vc->value;
            } else if (tilt_x != None && vc->label == tilt_x) {
                pen.tilt_x_number = vc->number;
                pen.axes.tilt_x = val;
                pen.raw.tilt_x = vc->value;
            } else if (tilt_y != None && vc->label == tilt_y) {
                pen.tilt_y_number = vc->number;
                pen.axes.tilt_y = val;
                pen.raw.tilt_y = vc->value;
            }
        }
        // Pressure is what makes a device a pen; one with tilt alone remains an ordinary pointer.
        if (pen.pressure_number >= 0) pens.push_back(pen);
    }
    // Nothing kept above points into this list, so it can go before the early return.
    XIFreeDeviceInfo(devices);
    if (pens.empty()) return nullptr;

    // Slave devices only: the master pointer's core events, which SDL reads, stay as they are.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_Motion);
    XISetMask(bits, XI_ButtonPress);
    XISetMask(bits, XI_ButtonRelease);
    // All entries share the one bits array, which has to outlive the XISelectEvents call.
    std::vector<XIEventMask> masks;
    for (int id : pointers)
        masks.push_back(XIEventMask{id, int(sizeof bits), bits});
    if (XISelectEvents(dpy, win, masks.data(), int(masks.size())) != Success || trap.failed()) return nullptr;
    XFlush(dpy);
    // SDL leaves system events off by default, and take() would never see a message without this.
    // It is done last, so a failed open does not switch them on.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return std::make_unique<x11_pen_input_impl>(dpy, std::move(pens), std::move(pointers));
}

} // namespace display

#else

namespace display {
std::unique_ptr<x11_pen_input> x11_pen_input::open(SDL_Window*) {
    return nullptr;
}
} // namespace display

#endif
