/*
 * Turns frisket outlines into sample counts and blends them into the top byte of a picture's
 * pixels. render_friskets_to_mask walks the drawable friskets: on a canvas each goes through
 * render_frisket with its own feathering, on a layer they are scan-converted one after another and
 * feathered once at the end. Both ways meet in convert, which sweeps the edges at four
 * sub-scanlines a pixel row and hands each finished row to converter for blending. Feathering is
 * done by a procedure held in a file-wide pointer, so edges stay hard until one is installed.
 * Blending starts from the bytes already there, so the order matters where plain and inverted
 * friskets overlap.
 */
#include "Selections/frisket_render.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Controls/cursor_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Selections/frisket.h"
#include "Selections/selection_marquee.h"
#include "Selections/selection_outline.h"
#include "Selections/selection_state.h"

namespace {

// Positions are quarter pixels in 16.16, kept in 64 bits so that pictures up to 32767 pixels convert
// without wrapping; whole quarter columns and sub-scanlines are 32-bit.
constexpr int64_t kQuarterOne = 0x10000;
// 4 columns by 4 sub-scanlines. Spans on one sub-scanline never overlap, so a pixel's count cannot
// pass this.
constexpr uint32_t kFullCoverage = 16;
constexpr int64_t kEdgeBytes = 32, kPoolSlack = 320, kWorkingBytes = 128320;
constexpr uint32_t kUnselectedPixel = 0xff000000u;

mask_feather_proc feather_proc = nullptr;

// One non-horizontal polygon side, stored from its upper to its lower end. next links it first
// into the bucket of its start line and later into the active list, so an edge is in only one of
// them at a time. x is its column on the current sub-scanline and slope the change in x per
// sub-scanline, both in 16.16 quarter pixels.
struct frisket_edge {
    frisket_edge* next;
    uint32_t start_line;
    int64_t x;
    int64_t x_at_start;
    double slope;
    int64_t end_y;
    uint8_t direction; // 1: the edge runs upwards
};

struct crossing {
    uint32_t x;
    uint8_t direction;
};

// 2.5 pixels (163840) becomes 10.0 quarter pixels (655360). Negative values become 0: a side
// wholly above the picture turns flat and is dropped, while one wholly to the left stays as a
// vertical at column 0, where it still pairs with the crossing to its right.
int64_t quarter_of(Fixed v) {
    return int64_t{std::max<Fixed>(v, 0)} * 4;
}

// The polygon's points, or null when its block does not hold point_count + 1 of them.
const frisket_point* polygon_points(const frisket* path) {
    if (path->points == nullptr || path->point_count < 1) return nullptr;
    const int64_t need = (int64_t{path->point_count} + 1) * int64_t{sizeof(frisket_point)};
    // Sides are read as pts[i - 1] to pts[i] for i up to point_count, so the closing entry must be
    // in the block too. The pointer returned leads into a handle's block and holds only while that
    // block is neither moved nor resized; fetch it again after anything that may allocate.
    if (get_handle_size(path->points) < need) return nullptr;
    return reinterpret_cast<const frisket_point*>(*path->points);
}

// Outline first, then its holes to any depth. The list is a ring whose head is no element, and a
// null next means it was never set up. The cast relies on a frisket starting with its list node.
template <typename F> void for_each_polygon(const frisket* path, F&& f) {
    f(path);
    const list_node* holes = &path->holes;
    if (holes->next == nullptr) return;
    for (const list_node* n = holes->next; n != holes; n = n->next)
        for_each_polygon(reinterpret_cast<const frisket*>(n), f);
}

// Blends counted samples into one plane and gathers the box of what it wrote. row must hold a full
// picture width before the first run, since write_run reads into it without growing it.
struct converter {
    IPictureDatabase* db;
    int32_t height, width;
    bool inverted;
    Rect changed{0, 0, 0, 0};
    std::vector<uint32_t> row;

