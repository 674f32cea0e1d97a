#include "SelectionOps/selection_edges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/command_names.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "SelectionOps/frisket_script_commands.h"
#include "Selections/selection_undo.h"
#include "Shapes/coverage_trace.h"

int32_t selection_edge_pixels = 4;

namespace {

constexpr int16_t kSelectionEdgeDialog = 192;
constexpr int16_t kEdgeOkItem = 1, kEdgeCancelItem = 2, kEdgePixelsItem = 3;

// The commands (Widen, Contract, Smooth and Border Selection) whose names title the dialog, in the order
// of selection_edge.
constexpr int16_t kEdgeCommands[] = {618, 73, 507, 31};

const char* command_title(int16_t id) {
    for (const name_entry& e : command_name_table())
        if (e.id == id) return e.name;
    return "";
}

// The largest value of each window of 2k + 1 pixels of a row, pixels past the ends counting as outside.
void row_max(const uint8_t* row, int32_t width, int32_t k, uint8_t outside, uint8_t* out) {
    std::deque<int32_t> window; // indexes of falling values
    const auto at = [&](int32_t x) { return x < 0 || x >= width ? outside : row[x]; };
    for (int32_t x = -k; x < width + k; ++x) {
        while (!window.empty() && at(window.back()) <= at(x))
            window.pop_back();
        window.push_back(x);
        const int32_t centre = x - k;
        if (centre < 0) continue;
        while (window.front() < centre - k)
            window.pop_front();
        out[centre] = at(window.front());
    }
}

// The largest value within a disc of the radius around each pixel; outside the rows counts as outside.
std::vector<uint8_t> dilate(const std::vector<uint8_t>& in, int32_t width, int32_t height, int32_t radius,
                            uint8_t outside) {
    if (radius <= 0) return in;
    std::vector<uint8_t> out(in.size(), 0);
    std::vector<uint8_t> maxima(static_cast<size_t>(width));
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        // Each row of the disc is a window of its half width.
        const auto k = static_cast<int32_t>(std::floor(std::sqrt(double(radius) * radius - double(dy) * dy)));
        for (int32_t y = 0; y < height; ++y) {
            const int32_t from = y + dy;
            uint8_t* row = out.data() + static_cast<size_t>(y) * width;
            if (from < 0 || from >= height) {
                if (outside != 0) std::fill(row, row + width, outside);
                continue;
            }
            row_max(in.data() + static_cast<size_t>(from) * width, width, k, outside, maxima.data());
            for (int32_t x = 0; x < width; ++x)
                row[x] = std::max(row[x], maxima[size_t(x)]);
        }
    }
    return out;
}

std::vector<uint8_t> inverse(std::vector<uint8_t> v) {
    for (uint8_t& b : v)
        b = uint8_t(255 - b);
    return v;
}

// The smallest value within the disc: what lies outside counts as not selected, so the edge of the
// picture is an edge too.
std::vector<uint8_t> erode(const std::vector<uint8_t>& in, int32_t width, int32_t height, int32_t radius) {
    return inverse(dilate(inverse(in), width, height, radius, 255));
}

} // namespace

std::vector<uint8_t> change_coverage_edge(const std::vector<uint8_t>& c, int32_t width, int32_t height,
                                          selection_edge op, int32_t radius) {
    switch (op) {
    case selection_edge::widen: return dilate(c, width, height, radius, 0);
    case selection_edge::contract: return erode(c, width, height, radius);
    case selection_edge::smooth:
        return dilate(erode(erode(dilate(c, width, height, radius, 0), width, height, radius), width, height,
                            radius),
                      width, height, radius, 0);
    case selection_edge::border: break;
    }
    // A band as wide as asked, half outside the edge and half inside it.
    const std::vector<uint8_t> outer = dilate(c, width, height, (radius + 1) / 2, 0);
    const std::vector<uint8_t> inner = erode(c, width, height, radius / 2);
    std::vector<uint8_t> band(c.size());
    for (size_t i = 0; i < band.size(); ++i)
        band[i] = std::min(outer[i], uint8_t(255 - inner[i]));
    return band;
}

bool selection_edge_dialog(selection_edge op, int32_t* pixels) {
    WindowPtr dialog = open_centered_dialog(kSelectionEdgeDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return false;
    const char* title = command_title(kEdgeCommands[static_cast<int>(op)]);
    Str255 text{};
    text[0] = static_cast<uint8_t>(std::snprintf(reinterpret_cast<char*>(text + 1), 254, "%s", title));
    set_window_title(dialog, text);
    char number[16];
    std::snprintf(number, sizeof number, "%d", *pixels);
    set_dialog_item_string(dialog, kEdgePixelsItem, number);
    select_item_text(dialog, kEdgePixelsItem, 0, 32000);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kEdgeCancelItem) break;
        if (item != kEdgeOkItem) continue;
        int32_t value = 0;
        if (!get_item_long(dialog_item_handle(dialog, kEdgePixelsItem), &value, 1, kMostSelectionEdgePixels))
            continue;
        *pixels = value;
        accepted = true;
        break;
    }
    set_modal_menu_state(false);
    close_dialog(dialog);
    return accepted;
}

bool change_selection_edge(canvas* c, selection_edge op, int32_t pixels) {
    if (c == nullptr || !c->selection_active || pixels < 1) return false;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (db == nullptr) return false;
    // The work is bounded: nothing changes farther from the selection than twice the radius.
    const int32_t reach = 2 * pixels + 2;
    const Rect& b = c->selection_bounds;
    const Rect area{int16_t(std::max<int32_t>(0, b.top - reach)), int16_t(std::max<int32_t>(0, b.left - reach)),
                    int16_t(std::min<int32_t>(c->height, b.bottom + reach)),
                    int16_t(std::min<int32_t>(c->width, b.right + reach))};
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;
    // The selection mask is the top byte of the canvas's pixels: 0 selected, 0xff not.
    std::vector<uint32_t> pixels_of(static_cast<size_t>(width) * height);
    std::vector<uint8_t> coverage(pixels_of.size());
    for (int32_t y = 0; y < height; ++y)
        db->pb_get(short(area.top + y), area.left, short(width), pixels_of.data() + size_t(y) * width);
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = uint8_t(255 - (pixels_of[i] >> 24));
    const std::vector<uint8_t> changed = change_coverage_edge(coverage, width, height, op, pixels);

    const bool undo = selection_undo.selection != nullptr;
    if (undo) selection_undo.selection(c, kFrisketUndoCommand);
    for (size_t i = 0; i < changed.size(); ++i)
        pixels_of[i] = (pixels_of[i] & 0x00ffffffu) | (uint32_t(255 - changed[i]) << 24);
    for (int32_t y = 0; y < height; ++y)
        db->pb_put(short(area.top + y), area.left, short(width), pixels_of.data() + size_t(y) * width);
    // What is traced is no rectangle any more, whatever the selection was.
    c->selection_mask_present = 1;
    c->selection_is_rect = 0;
    replace_selected_paths(c, trace_coverage_to_friskets(c, area));
    if (undo && selection_undo.commit) selection_undo.commit();
    return true;
}

void selection_edge_command(selection_edge op) {
    canvas* c = current_canvas;
    if (c == nullptr || !c->selection_active) return;
    if (!selection_edge_dialog(op, &selection_edge_pixels)) return;
    (void)change_selection_edge(c, op, selection_edge_pixels);
}
