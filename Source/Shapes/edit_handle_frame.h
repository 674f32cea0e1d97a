#pragma once
// The base of the on-canvas handle frames: a list of handles (a point with an identifier and a value),
// the handle under the mouse, and the hand-off of a dragged handle's new position to the subclass.
#include <cstdint>

#include "DrawKit/growable_array.h"
#include "Platform/DAR32_14/dar_types.h"

struct edit_handle {
    Point point; // picture coordinates, whole units
    int32_t id;
    int32_t value; // kept for the subclass
};

class DTEditHandle {
  public:
    DTEditHandle() = default;
    DTEditHandle(const DTEditHandle&) = delete;
    DTEditHandle& operator=(const DTEditHandle&) = delete;

    // A handle moved to p; true when something changed.
    virtual bool handle_moved(int32_t id, Point p, bool mirror, bool toggle) = 0;

    // Appends a handle; false, nothing added, when the list cannot grow.
    bool add_handle(int32_t id, Point p, int32_t value);
    // The first handle with the id; nothing when there is none.
    void set_handle(int32_t id, Point p, int32_t value);
    void remove_handle(int32_t id);
    void clear_handles();
    // Index of the first handle with the id, or -1.
    int32_t find_handle(int32_t id) const;
    // The id of the last added handle within hit_radius screen pixels (a square), or -1.
    int32_t hit_test(Point p) const;
    // False when the handle is already at p (or there is none); otherwise what handle_moved answers.
    bool move_handle(int32_t id, Point p, bool mirror, bool toggle);

    float handle_scale = 1.0f; // picture units per screen pixel, set by the owner before a hit test
    uint8_t move_whole = 0;    // set by the owner while a drag moves the whole frame
    growable_array<edit_handle> handles;
    int32_t hit_radius = 10; // screen pixels

  protected:
    // Owners destroy the concrete class.
    ~DTEditHandle() = default;
};
