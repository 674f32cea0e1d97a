#pragma once
// The Colors palette's red slider moved as its widget moves it: while it is dragged each value runs the
// slider's change procedure (its command with the drag's value holder), and letting it go runs the command
// once more with the slider's own widget. The element procedures must be registered.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "Base/app_globals.h"
#include "Color/color_set_commands.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/element_binders.h"
#include "Palettes/palette_obj.h"
#include "support/saved_globals.h"

namespace colour_slider_drag {

// The palette menu's id as the loaded palettes set it: with none, a command without a menu item would be
// taken for that menu's.
struct palette_menu_loaded {
    saved_globals kept{g_app.palette_menu_149_id};
    palette_menu_loaded() { g_app.palette_menu_149_id = 149; }
};

inline const unsigned char* red_slider_command() {
    return reinterpret_cast<const unsigned char*>("\x07Set Red");
}

// The slider's own widget, holding the value it was let go at.
class let_go_slider : public palette_obj {
  public:
    explicit let_go_slider(int32_t v) : palette_obj(palette_kind_slider), value(v) {}
    bool HasValue32() const override { return true; }
    int32_t GetValue32() const override { return value; }
    int32_t value;
};

// Dragged through the reds (0 to 255), let go at the last; each is called with every red while the slider
// is still held there.
inline void drag_red(std::initializer_list<int> reds, const std::function<void(int red)>& each = nullptr) {
    const palette_menu_loaded menu;
    int last = 0;
    for (int red : reds) {
        color_slider_components.red = red << 16;
        slider_change_proc_for(red_slider_command())();
        if (each) each(red);
        last = red;
    }
    let_go_slider widget(last << 16);
    dispatch_named_command(red_slider_command(), &widget, 0, 0);
}

// A click that sets the red without a drag.
inline void click_red(int red) {
    const palette_menu_loaded menu;
    color_slider_components.red = red << 16;
    let_go_slider widget(red << 16);
    dispatch_named_command(red_slider_command(), &widget, 0, 0);
}

} // namespace colour_slider_drag
