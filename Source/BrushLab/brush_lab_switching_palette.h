#pragma once
// The brush lab's switching palette: pages of palette widgets shown one at a time in a frame of the lab's
// window, under a row of tabs, one a page, that switch between them. It draws as the palette windows draw,
// but in three passes after lining the palette background up with its frame: the widgets' shadows, then
// the widgets composed offscreen and copied to the window, then what the widgets draw on the window; it is
// the one host of shaped shadows. Its palette and widgets belong to the palette code, which the lab reaches
// through the services the shell installs.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"

struct palette_record;
struct layer_window;

constexpr int16_t kLabPaletteTabHeight = 20;
constexpr int16_t kLabPaletteTabWidth = 90;

struct switching_palette_services {
    // The lab's palette with its pages, not yet in any window (null when memory is short).
    palette_record* (*make_palette)() = nullptr;
    void (*free_palette)(palette_record* palette) = nullptr;
    // Its widgets placed in the window with the palette's top-left at offset.
    void (*host)(palette_record* palette, layer_window* window, Point offset) = nullptr;
    int16_t (*page_count)(const palette_record* palette) = nullptr;
    // The name of the page at index (from 0), length-prefixed into a 64-byte buffer.
    void (*page_name)(const palette_record* palette, int16_t index, StringPtr name) = nullptr;
    // The page at index becomes current: its widgets show, the other pages' hide.
    void (*show_page)(palette_record* palette, int16_t index) = nullptr;
    // The vertical origin of the palette background tile (0 for the palette windows).
    void (*set_background_origin)(int16_t vertical) = nullptr;
    // One pass over the current page's and the common widgets meeting the area (window coordinates):
    // phase 1 starts the offscreen block with the palette background and darkens it with the shadows,
    // phase 2 composes the widgets into it and copies it to the window, phase 3 draws on the window. The
    // passes of one drawing run in that order over one area; false when phase 1 could get no block.
    bool (*draw_pass)(palette_record* palette, const Rect& area, int16_t phase) = nullptr;
    // A press (global point) to the widget under it; false when none took it.
    bool (*click)(palette_record* palette, const event_record& event) = nullptr;
    // The tooltip of the widget under the pointer; the window that shows it, or null.
    layer_window* (*tooltip)(palette_record* palette, const event_record& event) = nullptr;
};
void set_switching_palette_services(const switching_palette_services& services);
const switching_palette_services& switching_palette_services_installed();

class BLSwitchingPalette {
  public:
    // In the window: the tabs along the frame's top, the pages below them.
    BLSwitchingPalette(layer_window* window, const Rect& frame);
    ~BLSwitchingPalette();
    BLSwitchingPalette(const BLSwitchingPalette&) = delete;
    BLSwitchingPalette& operator=(const BLSwitchingPalette&) = delete;

    // False when the palette code could make no palette (nothing is then drawn or pressed).
    bool Made() const { return palette_ != nullptr; }
    int16_t PageCount() const;
    // The page shown, from 0.
    int16_t CurrentPage() const { return current_; }
    // Shows the page at index; false (nothing changes) for an index out of range or the page shown.
    bool SwitchTo(int16_t index);
    const Rect& Frame() const { return frame_; }
    Rect TabRect(int16_t index) const;
    Rect PageRect() const;
    // Draws the part of the frame inside area (null: all of it): the tabs, then the page's three passes.
    void Draw(const Rect* area);
    // A press at a window point inside the frame: a tab switches to its page, the page's widgets take the
    // rest. False outside the frame.
    bool Press(event_record* event);
    // The tooltip of the widget under the pointer (window point); null outside the page or without one.
    layer_window* Tooltip(const event_record& event);
    // The phases the last drawing of the page ran, in order.
    const std::vector<int16_t>& LastPasses() const { return last_passes_; }
    palette_record* Palette() const { return palette_; }

  private:
    void DrawTabs();
    void Invalidate();

    layer_window* window_;
    Rect frame_;
    palette_record* palette_ = nullptr;
    int16_t current_ = 0;
    std::vector<int16_t> last_passes_;
};
