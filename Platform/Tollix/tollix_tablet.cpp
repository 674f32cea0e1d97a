#include "Platform/Tollix/tollix_tablet.h"

#include <algorithm>
#include <new>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Display/display.h"

namespace {
class PointerTablet : public TQXTablet {
  public:
    explicit PointerTablet(int32_t queue_size) : TQXTablet(queue_size) {}
};

TQXTablet* g_fed_tablet = nullptr;

void feed_fed_tablet(const display::input_event& e) {
    if (g_fed_tablet) g_fed_tablet->TakePointerEvent(e);
}

constexpr int32_t kStylus = 1;
constexpr int32_t kEraser = 2;
} // namespace

TQXTablet* TQXTablet::Create(int32_t queue_size, int32_t rate) {
    if (queue_size <= 0 || rate <= 0) return nullptr;
    TQXTablet* tablet = new (std::nothrow) PointerTablet(queue_size);
    if (tablet) {
        g_fed_tablet = tablet;
        display::set_pointer_sink(feed_fed_tablet);
    }
    return tablet;
}

TQXTablet::~TQXTablet() {
    if (g_fed_tablet != this) return;
    g_fed_tablet = nullptr;
    display::set_pointer_sink(nullptr);
}

void TQXTablet::Suspend() {
    fSuspended = true;
    fQueue.clear();
}

bool TQXTablet::BeginStroke(uint32_t tick, int32_t, int32_t) {
    // A lift stamped no later than the click ended an earlier press (or this one, when it was over before
    // the click was taken: then the click alone stands for it). Ticks wrap: compared by their difference.
    auto lift = std::find_if(fQueue.rbegin(), fQueue.rend(), [tick](const TQXScaledTabletPacket& p) {
        return !p.pen_down && static_cast<int32_t>(tick - p.time) >= 0;
    });
    fQueue.erase(fQueue.begin(), lift.base());
    return fAcceptsStrokes;
}

void TQXTablet::PostPacket(const TQXScaledTabletPacket& packet) {
    if (fSuspended || static_cast<int32_t>(fQueue.size()) >= fQueueSize) return;
    fQueue.push_back(packet);
}

void TQXTablet::PostMousePacket(double x, double y, bool button_down, uint32_t tick) {
    if (fSuspended || static_cast<int32_t>(fQueue.size()) >= fQueueSize) return;
    TQXScaledTabletPacket packet;
    packet.pen_down = button_down;
    packet.pressure = button_down ? static_cast<uint16_t>(pressure_levels - 1) : 0;
    packet.x = x;
    packet.y = y;
    packet.time = tick;
    fQueue.push_back(packet);
}

bool TQXTablet::ReadScaledPacket(TQXScaledTabletPacket& packet) {
    if (fQueue.empty()) return false;
    packet = fQueue.front();
    fQueue.pop_front();
    return true;
}

bool TQXTablet::TakePenChange(int32_t* pointer_type) {
    if (!fPenChanged) return false;
    fPenChanged = false;
    if (pointer_type) *pointer_type = fPointerType;
    return true;
}

void TQXTablet::TakePointerEvent(const display::input_event& e) {
    const uint32_t tick = ticks_at(e.time_ms);
    // While the pen's tip is down the mouse is the pen itself; its own events carry more.
    if (e.kind != display::input_kind::pen && fPenContact) return;
    switch (e.kind) {
    case display::input_kind::mouse_down:
        if (e.button != display::button_left) return;
        // A press whose release went to a modal loop that reads the pointer itself (a menu's) never got
        // its lift: it ends here, so that the new press does not start where the old one was.
        if (!fQueue.empty() && fQueue.back().pen_down)
            PostMousePacket(fQueue.back().x, fQueue.back().y, false, tick);
        PostMousePacket(e.x, e.y, true, tick);
        return;
    case display::input_kind::mouse_move:
        if (e.buttons & display::button_left) PostMousePacket(e.x, e.y, true, tick);
        return;
    case display::input_kind::mouse_up:
        if (e.button == display::button_left) PostMousePacket(e.x, e.y, false, tick);
        return;
    case display::input_kind::pen:
        break;
    default:
        return;
    }
    const display::pen_reading& r = e.pen;
    const int32_t type = r.eraser ? kEraser : kStylus;
    if (fPointerType != 0 && type != fPointerType) fPenChanged = true;
    fPointerType = type;
    if (r.pressure_levels > 0) {
        present = 1;
        pressure_levels = r.pressure_levels;
    }
    // A hovering pen sends nothing; the lift is the last packet of a press.
    const bool was_down = fPenContact;
    fPenContact = r.contact;
    if (!r.contact && !was_down) return;
    TQXScaledTabletPacket packet;
    packet.pen_down = r.contact;
    packet.x = r.x;
    packet.y = r.y;
    packet.time = tick;
    packet.pointer_type = type;
    if (r.pressure_levels > 0) {
        packet.has_pressure = true;
        packet.pressure = static_cast<uint16_t>(std::clamp(r.pressure_level, 0, r.pressure_levels - 1));
    }
    if (r.has_tilt) {
        packet.has_orientation = true;
        packet.tilt = std::clamp(static_cast<double>(r.tilt), 0.0, 1.0);
        packet.bearing = std::clamp(static_cast<double>(r.bearing), 0.0, 1.0);
    }
    PostPacket(packet);
}

bool TWIN_QXTablet::WinTabMessageHook(void*, uint32_t, uintptr_t, intptr_t, TQXTabletEventData* data) {
    // The pen's other end came into proximity: reported once, with the message that follows the change.
    int32_t type = 0;
    if (!data || !g_fed_tablet || !g_fed_tablet->TakePenChange(&type)) return false;
    *data = TQXTabletEventData{1, type, 0, 0, 0, 0};
    return true;
}
