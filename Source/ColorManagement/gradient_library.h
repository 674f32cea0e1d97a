#pragma once
// The gradient library: a resource file (type 'FSGZ', creator 'RUVI') whose 'FSRA' resources are named
// gradients and whose 'FSRI' resources their 30 x 30 icons; the program's own gradients are in the support
// file. Choosing a gradient, its type, order, angle and spirality, the selector of the library's gradients,
// the Gradients card's angle ring, and the names a script records for a library.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Controls/drop_down_list.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr uint32_t kGradientLibraryType = 0x4653475Au; // 'FSGZ'
constexpr uint32_t kGradientIconType = 0x46535249u;    // 'FSRI'
constexpr uint32_t kGradientRecordType = 0x46535241u;  // 'FSRA'
constexpr int16_t kGradientLibraryNotOpened = 314, kGradientNameLength = 335, kGradientSwitchFailed = 340,
                  kGradientMissing = 341;

struct gradient_library_state {
    unsigned char name[256] = {}; // the library file's name
    int16_t volume = 0;
    int32_t folder = 0;
    int16_t file = -1; // the open resource file; -1 when none
    bool spirality_drag = false;
    int32_t drag_angle = 0; // 16.16 radians, the ring's shown angle during the spirality drag
};
extern gradient_library_state gradient_library;

// What choosing a gradient and changing its options record, and what tells the brush controls; the
// higher folders install them (nothing is recorded without them).
struct gradient_recorders {
    void (*choice)(const std::string& library, const std::string& gradient) = nullptr;
    void (*options)() = nullptr;
    void (*options_changed)(bool changed) = nullptr; // command group 96 follows the changed flag
    void (*dab_changed)() = nullptr;                 // the brush engine's dab takes the chosen gradient
};
void set_gradient_recorders(const gradient_recorders& recorders);
const gradient_recorders& gradient_recording();

// Opens the library file read-write, else read-only; false, message 314 reported and the previous file
// kept, when neither works. The previous file is closed unless it is the support file or the same one.
bool open_gradient_library(ConstStringPtr name, int16_t volume, int32_t folder);
// Opens the support file's gradients again when the library is one of the older versions' folders.
void reopen_default_gradient_library();
bool gradient_library_is_support_file();

// A library name from a script or a peer names one file in the gradient library's folder: not empty,
// no separator, not "." or "..", no drive and no control character.
bool gradient_library_name_acceptable(const std::string& name);
// The library's name as scripts record it, and the file name a recorded name stands for.
std::string gradient_name_to_recorded_name(const std::string& name);
std::string gradient_library_name_alias(const std::string& name);
std::string gradient_name_to_file_name(const std::string& name);

// The library's gradient of that name, in memory order; empty when there is none or it is no valid record.
std::vector<uint8_t> library_gradient_record(const std::string& name);
// The gradient of that name becomes the current one with its type, angle and spirality (a stored
// spirality 0 becomes 1.0) and the fill takes it; the palettes follow; the choice is recorded. False
// when the library has no valid gradient of that name.
bool select_gradient(const std::string& name);
// Only the current record and name, for the gradient editor.
bool select_gradient_by_name(const std::string& name);
void select_gradient_by_index(int16_t index);
void select_gradient_in_selector(const std::string& name);
void reload_gradient_selector();
void set_gradient_type(int16_t type);
void set_gradient_order(int16_t order);
// The fill state's angle or spirality (16.16) changed: the record follows, then the elements.
void set_gradient_angle(int32_t angle);
void set_gradient_spirality(int32_t spirality);
// After a change of type, order, angle or spirality: fills use the gradient and the palettes follow.
void gradient_options_changed();
// The angle in degrees (or the spirality during its drag) in "Grad Angle"; the type and order elements.
void show_gradient_angle(bool redraw);
void refresh_gradient_controls();
// Adds the record under the name (replacing one of that name) with a unique id from 1024 on when asked;
// true when it was written.
bool add_gradient_to_library(const std::string& name, const std::vector<uint8_t>& record, int16_t first_id);
// Whether the library (name, location) holds the gradient; when not and check_only is clear, the record is
// added there (the file made when missing). True when the gradient is there afterwards.
bool ensure_gradient_in_library(bool check_only, const std::string& library, int16_t volume, int32_t folder,
                                const std::string& gradient, const std::vector<uint8_t>* record);

// Each of the library's first five gradients without an icon gets one (its square at 30 x 30); then each
// of the first five icons whose gradient is gone is deleted. The current gradient stays as it was.
void refresh_gradient_icons();

// The pointer during a drag: false at the release, else true with the next place the pointer moved to.
// Null follows the mouse (wait_mouse_change).
using gradient_pointer_source = std::function<bool(Point* moved_to)>;
// The ring's press: the angle (or with modifier 0x100 on a spiral, the spirality) follows the pointer until
// the button is released. False when the press is outside the ring.
bool gradient_angle_ring_click(const Rect& ring, Point press, uint16_t modifiers, const uint8_t* ring_mask,
                               int16_t mask_width, const gradient_pointer_source& pointer = nullptr);
// "Animate Grad Square": while the button stays down (still_down, null: the mouse's) the angle turns by
// 3072 x the spirality each step and the square is redrawn; afterwards the angle is what it was. The
// steps taken.
int32_t animate_gradient_square(const std::function<bool()>& still_down = nullptr);
// The knob's centre on the ring for the shown angle.
Point place_gradient_angle_knob(const Rect& ring);
// The angle of a point about the ring's centre (16.16 radians, 0..2 pi, y upward); first press form
// with the one-pixel offsets.
int32_t gradient_ring_angle(const Rect& ring, Point p, bool first);

// What makes a custom palette's command that chooses a gradient of a library (library file name, gradient
// name, label: length-prefixed); the palettes install it (without it the selector makes none).
using gradient_command_maker = CCustomPalCommand* (*)(ConstStringPtr library, ConstStringPtr name,
                                                      ConstStringPtr label);
void set_gradient_command_maker(gradient_command_maker maker);

class CGradSelector : public CDropDownListControl {
  public:
    CGradSelector();
    ~CGradSelector() override = default;
    // Chooses the current item's gradient.
    void ItemChosen() override;
    // One item per icon of the library, in index order.
    void LoadItems() override;
    // The command that chooses item n of the current library; null for an index with bit 15 set or
    // beyond the items.
    CCustomPalCommand* NewCommand(int16_t n) override;
};
CGradSelector* get_gradient_selector();
void free_gradient_selector();
