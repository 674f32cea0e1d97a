/*
 * Runs the GIF options dialogs and renders the preview of what palette, dithering and transparency
 * make of a picture. The options dialog works on its own copy of the choices; a change that
 * affects the picture updates the controls, then renders again through the shared preview control.
 * Rendering borrows the global gif_options for the palette makers and puts it back afterwards.
 * Item drawing callbacks receive just a dialog and an item number, so they find their state in
 * file-level variables that are set while a dialog is up. A second, simpler dialog shows a single
 * rendering with fixed options.
 */
#include "FileFormats/gif_options_dialog.h"

#include <algorithm>
#include <new>
#include <string>

#include "Base/ring_list.h"
#include "Color/current_color_set.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "FileFormats/color_histogram.h"
#include "FileFormats/color_reduction.h"
#include "FileFormats/gif_writer.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/clipboard_sync.h"

// One control serves each run of the options dialog: it is attached to the dialog on opening, and
// its picture and pixels are let go at closing.
CGIFPreviewCtrl gif_preview_ctrl;

namespace {

// Several items are read as ranges: 4 to 11 stand for 2 to 9 bits, 25 to 28 for disposal 0 to 3,
// and 22 to 31 appear for animations alone. Renumbering the dialog's items means changing the
// arithmetic in run_gif_dialog too.
constexpr int16_t kGifOk = 1, kGifCancel = 2, kGifPreviewItem = 3, kGifFirstBitsItem = 4, kGifColorSetItem = 11;
constexpr int16_t kGifNoDitherItem = 12, kGifTransparentItem = 14, kGifGreyItem = 15, kGifThresholdItem = 17;
constexpr int16_t kGifInterlaceItem = 18, kGifDelayLabelItem = 22, kGifDelayItem = 23, kGifFirstDisposalItem = 25;
constexpr int16_t kGifCountLabelItem = 38, kGifCountItem = 40;
constexpr int16_t kGifLoopItem = 29, kGifLoopCountItem = 30, kGifFirstAnimationItem = 22, kGifLastAnimationItem = 31;
constexpr int16_t kGifSliderTitles = 2, kGifThresholdTitle = 116, kGifTitleFont = 3, kGifValueFont = 4, kGifTextSize = 9;
// A still picture must have fewer pixels than this for a live preview: 3000 x 2500 is exactly the
// limit and gets none.
constexpr int64_t kGifMostLivePixels = 7500000;

// Ties the palette handles and the dither state to a scope, so that render_gif_preview can leave
// at any later return and still release them.
struct gif_preview_hold {
    Handle table = nullptr, inverse = nullptr;
    ~gif_preview_hold() {
        free_handle(table);
        free_handle(inverse);
        dither_end();
    }
};

custom_slider* g_threshold_slider = nullptr;
WindowPtr g_dialog = nullptr;
bool g_live = false;

void draw_gif_items(WindowPtr dialog, int16_t item) {
    // A call for a dialog other than the innermost one is ignored, as the slider and the preview
    // belong to that one.
    if (dialog != g_dialog) return;
    saved_port keep;
    set_port(dialog);
    if (item == kGifPreviewItem && g_live) gif_preview_ctrl.Redraw();
    if (item == kGifThresholdItem && g_threshold_slider) sync_slider(g_threshold_slider);
}

// The dialog's copy of the options.
struct gif_choices {
    // 1 to 8 is a palette depth; 9 stands for the colour set and is never written to the options
    // as a depth.
    int16_t bits;
    uint8_t dither, transparent, grey, interlace;
    // Compared with a pixel's top byte, so only its own top byte is filled: 0x80000000 makes masks
    // of 0x80 and above transparent.
    uint32_t threshold;
    int32_t slider;
};

void show_gif_choices(WindowPtr dialog, const gif_choices& k, bool selection) {
    // Two colours have no radio button: the pop-up alone shows them.
    choose_dialog_radio(dialog, kGifFirstBitsItem, 8, int16_t(k.bits >= 2 ? k.bits - 2 : -1));
    // A value of 9 has no pop-up entry, so the pop-up keeps what it showed before.
    if (k.bits >= 1 && k.bits <= 8) set_dialog_popup_value(dialog, kGifCountItem, k.bits);
    choose_dialog_radio(dialog, kGifNoDitherItem, 2, k.dither ? 1 : 0);
    set_dialog_item_checked(dialog, kGifTransparentItem, k.transparent != 0);
    set_dialog_item_enabled(dialog, kGifTransparentItem, selection);
    // The first radio button of this pair is the one for grey on, the reverse of the dither pair.
    choose_dialog_radio(dialog, kGifGreyItem, 2, k.grey ? 0 : 1);
    set_dialog_item_enabled(dialog, kGifGreyItem, k.transparent != 0);
    set_dialog_item_enabled(dialog, kGifGreyItem + 1, k.transparent != 0);
    set_dialog_item_checked(dialog, kGifInterlaceItem, k.interlace != 0);
}

// Renders first, then draws. Without a live preview the choices still change, but nothing is
// rendered.
void render_choices(const gif_choices& k) {
    if (!g_live) return;
    gif_preview_ctrl.SetOptions(k.bits, k.bits == 9 ? 1 : 0, 5, k.dither, k.transparent, k.grey, k.threshold);
    saved_port keep;
    set_port(g_dialog);
    gif_preview_ctrl.Redraw();
}

// A whole number of the field from 0 to 32767; false (the text selected) otherwise.
bool read_gif_field(WindowPtr dialog, int16_t item, uint16_t* out) {
    const std::string text = dialog_item_string(dialog, item);
    bool ok = !text.empty() && text.size() <= 5;
    int32_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') ok = false;
        v = v * 10 + (ch - '0');
    }
    // Five digits can reach 99999, so the range needs its own test: 32768 passes the length check
    // and is refused here. A refused text leaves the caller's value as it was.
    if (!ok || v > 32767) {
        select_dialog_field(dialog, item);
        return false;
    }
    *out = uint16_t(v);
    return true;
}