    // Writes one run of pixels of row y from column x with their sample counts.
    void write_run(int32_t y, int32_t x, int32_t n, const uint16_t* counts) {
        if (y >= height || x >= width) return;
        n = std::min(n, width - x);
        if (n <= 0) return;
        db->pb_get(static_cast<short>(y), static_cast<short>(x), static_cast<short>(n), row.data());
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t m = row[static_cast<size_t>(i)] >> 24;
            uint32_t out;
            if (counts[i] >= kFullCoverage) {
                out = inverted ? 0xff : 0;
            } else {
                // Each sample takes 16 off 255, so 8 samples give g = 127 and a byte of 255
                // becomes 127. A second frisket half covering the same pixel takes it on to 63, so
                // overlaps build up. Inverted, the distance to 255 shrinks instead: 0 becomes 128.
                // 16 samples would take g below zero, which is why full coverage is handled apart.
                const uint32_t g = 255 - ((uint32_t{counts[i]} * 4096) >> 8);
                out = inverted ? 255 - ((255 - m) * g + 127) / 255 : (m * g + 127) / 255;
            }
            row[static_cast<size_t>(i)] = (row[static_cast<size_t>(i)] & 0x00ffffffu) | (out << 24);
        }
        db->pb_put(static_cast<short>(y), static_cast<short>(x), static_cast<short>(n), row.data());
        changed = rect_union(changed, Rect{static_cast<int16_t>(y), static_cast<int16_t>(x),
                                           static_cast<int16_t>(y + 1), static_cast<int16_t>(x + n)});
    }

    // Every run of covered pixels of the counters (column first + i) as one read and write.
    void write_row(int32_t y, int32_t first, uint16_t* counts, int32_t from, int32_t to) {
        // Gaps split the row into runs, so pixels without coverage are neither read nor written
        // and stay out of changed.
        int32_t i = from;
        while (i < to) {
            while (i < to && counts[i] == 0)
                ++i;
            const int32_t start = i;
            while (i < to && counts[i] != 0)
                ++i;
            if (i > start) write_run(y, first + start, i - start, counts + start);
        }
        // The counters are shared by all rows; samples left here would be added to the next one.
        std::fill(counts + from, counts + to, uint16_t{0});
    }
};

