#include "Platform/Tollix/tollix_tablet.h"

#include <new>

namespace {
class MouseTablet : public TQXTablet {
  public:
    explicit MouseTablet(int32_t queue_size) : TQXTablet(queue_size) {}
};
} // namespace

TQXTablet* TQXTablet::Create(int32_t queue_size, int32_t rate) {
    if (queue_size <= 0 || rate <= 0) return nullptr;
    return new (std::nothrow) MouseTablet(queue_size);
}

void TQXTablet::Suspend() {
    fSuspended = true;
    fQueue.clear();
}

bool TQXTablet::BeginStroke(uint32_t, int32_t, int32_t) {
    fQueue.clear();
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

bool TWIN_QXTablet::WinTabMessageHook(void*, uint32_t, uintptr_t, intptr_t, TQXTabletEventData*) {
    return false;
}