bool run_gif_dialog(canvas* c, gif_options_record* options, bool animation) {
    WindowPtr dialog = open_centered_dialog(kGifOptionsDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return false;
    // Kept so that a dialog opened over another one gives the drawing callbacks back to it at the
    // end.
    WindowPtr outer = g_dialog;
    g_dialog = dialog;
    // A picture that holds transparency (a transparent GIF opened, say) starts with it on; one without
    // takes it from its selection, and without either it cannot be chosen.
    const bool held = gif_transparency_mask(c) != nullptr;
    // Held transparency counts as a selection, which also leaves the transparency box enabled so
    // that the user can turn it off.
    const bool selection = held || canvas_has_selection(c);
    gif_choices k{options->use_color_set ? int16_t(9) : options->bits,
                  options->dither,
                  uint8_t(held        ? 1
                          : selection ? options->transparent
                                      : 0),
                  options->transparent_grey,
                  options->interlace,
                  options->threshold,
                  0};
    // Multiplying by 257 spreads a byte over 16 bits, and taking the high byte undoes it: 0x80
    // becomes 0x8080 and reads back as 0x80.
    k.slider = int32_t(k.threshold >> 24) * 257;
    // An animation is previewed live at any size.
    g_live = animation || (c && int64_t(c->width) * c->height < kGifMostLivePixels);
    gif_preview_ctrl.Attach(dialog, kGifPreviewItem);
    gif_preview_ctrl.SetPicture(c);
    set_dialog_item(dialog, kGifPreviewItem, user_item, draw_gif_items, nullptr);
    set_dialog_item(dialog, kGifThresholdItem, user_item, draw_gif_items, nullptr);
    Str255 title{};
    get_indexed_pstring(title, kGifSliderTitles, kGifThresholdTitle);
    static const unsigned char kWidest[] = "\x05"
                                           "99.00";
    // The item's box also has to hold the title on the left and the value on the right, so the
    // slider itself gets what remains after the title and the widest value are measured.
    Rect r = dialog_item_box(dialog, kGifThresholdItem);
    r.left = int16_t(r.left + measure_text_in_font(title, kGifTitleFont, kGifTextSize));
    r.right = int16_t(r.right - measure_text_in_font(kWidest, kGifValueFont, kGifTextSize));
    r.top = int16_t(r.top + 1);
    r.bottom = int16_t(r.bottom - 1);
    const std::string title_text(reinterpret_cast<const char*>(title + 1), title[0]);
    // The slider works directly on k.slider, so k must outlive it; it is removed before this
    // function returns.
    g_threshold_slider = new_slider(&r, 0, 0x10000, &k.slider, dialog, nullptr, title_text.c_str(),
                                    format_slider_percent, 256, true);
    if (!animation) {
        for (int16_t item = kGifFirstAnimationItem; item <= kGifLastAnimationItem; ++item)
            hide_dialog_item(dialog, item);
    } else {
        hide_dialog_item(dialog, kGifCountLabelItem);
        hide_dialog_item(dialog, kGifCountItem);
    }
    show_gif_choices(dialog, k, selection);
    // Kept apart from k because neither affects the rendering; both reach the options when OK is
    // hit.
    uint8_t disposal = options->disposal, loop = options->loop;
    if (animation) {
        set_dialog_item_number(dialog, kGifDelayItem, options->frame_delay);
        set_dialog_item_number(dialog, kGifLoopCountItem, options->loop_count);
        // A stored disposal above 3 shows as the fourth button, yet the value itself stays as it
        // is until another button is chosen.
        choose_dialog_radio(dialog, kGifFirstDisposalItem, 4, int16_t(std::min<uint8_t>(disposal, 3)));
        set_dialog_item_checked(dialog, kGifLoopItem, loop != 0);
    }
    bool ok = false;
    // Without the slider the dialog is never run: the message appears, then the clean-up below
    // closes it.
    if (!g_threshold_slider) {
        report_error(message_out_of_memory);
    } else {
        // The first rendering is made before show_modal_dialog.
        render_choices(k);
        show_modal_dialog(dialog);
        for (bool done = false; !done;) {
            int16_t item = 0;
            event_record event{};
            const dialog_step step = next_dialog_step(dialog, &item, &event, [&](event_record* e, int16_t* hit) {
                // Mouse clicks are offered to the preview first. One it takes is reported as item
                // 0, which matches none of the branches below and so changes no choice.
                if (e->kind != mouse_down_event || !g_live || !gif_preview_ctrl.TrackClick(*e)) return false;
                *hit = 0;
                return true;
            });
            if (step == dialog_step::end) break;
            if (step == dialog_step::other) continue;
            bool changed = false;
            if (item == kGifOk) {
                options->use_color_set = k.bits == 9 ? 1 : 0;
                // With the colour set chosen, the earlier depth stays in the options, ready for
                // when the set is turned off.
                if (k.bits != 9) options->bits = k.bits;
                options->dither = k.dither;
                options->transparent = k.transparent;
                options->transparent_grey = k.grey;
                options->interlace = k.interlace;
                options->threshold = k.threshold;
                ok = true;
                if (animation) {
                    options->disposal = disposal;
                    options->loop = loop;
                    // An invalid number keeps the dialog up with the field selected.
                    if (!read_gif_field(dialog, kGifDelayItem, &options->frame_delay)) continue;
                    if (loop && !read_gif_field(dialog, kGifLoopCountItem, &options->loop_count)) continue;
                    if (!loop) options->loop_count = 0;
                }
                done = true;
            } else if (item == kGifCancel) {
                done = true;
            } else if (item >= kGifFirstBitsItem && item <= kGifColorSetItem) {
                // Item 4 gives 2 bits and item 11 gives 9, the colour set.
                k.bits = int16_t(item - 2);
                changed = true;
            } else if (item == kGifCountItem && !animation) {
                // The only way to choose 1 bit, as the radio buttons begin at 2.
                const int16_t chosen = get_dialog_popup_value(dialog, kGifCountItem);
                if (chosen >= 1 && chosen <= 8) {
                    k.bits = chosen;
                    changed = true;
                }
            } else if (item == kGifNoDitherItem || item == kGifNoDitherItem + 1) {
                k.dither = item == kGifNoDitherItem ? 0 : 1;
                changed = true;
            } else if (item == kGifTransparentItem && selection) {
                k.transparent = k.transparent ? 0 : 1;
                changed = true;
            } else if ((item == kGifGreyItem || item == kGifGreyItem + 1) && k.transparent) {
                k.grey = item == kGifGreyItem ? 1 : 0;
                changed = true;
            } else if (item == kGifInterlaceItem) {
                k.interlace = k.interlace ? 0 : 1;
                // Interlacing does not alter the rendered pixels, so the box is updated without
                // rendering again.
                show_gif_choices(dialog, k, selection);
            } else if (item == kGifThresholdItem && event.kind == mouse_down_event) {
                saved_port keep;
                // The conversion to local coordinates works on the current port, so the dialog's
                // must be set first.
                set_port(dialog);
                Point local = event.where;
                global_to_local(&local);
                // The slider test takes the point packed in one word, v in the high half and h in
                // the low.
                if (!point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), g_threshold_slider))
                    continue;
                track_slider(g_threshold_slider, local);
                // At its right end the slider holds 0x10000, whose high byte would shift out of
                // the threshold and leave 0; the limit makes it 0xFF000000. At the left end the
                // threshold stays at 0x01000000, because a threshold of 0 would match every pixel.
                const uint32_t v = uint32_t(std::min(k.slider, 0xFFFF));
                // Fully selected pixels never become transparent.
                k.threshold = v < 256 ? 0x01000000u : (v >> 8) << 24;
                changed = true;
            } else if (animation && item == kGifDelayLabelItem) {
                select_dialog_field(dialog, kGifDelayItem);
            } else if (animation && item >= kGifFirstDisposalItem && item < kGifFirstDisposalItem + 4) {
                disposal = uint8_t(item - kGifFirstDisposalItem);
                choose_dialog_radio(dialog, kGifFirstDisposalItem, 4, disposal);
            } else if (animation && item == kGifLoopItem) {
                loop = loop ? 0 : 1;
                set_dialog_item_checked(dialog, kGifLoopItem, loop != 0);
                if (loop) select_dialog_field(dialog, kGifLoopCountItem);
            }
            if (changed) {
                // The controls go first, as turning transparency on or off also enables or
                // disables the grey pair.
                show_gif_choices(dialog, k, selection);
                render_choices(k);
            }
        }
    }
    // Taken from its list and freed while the dialog and k still exist, since it refers to both.
    if (g_threshold_slider) list_remove_and_free(as_node(g_threshold_slider));
    g_threshold_slider = nullptr;
    gif_preview_ctrl.SetPicture(nullptr); // the document stays the caller's
    g_live = false;
    g_dialog = outer;
    close_dialog(dialog);
    gif_preview_ctrl.Reset();
    return ok;
}

} // namespace

