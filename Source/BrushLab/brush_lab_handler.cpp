/*
 * Runs the left panel of the brush lab window and clears the lab's canvas to the chosen
 * background. Presses and pointer moves left of the panel's width end here; the others are handed
 * back to the caller as not taken. Changes to the background, the variant or the lists only store
 * state and invalidate the panel, and the next Draw paints it from background_, the brush
 * library's current names and a cached stroke preview. Between construction and destruction the
 * handler is registered with the brush controller, whose broadcasts make that cached preview
 * stale.
 */
#include "BrushLab/brush_lab_handler.h"

#include <algorithm>
#include <cstring>

#include "Base/current_document.h"
#include "BrushLab/brush_lab_commands.h"
#include "BrushLab/brush_lab_selectors.h"
#include "BrushLab/brush_lab_switching_palette.h"
#include "BrushLab/brush_lab_window.h"
#include "BrushLab/stroke_preview.h"
#include "Brushes/brush_library.h"
#include "Color/choose_color.h"
#include "Color/current_colors.h"
#include "Controls/window_record.h"
#include "Libraries/material_choices.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/selection_command_services.h"
#include "Shapes/brush_tool_kind.h"

namespace {

// The rectangle gives 124 - 100 = 24 rows and 163 - 12 = 151 columns. The constructor sizes the
// pixel buffer from these same constants.
constexpr int16_t kPreviewRows = kLabPreviewRect.bottom - kLabPreviewRect.top;
constexpr int16_t kPreviewColumns = kLabPreviewRect.right - kLabPreviewRect.left;
static_assert(kPreviewRows == 24 && kPreviewColumns == 151, "the panel's preview is a stroke preview");
// Drawing and hit testing step through the kinds one by one from first to last, so the button
// kinds must stay consecutive.
constexpr int16_t kFirstButtonKind = lab_background_checkered, kLastButtonKind = lab_background_select_color;

layer_window* window_of(const canvas* c) {
    return c ? static_cast<layer_window*>(c->window) : nullptr;
}

// Top and left belong to the rectangle, bottom and right do not, so an empty rectangle holds no
// point.
bool inside(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

void fill(const Rect& r, uint32_t rgb) {
    set_fore_color24(rgb);
    paint_rect(&r);
}

// A name drawn inside a framed row.
void draw_name_row(const Rect& r, const uint8_t* name) {
    fill(r, 0xFFFFFF);
    set_fore_color24(0x808080);
    frame_rect(&r);
    set_fore_color24(0x000000);
    set_text_size(12);
    move_to(int16_t(r.left + 6), int16_t(r.bottom - 5));
    // The name is length-prefixed: a first byte of 0 means an empty name and leaves the row blank.
    if (name && name[0]) draw_string(name);
}

} // namespace

// Buttons stand in one row, 44 apart and 36 wide, which leaves gaps of 8. Kind 43 is the fourth:
// left is 12 + 3 * 44 = 144, so it covers 144 to 180 across and 160 to 196 down.
Rect lab_background_button(int16_t kind) {
    if (kind < kFirstButtonKind || kind > kLastButtonKind) return Rect{0, 0, 0, 0};
    const auto left = int16_t(kLabButtonLeft + (kind - kFirstButtonKind) * kLabButtonStep);
    return Rect{kLabButtonTop, left, int16_t(kLabButtonTop + kLabButtonSide), int16_t(left + kLabButtonSide)};
}

// The canvas is borrowed and must outlive the handler. The preview buffer starts unfilled;
// preview_valid_ stays false until PreviewPixels renders into it.
BLEventHandler::BLEventHandler(canvas* c, bool full)
    : canvas_(c), full_(full), preview_(new uint32_t[size_t(kPreviewRows) * size_t(kPreviewColumns)]) {
    background_.color = secondary_color();
    GrafPtr port = window_of(c);
    brush_selector_ = std::make_unique<BLBrushSelector>(kLabCategoryRect, port);
    variant_selector_ = std::make_unique<BLVariantSelector>(kLabVariantRect, port);
    switching_palette_ = std::make_unique<BLSwitchingPalette>(window_of(c), kLabSwitchingPaletteRect);
    BLBrushController::Instance()->AddListener(VariantChangedCall, this);
}

// The listener goes first, so no broadcast raised by the later steps reaches an object being
// destroyed. It is found by the same function and context pair that the constructor added.
// tool_index_ counts one lower than the number choose_tool takes: a remembered 4 is chosen again
// as 5. The destructor has to be defined here because the header only forward-declares the types
// that the unique_ptrs delete.
BLEventHandler::~BLEventHandler() {
    BLBrushController::Instance()->RemoveListener(VariantChangedCall, this);
    // A lab that closes while in front takes its menu bar with it.
    if (full_ && active_) show_brush_lab_menus(false);
    // The tool in hand before the lab opened comes back with its closing.
    if (tool_index_ > 0) choose_tool(int16_t(tool_index_ + 1));
}

void BLEventHandler::VariantChangedCall(void* self) {
    static_cast<BLEventHandler*>(self)->VariantChanged();
}

void BLEventHandler::Activate(bool active, bool first) {
    active_ = active;
    // The lab proper has its own menu bar while it is in front; a lab canvas made only to show has not.
    if (full_) show_brush_lab_menus(active);
    if (first) {
        // Read before choose_tool below; the other way round, the brush itself would be remembered
        // as the tool to bring back.
        tool_index_ = current_tool_index();
        if (full_ && !is_brush_kind(current_tool_kind)) choose_tool(tool_kind_brush);
        // The document window leaves the lab's window hidden until the lab has its panel.
        if (layer_window* w = window_of(canvas_)) {
            show_window(w);
            Rect port{};
            get_window_port_rect(w, &port);
            invalidate_window_rect(w, &port);
        }
    }
    InvalidatePanel();
}

// The order decides who gets a press: background buttons, then the switching palette, then the two
// selector rows. A press anywhere in the panel returns true, even in a gap between buttons or when
// the colour choice is cancelled, so it never reaches the canvas as a stroke.
bool BLEventHandler::Press(event_record* event) {
    if (!event || event->where.h >= kLabPanelWidth) return false;
    const Point p = event->where;
    for (int16_t kind = kFirstButtonKind; kind <= kLastButtonKind; ++kind)
        if (inside(lab_background_button(kind), p)) {
            (void)SetBackground(kind);
            return true;
        }
    if (switching_palette_->Press(event)) return true;
    CDropDownListControl* selector = nullptr;
    Rect r{};
    if (inside(kLabCategoryRect, p)) {
        selector = brush_selector_.get();
        r = kLabCategoryRect;
    } else if (inside(kLabVariantRect, p)) {
        selector = variant_selector_.get();
        r = kLabVariantRect;
    }
    if (selector) {
        // The lists are filled on the first press rather than at construction; RefreshTab(true)
        // fills both selectors at once.
        if (selector->Count() == 0) RefreshTab(true);
        saved_port keep;
        // local_to_global converts from the current port, so the lab's window must be the port
        // before the row's corners are turned into screen points.
        set_port(window_of(canvas_));
        Point top_left{r.top, r.left}, bottom_right{r.bottom, r.right};
        local_to_global(&top_left);
        local_to_global(&bottom_right);
        selector->Popup(top_left, bottom_right, event);
    }
    // The rest of the panel is the lab's: nothing under it is painted.
    return true;
}

void BLEventHandler::MouseUp(event_record*) {}

// The result depends only on the position, not on whether a tooltip was shown.
bool BLEventHandler::Hover(event_record* event) {
    if (!event || event->where.h >= kLabPanelWidth) return false;
    (void)switching_palette_->Tooltip(*event);
    return true;
}

void BLEventHandler::Draw(RgnHandle region) {
    layer_window* w = window_of(canvas_);
    if (!w) return;
    // The update clips what is drawn to its region; the panel is small enough to draw whole each time.
    (void)region;
    Rect port{};
    get_window_port_rect(w, &port);
    DrawPanel();
    {
        // The strips above, below and right of the canvas are the lab's too; the canvas's bars and zoom
        // field are drawn over them.
        saved_port keep;
        // Set again here because DrawPanel works under its own saved port.
        set_port(w);
        set_clip_rect(&port);
        const Rect& content = canvas_->content_rect;
        // The three strips surround the canvas's content rectangle without covering it, and start
        // at the panel's right edge, so neither the panel nor the picture is painted over.
        fill(Rect{port.top, kLabPanelWidth, content.top, port.right}, kLabPanelColor);
        fill(Rect{content.bottom, kLabPanelWidth, port.bottom, port.right}, kLabPanelColor);
        fill(Rect{content.top, content.right, content.bottom, port.right}, kLabPanelColor);
    }
    // Comes last so that what the canvas draws lies over the strips; without an installed service
    // only the panel and strips appear.
    if (const auto draw = brush_lab_window_services().draw_canvas) draw(canvas_);
}

void BLEventHandler::DrawPanel() {
    layer_window* w = window_of(canvas_);
    if (!w) return;
    saved_port keep;
    set_port(w);
    Rect port{};
    get_window_port_rect(w, &port);
    const Rect panel{port.top, port.left, port.bottom, int16_t(port.left + kLabPanelWidth)};
    // Keeps the drawing below inside the panel, clear of the canvas beside it.
    set_clip_rect(&panel);
    fill(panel, kLabPanelColor);
    draw_name_row(kLabCategoryRect, brush_library_state.category_name);
    draw_name_row(kLabVariantRect, brush_library_state.variant_name);
    copy_pixels_to_port(PreviewPixels(), kPreviewRows, kPreviewColumns, kLabPreviewRect.left,
                        kLabPreviewRect.top);
    // Each button shows its background; the one in use is framed twice as thick.
    for (int16_t kind = kFirstButtonKind; kind <= kLastButtonKind; ++kind) {
        const Rect b = lab_background_button(kind);
        Rect inner = b;
        inset_rect(&inner, 2, 2);
        switch (kind) {
        case lab_background_checkered: {
            // The 36 pixel button inset by 2 leaves 32, so half is 16: two dark 16 x 16 squares,
            // upper left and lower right, over the light fill.
            const int16_t half = int16_t((inner.bottom - inner.top) / 2);
            fill(inner, kLabCheckerLight);
            fill(Rect{inner.top, inner.left, int16_t(inner.top + half), int16_t(inner.left + half)},
                 kLabCheckerDark);
            fill(Rect{int16_t(inner.top + half), int16_t(inner.left + half), inner.bottom, inner.right},
                 kLabCheckerDark);
            break;
        }
        case lab_background_color:
            fill(inner, background_.color);
            break;
        case lab_background_none:
            fill(inner, canvas_->paper_color);
            break;
        case lab_background_pattern:
            fill(inner, 0xB0B0B0);
            set_fore_color24(0x606060);
            // With 32 pixels inside, d runs 0, 6, up to 30, giving diagonals that fill the upper
            // left half of the button.
            for (int16_t d = 0; d < inner.right - inner.left; d += 6) {
                move_to(int16_t(inner.left + d), inner.top);
                line_to(inner.left, int16_t(inner.top + d));
            }
            break;
        default: {
            // Select colour: the colour with a white swatch that stands for the picker.
            fill(inner, background_.color);
            Rect dot = inner;
            inset_rect(&dot, 10, 10);
            fill(dot, 0xFFFFFF);
            break;
        }
        }
        // SetBackground stores a picked colour as the plain colour kind, so after a pick the
        // colour button gets the thick frame, not the select button.
        const bool in_use = background_.kind == kind;
        set_fore_color24(in_use ? 0x000000 : 0x808080);
        pen_size(in_use ? 2 : 1, in_use ? 2 : 1);
        frame_rect(&b);
        pen_normal();
    }
    switching_palette_->Draw(nullptr);
    // Widens the clip from the panel back to the whole window, so later drawing in this port is
    // not cut off at the panel's edge.
    set_port(w);
    set_clip_rect(&port);
}

void BLEventHandler::InvalidatePanel() {
    layer_window* w = window_of(canvas_);
    if (!w) return;
    Rect port{};
    get_window_port_rect(w, &port);
    const Rect panel{port.top, port.left, port.bottom, int16_t(port.left + kLabPanelWidth)};
    invalidate_window_rect(w, &panel);
}

void BLEventHandler::Resize(int16_t, int16_t) {
    Layout();
}

void BLEventHandler::Layout() {
    // The panel keeps its place at the window's top left; the canvas's part is the document window's.
    InvalidatePanel();
}

void BLEventHandler::Clear() {
    (void)PaintBackground();
}

// The remembered window may have closed, so its address is only compared with the windows in the
// list and is not followed until a match is found. No match, or a match that is not a document
// window, gives null.
canvas* BLEventHandler::BackgroundDocument() const {
    if (!background_window_) return nullptr;
    for (WindowPtr w = get_window_list(); w; w = w->next) {
        if (w != background_window_) continue;
        const window_record* record = get_window_record(w);
        if (record && (record->kind_flags & wr_kind_document)) return record->kind_data.document;
    }
    return nullptr;
}

bool BLEventHandler::PaintBackground() {
    // The source picture is looked up for each painting and put in a copy, so background_ never
    // holds a pointer to a picture that may have gone since.
    brush_lab_background b = background_;
    if (b.kind == lab_background_pattern) b.source = current_pattern_picture();
    if (b.kind == lab_background_document) {
        canvas* source = BackgroundDocument();
        b.source = source;
    }
    return paint_brush_lab_background(canvas_, b);
}

// Paints first and reports afterwards: true means the canvas has been cleared to the new
// background. A cancelled colour choice returns before anything is changed.
bool BLEventHandler::SetBackground(int16_t kind) {
    if (kind < kFirstButtonKind || kind > kLastButtonKind) return false;
    // Holds both colour and kind, since a picked colour is stored before the painting that may
    // fail.
    const brush_lab_background kept = background_;
    if (kind == lab_background_select_color) {
        uint32_t picked = 0;
        if (!choose_color(background_.color, &picked, nullptr)) return false;
        // Keeps the low 24 bits, the 0x00RRGGBB part: 0xFF102030 becomes 0x102030.
        background_.color = picked & 0xFFFFFF;
        kind = lab_background_color;
    }
    background_.kind = kind;
    if (!PaintBackground()) {
        // A pattern background without a pattern: the canvas and its background stay as they were.
        background_ = kept;
        return false;
    }
    InvalidatePanel();
    return true;
}

bool BLEventHandler::SetBackgroundDocument(canvas* source) {
    if (!source || source->is_brush_lab || !source->window) return false;
    const brush_lab_background kept = background_;
    // The window is kept beside the background because PaintBackground finds the document through
    // background_window_. Both must be set before painting, and both put back when it fails.
    void* kept_window = background_window_;
    background_.kind = lab_background_document;
    background_window_ = source->window;
    if (!PaintBackground()) {
        background_ = kept;
        background_window_ = kept_window;
        return false;
    }
    InvalidatePanel();
    return true;
}

// Renders only when the cache is stale; otherwise it returns the stored pixels. The pointer
// belongs to the handler and stays valid until the handler is destroyed, though its contents
// change with the variant.
const uint32_t* BLEventHandler::PreviewPixels() {
    if (!preview_valid_) {
        StrokePreview preview(kPreviewColumns, kPreviewRows, 72.0, -1);
        preview.SetColors(kLabCheckerLight, kLabCheckerDark, 11);
        preview.Draw();
        // The buffer holds 24 * 151 = 3624 pixels, so the preview must have been made with these
        // same dimensions.
        std::copy(preview.Pixels().begin(), preview.Pixels().end(), preview_.get());
        preview_valid_ = true;
    }
    return preview_.get();
}

// Nothing is rendered here, so several broadcasts before the next drawing cost one preview. The
// panel's name rows read the library's names as they are drawn, so invalidating is enough to
// update them too.
void BLEventHandler::VariantChanged() {
    preview_valid_ = false;
    InvalidatePanel();
}

void BLEventHandler::RefreshTab(bool refill) {
    if (refill) {
        brush_selector_->LoadItems();
        brush_selector_->SelectItemByName(brush_library_state.category_name);
    }
    // The variant list depends on the current category, so it is filled again on every call, even
    // when the category list is left alone.
    fill_variant_selector(variant_selector_.get(), brush_library_state.category_name);
    variant_selector_->SelectItemByName(brush_library_state.variant_name);
    InvalidatePanel();
}

void refresh_brush_lab_tab(bool refill) {
    if (BLEventHandler* lab = brush_lab_handler_of(open_brush_lab_canvas())) lab->RefreshTab(refill);
}