// Returns false only when memory is short, and every such return comes before the first write, so
// the plane is then unchanged. Having nothing to draw counts as success with an empty changed.
bool convert(picture* pic, const frisket* path, IPictureDatabase* db, bool inverted, Rect* changed) {
    *changed = Rect{0, 0, 0, 0};
    const int32_t height = pic->height, width = pic->width;
    if (db == nullptr || height <= 0 || width <= 0) return true;
    // The outer frisket's bit rules the whole tree; the flags of its holes are not looked at.
    const bool winding = (path->flags & frisket_winding) != 0;
    const int64_t lines = int64_t{height} * 4, sample_columns = int64_t{width} * 4;

    // The counters span the frisket's box: its bounds in quarter pixels, widened by 4.
    auto to_quarter = [](Fixed v) { return (int64_t{v} + 8192) >> 14; };
    // A left bound of 10.5 pixels is 42 quarters, less 4 is 38, so counting starts at column 9.
    // Spans are cut to this box, so bounds that lag behind moved points would crop the shape at
    // its sides; the rows come from the points themselves.
    const int64_t box_left = std::max<int64_t>(0, to_quarter(path->bounds[0]) - 4);
    const int64_t box_right = to_quarter(path->bounds[2]) + 4;
    const int32_t first_column = static_cast<int32_t>(std::min<int64_t>(box_left / 4, width));
    const int32_t end_column =
        static_cast<int32_t>(std::clamp<int64_t>(box_right / 4 + 1, first_column, width));
    if (first_column >= end_column) return true;

    // One walk counts the edges that reach into the picture, so the pool is made once.
    auto reaches = [&](const frisket_point& p, const frisket_point& q) {
        const int64_t py = quarter_of(p.y), qy = quarter_of(q.y);
        if (py == qy) return false;
        const int64_t upper = std::min(py, qy);
        // The first sub-scanline at or below the upper end must lie in the picture. The filling
        // walk applies this same test, which is what keeps it within a pool sized by the count.
        return ((upper + kQuarterOne - 1) >> 16) < lines;
    };
    int64_t edge_count = 0;
    for_each_polygon(path, [&](const frisket* polygon) {
        if (const frisket_point* pts = polygon_points(polygon))
            for (int32_t i = 1; i <= polygon->point_count; ++i)
                if (reaches(pts[i - 1], pts[i])) ++edge_count;
    });
    if (edge_count == 0) return true;

    if (!RIP_instance().GetTileManager().memory_prep(
            static_cast<uint64_t>(edge_count * kEdgeBytes + 4 * lines + kWorkingBytes)))
        return false;
    const auto counter_count = static_cast<size_t>(end_column - first_column);
    std::unique_ptr<uint16_t[]> counts(new (std::nothrow) uint16_t[counter_count]());
    std::unique_ptr<frisket_edge[]> pool(new (std::nothrow) frisket_edge[static_cast<size_t>(edge_count)]);
    std::unique_ptr<frisket_edge*[]> buckets(new (std::nothrow) frisket_edge*[static_cast<size_t>(lines)]());
    std::unique_ptr<crossing[]> crossings(new (std::nothrow) crossing[static_cast<size_t>(edge_count)]);
    converter out{db, height, width, inverted, Rect{0, 0, 0, 0}, {}};
    try {
        out.row.resize(static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!counts || !pool || !buckets || !crossings) return false;

    int64_t used = 0, first_line = lines, last_line = 0;
    for_each_polygon(path, [&](const frisket* polygon) {
        // Fetched anew, because memory has been requested since the counting walk.
        const frisket_point* pts = polygon_points(polygon);
        if (pts == nullptr) return;
        for (int32_t i = 1; i <= polygon->point_count; ++i) {
            const frisket_point &p = pts[i - 1], &q = pts[i];
            if (!reaches(p, q)) continue;
            const bool q_upper = quarter_of(q.y) < quarter_of(p.y);
            const frisket_point &u = q_upper ? q : p, &l = q_upper ? p : q;
            const int64_t ux = quarter_of(u.x), uy = quarter_of(u.y), lx = quarter_of(l.x),
                          ly = quarter_of(l.y);
            // Rounded up: an upper end at 1.25 starts on sub-scanline 2, and an end exactly on a
            // line starts on that line.
            const int64_t f = (uy + kQuarterOne - 1) >> 16;
            frisket_edge& e = pool[static_cast<size_t>(used++)];
            e.slope = double(lx - ux) * 65536.0 / double(ly - uy);
            e.x = static_cast<int64_t>(
                std::trunc(double(ux) + e.slope * double(f * kQuarterOne - uy) / 65536.0));
            e.x_at_start = e.x;
            e.end_y = ly;
            e.direction = q_upper ? 1 : 0;
            e.start_line = static_cast<uint32_t>(f);
            e.next = buckets[static_cast<size_t>(f)];
            buckets[static_cast<size_t>(f)] = &e;
            first_line = std::min(first_line, f);
            last_line = std::max(last_line, std::min(lines, (ly + kQuarterOne - 1) >> 16));
        }
    });

    const int64_t sample_left = std::max<int64_t>(int64_t{first_column} * 4, 0);
    const int64_t sample_right = std::min<int64_t>(int64_t{end_column} * 4, sample_columns);
    int32_t touched_from = static_cast<int32_t>(counter_count), touched_to = 0;
    // Adds the samples from start up to but not including end. With first_column 0, samples 6 to
    // 13 give pixel 1 two, pixel 2 four and pixel 3 one, seven in all.
    auto add_span = [&](int64_t start, int64_t end) {
        start = std::max(start, sample_left), end = std::min(end, sample_right);
        if (start >= end) return;
        // Whole pixels take 4 samples at once, the partial ones at either end what they hold.
        const auto from = static_cast<int32_t>(start / 4 - first_column);
        const auto to = static_cast<int32_t>((end - 1) / 4 - first_column);
        touched_from = std::min(touched_from, from), touched_to = std::max(touched_to, to + 1);
        if (from == to) {
            counts[static_cast<size_t>(from)] =
                static_cast<uint16_t>(counts[static_cast<size_t>(from)] + (end - start));
            return;
        }
        counts[static_cast<size_t>(from)] =
            static_cast<uint16_t>(counts[static_cast<size_t>(from)] + (4 - start % 4));
        for (int32_t c = from + 1; c < to; ++c)
            counts[static_cast<size_t>(c)] = static_cast<uint16_t>(counts[static_cast<size_t>(c)] + 4);
        counts[static_cast<size_t>(to)] =
            static_cast<uint16_t>(counts[static_cast<size_t>(to)] + ((end - 1) % 4 + 1));
    };
    auto flush_row = [&](int64_t k) {
        if (touched_from < touched_to)
            out.write_row(static_cast<int32_t>(k / 4), first_column, counts.get(), touched_from, touched_to);
        touched_from = static_cast<int32_t>(counter_count), touched_to = 0;
    };

    frisket_edge* active = nullptr;
    int64_t k = first_line;
    for (; k < last_line; ++k) {
        // The order within a sub-scanline matters: new edges join, ended ones leave, crossings are
        // taken, and only then does x move on to the next line.
        for (frisket_edge* e = buckets[static_cast<size_t>(k)]; e != nullptr;) {
            frisket_edge* next = e->next;
            e->next = active;
            active = e;
            e = next;
        }
        buckets[static_cast<size_t>(k)] = nullptr;
        const int64_t y = k * kQuarterOne;
        for (frisket_edge** link = &active; *link != nullptr;) {
            // The lower end is exclusive. Where two sides meet on a sub-scanline, the upper one
            // leaves as the lower one joins, so the corner is crossed once. Sides too short to
            // reach any sub-scanline also go here, before they can give a crossing.
            if ((*link)->end_y <= y)
                *link = (*link)->next;
            else
                link = &(*link)->next;
        }
        // Every crossing takes part, however many edges cross the sub-scanline.
        size_t n = 0;
        // Rounding up makes a span take the samples from its left crossing up to just before its
        // right one, so shapes sharing an edge do not both count the same sample.
        for (frisket_edge* e = active; e != nullptr; e = e->next)
            crossings[n++] = crossing{static_cast<uint32_t>((e->x + kQuarterOne - 1) >> 16), e->direction};
        // An outline whose last entry does not repeat the first can give an odd count; spans need
        // pairs.
        if (n % 2 != 0) --n;
        // Crossings at the same x may come in either order: that only yields an empty span or
        // splits one at that column.
        std::sort(crossings.get(), crossings.get() + n,
                  [](const crossing& a, const crossing& b) { return a.x < b.x; });
        if (winding) {
            int32_t sum = 0;
            uint32_t start = 0;
            for (size_t i = 0; i < n; ++i) {
                const int32_t before = sum;
                // Downward sides add 1, upward ones take 1 away, and a span lasts while the sum is
                // not zero. A hole running the same way round as its outline brings the sum to 2
                // and stays filled; one running the other way brings it back to 0 and is cut out.
                sum += crossings[i].direction ? -1 : 1;
                if (before == 0)
                    start = crossings[i].x;
                else if (sum == 0)
                    add_span(start, crossings[i].x);
            }
        } else {
            for (size_t i = 0; i + 1 < n; i += 2)
                add_span(crossings[i].x, crossings[i + 1].x);
        }
        if (k % 4 == 3) flush_row(k);
        for (frisket_edge* e = active; e != nullptr; e = e->next)
            e->x = static_cast<int64_t>(std::trunc(double(e->x) + e->slope));
    }
    if (k % 4 != 0) flush_row(k - 1); // the last pixel row, its missing sub-scanlines empty
    *changed = out.changed;
    return true;
}

IPictureDatabase* plane_of(picture* pic, int16_t plane) {
    return slot_database(plane == frisket_plane_feather ? pic->aux_plane : pic->image_plane);
}

bool feather(Rect* area, Fixed radius, picture* pic, int16_t plane, bool recompute_bounds) {
    return feather_proc != nullptr && feather_proc(area, radius, pic, plane, recompute_bounds);
}

// The feathered coverage in the fourth plane laid into the image plane over the area.
void combine_feathered(picture* pic, const Rect& area, bool inverted) {
    IPictureDatabase* source = slot_database(pic->aux_plane);
    IPictureDatabase* target = slot_database(pic->image_plane);
    if (source == nullptr || target == nullptr || rect_is_empty(area)) return;
    const auto n = static_cast<size_t>(area.right - area.left);
    std::vector<uint32_t> soft(n), mask(n);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        source->pb_get(static_cast<short>(y), area.left, static_cast<short>(n), soft.data());
        target->pb_get(static_cast<short>(y), area.left, static_cast<short>(n), mask.data());
        // The soft byte is 0 where fully covered and 255 where untouched. With f = 64 a mask byte
        // of 255 drops to 64, or inverted, a byte of 0 rises to 191.
        for (size_t i = 0; i < n; ++i) {
            const uint32_t f = soft[i] >> 24, m = mask[i] >> 24;
            uint32_t out = m;
            if (f == 0)
                out = inverted ? 0xff : 0;
            else if (f != 255)
                out = inverted ? m + ((255 - f) * (255 - m)) / 255 : m - ((255 - f) * m) / 255;
            mask[i] = (mask[i] & 0x00ffffffu) | (out << 24);
        }
        target->pb_put(static_cast<short>(y), area.left, static_cast<short>(n), mask.data());
    }
}

