#include "Palettes/tooltip_windows.h"

#include <algorithm>
#include <vector>

#include "Palettes/palette_windows.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"

namespace {

WindowPtr g_tooltip = nullptr;

constexpr int16_t kLineHeight = 13;
constexpr uint32_t kTooltipBack = 0xFFFFE1;

// The text's lines, each length-prefixed.
std::vector<std::vector<unsigned char>> split_lines(ConstStringPtr text) {
    std::vector<std::vector<unsigned char>> lines(1, std::vector<unsigned char>(1, 0));
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(1, 0);
            continue;
        }
        lines.back().push_back(c);
        lines.back()[0] = uint8_t(lines.back().size() - 1);
    }
    return lines;
}

} // namespace

bool tooltips_enabled() {
    return palette_tooltips_on();
}

WindowPtr get_tooltip_window() {
    return g_tooltip;
}

WindowPtr set_tooltip_window(WindowPtr window) {
    if (!g_tooltip) g_tooltip = window;
    return g_tooltip;
}

void hide_tooltip() {
    if (!g_tooltip) return;
    dispose_window(g_tooltip);
    g_tooltip = nullptr;
}

WindowPtr make_tooltip_window(ConstStringPtr text, const event_record* event, WindowPtr window) {
    if (!text || text[0] == 0 || !event) return nullptr;
    const auto lines = split_lines(text);
    int16_t width = 0;
    for (const auto& line : lines)
        width = std::max(width, dar_widgets::text_width(line.data()));
    width = int16_t(width + 8);
    const int16_t height = int16_t(lines.size() * kLineHeight + 4);
    Point at = event->where;
    if (window) {
        const Point origin = port_global_origin(window);
        at.h = int16_t(at.h + origin.h);
        at.v = int16_t(at.v + origin.v);
    }
    const int16_t left = int16_t(at.h + 20), top = int16_t(at.v + 5);
    const Rect bounds{top, left, int16_t(top + height), int16_t(left + width)};
    WindowPtr tip =
        new_window(&bounds, nullptr, true, plain_box_definition, window_in_front(), false, nullptr);
    if (!tip) return nullptr;
    GrafPtr saved = get_port();
    set_port(tip);
    const Rect all = tip->port_rect;
    dar_widgets::fill(all, kTooltipBack);
    set_fore_color24(dar_widgets::text);
    frame_rect(&all);
    for (size_t i = 0; i < lines.size(); ++i)
        dar_widgets::draw_text(lines[i].data(), 4, int16_t(2 + (i + 1) * kLineHeight - 3), dar_widgets::text);
    set_port(saved);
    return tip;
}