CGIFPreviewCtrl::~CGIFPreviewCtrl() = default;

void CGIFPreviewCtrl::Draw(WindowPtr port, const Rect& source, const Rect& destination) {
    if (!picture_) return;
    draw_rendered_preview(port, rendered_, picture_->width, picture_->height, source, destination);
}

void CGIFPreviewCtrl::Reset() {
    rendered_.clear();
    // Clearing alone keeps the capacity, which is four bytes for each pixel of the picture.
    rendered_.shrink_to_fit();
}

// The options are remembered even without a picture. The old rendering is dropped before the new
// one is made, so the two need not fit in memory together. While the preview is being dragged the
// cursor is left alone.
void CGIFPreviewCtrl::SetOptions(int16_t bits, uint8_t use_color_set, int16_t histogram_bits, uint8_t dither,
                                 uint8_t transparent, uint8_t grey, uint32_t threshold) {
    bits_ = bits;
    use_color_set_ = use_color_set;
    histogram_bits_ = histogram_bits;
    dither_ = dither;
    transparent_ = transparent;
    grey_ = grey;
    threshold_ = threshold;
    Reset();
    if (!picture_) return;
    if (!Dragging()) set_cursor_by_id(cursor_watch, false);
    if (!render_gif_preview(picture_, bits, use_color_set, histogram_bits, dither, transparent, grey, threshold,
                            &rendered_)) {
        rendered_.clear();
        report_error(message_out_of_memory);
    }
    if (!Dragging()) set_cursor_by_id(cursor_arrow, false);
}