// Friskets with the control-point or pending flag are left out even when selected.
bool is_drawn(const frisket* path) {
    return (path->flags & frisket_selected) != 0 &&
           (path->flags & (frisket_control_points | frisket_outline_pending)) == 0;
}

// Visits the drawn friskets of the list in order, the members of a group in its place.
template <typename F> void for_each_drawn(const list_node* list, F&& f) {
    if (list == nullptr || list->next == nullptr) return;
    for (const list_node* n = list->next; n != list; n = n->next) {
        auto* path = reinterpret_cast<frisket*>(const_cast<list_node*>(n));
        // A group's own flags are not tested, only those of its members. The holes of a plain
        // frisket are not visited here, since convert takes them along with their outline.
        if (path->group)
            for_each_drawn(&path->holes, f);
        else if (is_drawn(path))
            f(path);
    }
}

} // namespace

void set_mask_feather_proc(mask_feather_proc proc) {
    feather_proc = proc;
}

bool scan_convert_frisket(picture* pic, frisket* path, int16_t plane, Rect* changed) {
    Rect ignored{};
    if (changed == nullptr) changed = &ignored;
    *changed = Rect{0, 0, 0, 0};
    if (pic == nullptr || path == nullptr) return false;
    return convert(pic, path, plane_of(pic, plane), (path->flags & frisket_inverted) != 0, changed);
}

