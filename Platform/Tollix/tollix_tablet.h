#pragma once
// The core library's tablet. Its packets come from the window system's pointer: a pen device that the
// presenter reads (XInput2 under X11) gives packets with its raw pressure level, tilt and bearing, and
// marks the tablet present with the device's level count; without one, packets are made from the mouse
// (full pressure, no tilt, bearing, wheel or rotation). Either way packets are queued only while the tip
// or the left button is down, ending with one that reports the lift. A change between the stylus and the
// eraser end is a pen change, kept for the program to take.
#include <cstdint>
#include <deque>

namespace display {
struct input_event;
}

struct TQXScaledTabletPacket {
    bool pen_down = false;
    bool has_pressure = false;
    bool has_wheel = false;
    bool has_orientation = false;
    bool has_rotation = false;
    uint16_t pressure = 0;                                 // raw level, 0 .. pressure levels - 1
    double x = 0, y = 0;                                   // global screen position
    uint32_t time = 0;                                     // tick of the packet
    double tilt = 0, bearing = 0, wheel = 0, rotation = 0; // 0 .. 1
    int32_t pointer_type = 1;                              // 1 stylus, 2 eraser
};

// Filled by the message hook: event kind (1 entered proximity, 2 left), pointer type (1 pen, 2 eraser,
// 5, 6), pointer identity (two values) and two reserved values.
struct TQXTabletEventData {
    int32_t kind;
    int32_t pointer_type;
    int32_t identity_low;
    int32_t identity_high;
    int32_t reserved1;
    int32_t reserved2;
};

class TQXTablet {
  public:
    // The two values are the queue size in packets and the packet rate; null when the object cannot be made.
    // The object made last receives the window system's pointer events until it is deleted.
    static TQXTablet* Create(int32_t queue_size, int32_t rate);
    virtual ~TQXTablet();

    uint8_t present = 0; // 1 when a tablet is attached
    int32_t pressure_levels = 1024;

    virtual void Resume() { fSuspended = false; }
    virtual void Suspend();
    bool IsSuspended() const { return fSuspended; }

    // A stroke starts at a tick and global point; true when packets will follow (mouse packets always
    // follow unless the stroke is refused). Packets of earlier presses (up to the last lift stamped no later
    // than the tick) are dropped; those of the press under way stay.
    virtual bool BeginStroke(uint32_t tick, int32_t h, int32_t v);
    // Queues a packet made from the mouse (dropped while suspended or when the queue is full).
    void PostMousePacket(double x, double y, bool button_down, uint32_t tick);
    // Queues a packet as a tablet driver would deliver it (dropped while suspended or when the queue is
    // full); the stand-in's way to feed pen data with pressure, tilt and the other values.
    void PostPacket(const TQXScaledTabletPacket& packet);
    // Whether BeginStroke agrees that packets will follow; a tablet may refuse a stroke.
    void SetAcceptsStrokes(bool accepts) { fAcceptsStrokes = accepts; }
    // The oldest queued packet; false when none is waiting.
    bool ReadScaledPacket(TQXScaledTabletPacket& packet);
    // A pen change since the last call: the pointer type now in use (1 stylus, 2 eraser); false when none.
    bool TakePenChange(int32_t* pointer_type);
    // Turns one pointer event of the window system (a mouse or pen event of the presenter) into packets.
    void TakePointerEvent(const display::input_event& e);

  protected:
    explicit TQXTablet(int32_t queue_size) : fQueueSize(queue_size) {}

  private:
    int32_t fQueueSize;
    bool fSuspended = false;
    bool fAcceptsStrokes = true;
    std::deque<TQXScaledTabletPacket> fQueue;
    bool fPenContact = false; // the pen's tip was down at its last event
    int32_t fPointerType = 0; // of the last pen event; 0 before the first
    bool fPenChanged = false;
};

class TWIN_QXTablet {
  public:
    // Handles a message of the system for a window; true when the other end of the pen came into
    // proximity since the last call (a pen change of the tablet made last), with data kind 1 and its
    // pointer type; otherwise false, data untouched.
    static bool WinTabMessageHook(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                  TQXTabletEventData* data);
};