// Fills out with width x height pixels, row after row, as red, green and blue with a zero top
// byte. False for a missing or empty picture, a palette that could not be made, no memory, or
// dithering that could not start.
bool render_gif_preview(canvas* c, int16_t bits, uint8_t use_color_set, int16_t histogram_bits, uint8_t dither,
                        uint8_t transparent, uint8_t grey, uint32_t threshold, std::vector<uint32_t>* out) {
    if (!c || c->width <= 0 || c->height <= 0) return false;
    // The writer's own palette makers, with the options of this preview for their while.
    gif_options_record kept = gif_options;
    // 9 is no depth, so the depth already in gif_options stays in force for the colour count.
    gif_options.bits = int16_t(bits == 9 ? kept.bits : bits);
    gif_options.use_color_set = use_color_set;
    gif_options.transparent = transparent;
    gif_options.transparent_grey = grey;
    gif_options.threshold = threshold;
    const int16_t n = gif_color_count(&gif_options);
    const int16_t used_bits = gif_options.bits;
    gif_preview_hold palette;
    int16_t made;
    // A colour set is used only if it is asked for and has more than one colour; failing that, a
    // shared histogram being collected is used if the options want a shared palette; otherwise the
    // picture's own colours are reduced.
    const color_set_block set = current_color_set(0);
    if (use_color_set && set.block && set.count > 1)
        made = palette_from_color_set(n, &palette.table, &palette.inverse);
    else if (shared_histogram_collecting() && kept.shared_palette)
        made = palette_from_shared_histogram(n, &palette.table, &palette.inverse);
    else
        made = palette_by_reduction(c, n, &palette.table, &palette.inverse);
    // Put back before the result is tested, so that a failed palette does not leave the preview's
    // options in force.
    gif_options = kept;
    (void)histogram_bits; // the writer's reduction runs at 5 bits, as every caller passes
    if (made != 0) return false;
    const int32_t width = c->width;
    std::vector<uint32_t> row;
    std::vector<uint8_t> indexes;
    try {
        // The output can be very large, so running out of memory is turned into a false result
        // with out empty.
        row.assign(size_t(width), 0);
        indexes.assign(size_t(width), 0);
        out->assign(size_t(width) * size_t(c->height), 0);
    } catch (const std::bad_alloc&) {
        out->clear();
        return false;
    }
    // Colours the palette holds exactly need no diffusion.
    dither = dither && !gif_palette_exact(palette.table);
    if (dither && !dither_begin(width, palette.table, palette.inverse)) return false;
    const color_table* t = table_of(palette.table);
    // The last of the n entries is shown for transparent pixels: with 16 colours, entry 15.
    const uint8_t last = uint8_t(n - 1);
    for (int16_t y = 0; y < c->height; ++y) {
        gif_source_row(c, y, row.data());
        gif_map_row(palette.table, palette.inverse, row.data(), indexes.data(), width, dither);
        uint32_t* o = out->data() + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x) {
            // Only the mask byte is compared, and a mask equal to the threshold already counts as
            // transparent.
            const bool clear = transparent && (row[size_t(x)] & 0xFF000000u) >= threshold;
            const color_spec& e = t->table[clear ? last : indexes[size_t(x)]];
            // Table components are 16-bit and their high byte is used. On the grid, in each eighth
            // row and column, colours are halved, the mask dropping bits shifted in from the
            // neighbouring component: 0xFF becomes 0x7F.
            uint32_t rgb = uint32_t(e.red >> 8) << 16 | uint32_t(e.green >> 8) << 8 | uint32_t(e.blue >> 8);
            // A grid over the transparent areas.
            if (clear && (y % 8 == 0 || x % 8 == 0)) rgb = rgb >> 1 & 0x7F7F7F;
            o[x] = rgb;
        }
    }
    (void)used_bits;
    return true;
}