// Draws what it is given without looking at the selected or pending flags; for_each_drawn does
// that choosing.
void render_frisket(picture* pic, frisket* path, Rect* changed) {
    Rect ignored{};
    if (changed == nullptr) changed = &ignored;
    *changed = Rect{0, 0, 0, 0};
    if (pic == nullptr || path == nullptr) return;
    if (path->feather_radius <= 0) {
        (void)scan_convert_frisket(pic, path, frisket_plane_image, changed);
        return;
    }
    if (!pic->is_canvas) {
        // A layer is feathered in place, in the plane just drawn.
        if (scan_convert_frisket(pic, path, frisket_plane_image, changed) && !rect_is_empty(*changed))
            feather(changed, path->feather_radius, pic, frisket_plane_image, true);
        return;
    }
    // The outline is drawn unfeathered into a plane of its own, softened there and laid into the mask; a
    // plane the canvas held in that slot comes back afterwards.
    picture_database kept = pic->aux_plane;
    pic->aux_plane = picture_database{};
    if (!make_plane_slot(pic->aux_plane, pic, pic->height, pic->width, kUnselectedPixel, tdt_pixels, 0.0,
                         0.0)) {
        pic->aux_plane = kept;
        return;
    }
    const bool inverted = (path->flags & frisket_inverted) != 0;
    // Drawn as plain coverage even for an inverted frisket, whose inversion waits for
    // combine_feathered. Inverting here would push bytes towards 255 in a plane that starts at
    // 255, and leave no trace.
    if (convert(pic, path, slot_database(pic->aux_plane), false, changed) && !rect_is_empty(*changed)) {
        // Without its buffers the feather has reported itself; the hard edge is laid in.
        feather(changed, path->feather_radius, pic, frisket_plane_feather, false);
        // changed may have been grown by the feather, so the soft fringe outside the hard outline
        // is laid in as well.
        combine_feathered(pic, *changed, inverted);
    }
    // Must come before the slot is restored, or the canvas's own plane would be disposed of
    // instead.
    dispose_database_ref(pic->aux_plane);
    pic->aux_plane = kept;
}

// Nothing here clears the plane first: the friskets are blended onto whatever mask or coverage it
// already holds.
void render_friskets_to_mask(picture* pic, const list_node* friskets, Rect* changed) {
    Rect ignored{};
    if (changed == nullptr) changed = &ignored;
    *changed = Rect{0, 0, 0, 0};
    if (pic == nullptr) return;
    set_cursor_by_id(cursor_watch, false);
    Rect all{0, 0, 0, 0};
    if (pic->is_canvas) {
        auto* c = static_cast<canvas*>(pic);
        const bool current = c == current_canvas;
        if (current) release_outline(&c->selection_outline);
        for_each_drawn(friskets, [&](frisket* path) {
            Rect one{};
            render_frisket(c, path, &one);
            all = rect_union(all, one);
        });
        if (current) {
            // Set before the trace below, which is given these bounds.
            rect_intersect(all, Rect{0, 0, c->height, c->width}, &c->selection_bounds);
            c->selection_from_friskets = 1;
            // With this at 0, hit_test_selection goes on to the mask only while the canvas has
            // selected friskets.
            c->selection_mask_present = 0;
            release_outline(&c->selection_outline);
            (void)rebuild_outline_from_mask(c->image_plane, c->selection_bounds, &c->selection_outline);
            marquee_valid = 0;
        }
    } else {
        // The radius of the last frisket drawn serves for the whole union: radii 0 then 3 feather
        // everything by 3, while 3 then 0 feather nothing. One pass at the end keeps earlier edges
        // from being softened again with each further frisket.
        Fixed last_radius = 0;
        for_each_drawn(friskets, [&](frisket* path) {
            Rect one{};
            if (scan_convert_frisket(pic, path, frisket_plane_image, &one)) all = rect_union(all, one);
            last_radius = path->feather_radius;
        });
        if (last_radius > 0 && !rect_is_empty(all))
            feather(&all, last_radius, pic, frisket_plane_image, true);
    }
    *changed = rect_is_empty(all) ? Rect{0, 0, 0, 0} : all;
}
