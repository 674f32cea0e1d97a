#pragma once
// The web browser area of palettes: a rectangle of a card over which a web view, a child of the card
// palette's window, shows a local page. It draws nothing itself; it makes, places, shows, hides and
// destroys the view as its palette and its card change.
#include <cstdint>

#include "Palettes/palette_obj.h"

class CWebControl;

constexpr int32_t kBrowserUrlCapacity = 1024; // characters kept, the terminator included

class browser_object : public palette_obj {
  public:
    // From its record (no class part of its own).
    explicit browser_object(record_cursor* cursor);
    // Made by code.
    browser_object(int16_t id, uint32_t flags, palette_record* palette, palette_state* state, const Rect* r);
    ~browser_object() override;
    // Shows a view waiting to be shown; in phase 3 makes the view when there is none, then places it.
    bool draw(void* target, const Rect& area, int16_t phase) override;
    void offset_by(int16_t dh, int16_t dv) override;
    // True makes and shows the view, false hides and destroys it.
    void show(bool current) override;
    void palette_shown(bool shown) override;
    // A view made under the old palette is made again under the new one.
    void set_palette(palette_record* owner) override;
    void SetEnabled(bool enabled, bool redraw) override;

    // Keeps the address (an address of 1024 characters or more is refused and the old one kept: false);
    // a view there navigates to it and shows.
    bool set_url(const char* address);

    CWebControl* web_view = nullptr; // owned
    char url[kBrowserUrlCapacity] = {};
    uint8_t hidden = 0;
    uint8_t show_pending = 0;

  private:
    void make_and_show();
    void hide_and_destroy();
    void place();
    palette_record* host_palette() const;
};