bool gif_options_dialog(canvas* c, gif_options_record* options) {
    return run_gif_dialog(c, options, false);
}

bool gif_animation_options_dialog(canvas* c, gif_options_record* options) {
    return run_gif_dialog(c, options, true);
}

// Each direction is settled by itself. In an item 100 wide, a picture of 60 is centred from 20 to
// 80 with origin 0; one of 300 fills the item with origin 100 and shows columns 100 to 199.
void gif_preview_placement(const Rect& item, int32_t width, int32_t height, Rect* area, Point* origin) {
    const int32_t iw = item.right - item.left, ih = item.bottom - item.top;
    *area = item;
    origin->h = origin->v = 0;
    if (width < iw) {
        area->left = int16_t(item.left + (iw - width) / 2);
        area->right = int16_t(area->left + width);
    } else {
        origin->h = int16_t((width - iw) / 2);
    }
    if (height < ih) {
        area->top = int16_t(item.top + (ih - height) / 2);
        area->bottom = int16_t(area->top + height);
    } else {
        origin->v = int16_t((height - ih) / 2);
    }
}

namespace {

// State of the fixed preview dialog: the whole rendering, the part of the dialog it covers, and
// the picture position at that part's top left corner.
struct gif_plugin_preview {
    WindowPtr dialog = nullptr;
    Rect area{};
    Point origin{};
    int32_t width = 0;
    std::vector<uint32_t> pixels; // the picture rendered
};
// Points to a local variable of show_gif_preview_dialog, so it is valid only while that function
// runs.
gif_plugin_preview* g_plugin_preview = nullptr;

void draw_plugin_preview(WindowPtr dialog, int16_t) {
    gif_plugin_preview* p = g_plugin_preview;
    if (!p || p->dialog != dialog) return;
    saved_port keep;
    set_port(dialog);
    const int16_t rows = int16_t(p->area.bottom - p->area.top), columns = int16_t(p->area.right - p->area.left);
    if (!p->pixels.empty() && rows > 0 && columns > 0) {
        // Cuts the visible part out of the full rendering, as the drawing call takes tightly
        // packed rows. gif_preview_placement keeps the area no larger than the picture, so origin
        // plus area stays within it.
        std::vector<uint32_t> part(size_t(rows) * size_t(columns));
        for (int16_t y = 0; y < rows; ++y)
            std::copy_n(p->pixels.data() + size_t(p->origin.v + y) * size_t(p->width) + size_t(p->origin.h),
                        size_t(columns), part.data() + size_t(y) * size_t(columns));
        copy_pixels_to_port(part.data(), rows, columns, p->area.left, p->area.top);
    }
    // Drawn one pixel outside the picture so as not to cover it, and drawn even when there are no
    // pixels.
    Rect frame = p->area;
    frame.left = int16_t(frame.left - 1);
    frame.top = int16_t(frame.top - 1);
    frame.right = int16_t(frame.right + 1);
    frame.bottom = int16_t(frame.bottom + 1);
    frame_rect(&frame);
}

} // namespace

