#include "Palettes/browser_area.h"

#include <cstring>
#include <new>

#include "AppShell/web_view.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/quick_guide.h"
#include "Platform/DAR32_14/dar_windows.h"

browser_object::browser_object(record_cursor* cursor) : palette_obj(cursor) {}

browser_object::browser_object(int16_t id_, uint32_t flags_, palette_record* palette_, palette_state* state_,
                               const Rect* r)
    : palette_obj(id_, palette_kind_browser, flags_, palette_, state_, r, nullptr) {}

browser_object::~browser_object() {
    quick_guide_forget_browser(this);
    hide_and_destroy();
}

palette_record* browser_object::host_palette() const {
    // The view lives in the window of the card palette holding the area's card.
    return container ? container->palette : nullptr;
}

void browser_object::make_and_show() {
    if (!web_view) {
        palette_record* host = host_palette();
        if (!host || !host->window || !host->window->native || !host->window->visible) return;
        web_view = new (std::nothrow) CWebControl(host->window->native, bounds, true, true);
        if (!web_view) return;
        register_help_route();
        (void)web_view->Navigate(url);
    }
    (void)web_view->Show(true);
}

void browser_object::hide_and_destroy() {
    if (!web_view) return;
    (void)web_view->Show(false);
    delete web_view;
    web_view = nullptr;
}

void browser_object::place() {
    palette_record* host = host_palette();
    if (!web_view || !host) return;
    web_view->Move(bounds, palette_content_rect(host));
    (void)web_view->Show(true);
}

bool browser_object::draw(void*, const Rect&, int16_t phase) {
    if (show_pending && web_view && web_view->host_window()) {
        (void)web_view->Show(true);
        show_pending = 0;
    }
    if (phase != kPhaseWindow) return false;
    if (hidden) return true;
    if (!web_view) make_and_show();
    if (web_view) place();
    return true;
}

void browser_object::offset_by(int16_t, int16_t) {
    place();
}

void browser_object::show(bool current) {
    if (current)
        make_and_show();
    else
        hide_and_destroy();
}

void browser_object::palette_shown(bool shown) {
    show(shown);
}

void browser_object::set_palette(palette_record* owner) {
    const bool had_view = web_view != nullptr;
    palette_obj::set_palette(owner);
    if (!had_view) return;
    hide_and_destroy();
    make_and_show();
}

void browser_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    if (hidden == now) return;
    hidden = now;
    if (redraw || !enabled) {
        // Shown again where the area is now: the palette may have moved while the view was hidden.
        if (web_view && web_view->host_window()) {
            if (enabled)
                place();
            else
                (void)web_view->Show(false);
        }
    } else {
        show_pending = 1;
    }
}

bool browser_object::set_url(const char* address) {
    if (!address) return false;
    const size_t n = strnlen(address, kBrowserUrlCapacity);
    if (n >= size_t(kBrowserUrlCapacity)) return false;
    std::memcpy(url, address, n);
    url[n] = 0;
    if (web_view) {
        (void)web_view->Navigate(url);
        (void)web_view->Show(true);
    }
    return true;
}