// Renders once and shows the result until an item is hit; whichever it is, the dialog closes. If
// rendering fails, the message is followed by the dialog with an empty frame.
void show_gif_preview_dialog(canvas* c, int16_t bits, uint8_t use_color_set, int16_t histogram_bits, uint8_t dither,
                             uint8_t transparent, uint8_t grey, uint32_t threshold) {
    if (!c) return;
    WindowPtr dialog = open_centered_dialog(kGifPreviewDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return;
    gif_plugin_preview preview;
    preview.dialog = dialog;
    preview.width = c->width;
    gif_preview_placement(dialog_item_box(dialog, 2), c->width, c->height, &preview.area, &preview.origin);
    set_cursor_by_id(cursor_watch, false);
    if (!render_gif_preview(c, bits, use_color_set, histogram_bits, dither, transparent, grey, threshold,
                            &preview.pixels)) {
        preview.pixels.clear();
        report_error(message_out_of_memory);
    }
    set_cursor_by_id(cursor_arrow, false);
    gif_plugin_preview* outer = g_plugin_preview;
    // Set before the drawing callback is installed, so that the callback finds the finished
    // pixels.
    g_plugin_preview = &preview;
    set_dialog_item(dialog, 2, user_item, draw_plugin_preview, nullptr);
    show_modal_dialog(dialog);
    (void)wait_dialog_item(dialog);
    // Must be restored before preview goes out of scope, or a later drawing call would follow a
    // dead pointer.
    g_plugin_preview = outer;
    close_dialog(dialog);
}
