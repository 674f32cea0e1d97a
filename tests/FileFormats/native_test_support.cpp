/*
 * Builds canvases with known, varied content, reads documents back from disk and compares two
 * documents field by field and pixel by pixel. The builders paint planes from patterns that depend
 * only on position and seed, then append each layer to its parent's list; the rich document
 * combines them into one canvas. Reading goes through the shared file_stream, so one read must
 * finish before the next begins. The comparison starts at the canvas and descends through planes,
 * masks and child layers, reporting differences as test failures rather than through a return
 * value. The library must be started before a canvas is made, which make_document sees to itself.
 */
#include "native_test_support.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "EditOps/layer_transform.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Selections/mask_channel.h"
#include "Strokes/impasto_depth.h"
#include "WetMedia/liquid_ink_layer.h"
#include "support/process_scratch.h"

namespace nativetest {

namespace {

// Unsigned arithmetic wraps by definition, so the same three inputs give the same word on each
// run. The shifts fold high bits into the low ones, which multiplication alone would leave poorly
// mixed.
uint32_t hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Smooth areas and noise, so rows code by every method.
uint32_t pattern(int x, int y, uint32_t seed) {
    // Cells 7 columns wide and 5 rows high take turns along the diagonals, one in three being
    // noise. With seed 1, x = 14 and y = 0 give 2 + 0 + 1 = 3, so noise; x = 0 gives 1, so a
    // smooth cell.
    if ((x / 7 + y / 5 + seed) % 3 == 0) return hash(x, y, seed);
    // Dividing y by 3 makes runs of three equal rows inside a smooth cell, while the colour still
    // changes from column to column. The seed goes in the top byte, which paint_plane may mask
    // off.
    return 0x00102030u + uint32_t(x) * 0x010203u + uint32_t(y / 3) * 0x000100u + (seed << 24);
}

// Writes a length byte and then the characters, with no terminator: "Inner" becomes 5 followed by
// five letters. The text must be at most 255 bytes long and fit the target with its length byte.
void set_name(unsigned char* out, const std::string& text) {
    out[0] = static_cast<unsigned char>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

// The pattern counts from the corner of the painted area, not of the plane, so row0 and col0 move
// the picture without changing it. The low 24 bits are kept as they are; top_mask picks which bits
// of the top byte survive, and 0 clears that byte.
void paint_plane(IPictureDatabase* db, int32_t row0, int32_t col0, int rows, int columns, uint32_t seed,
                 uint32_t top_mask) {
    std::vector<uint32_t> row(static_cast<size_t>(columns));
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            row[static_cast<size_t>(x)] = pattern(x, y, seed) & (0x00FFFFFFu | top_mask);
        db->pb_put(static_cast<short>(row0 + y), static_cast<short>(col0), static_cast<short>(columns),
                   row.data());
    }
}

// Values wrap at 256, and the diagonal gets a jump that breaks the even ramp. With seed 3, x = y =
// 10 gives 90 + 30 + 200 = 320, stored as 64.
void paint_mask(IPictureDatabase* db, int32_t row0, int32_t col0, int rows, int columns, uint32_t seed) {
    std::vector<uint8_t> row(static_cast<size_t>(columns));
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            row[static_cast<size_t>(x)] = static_cast<uint8_t>(x * 9 + y * seed + (x == y ? 200 : 0));
        db->pb_put_mask_packed(static_cast<short>(row0 + y), static_cast<short>(col0),
                               static_cast<short>(columns), row.data());
    }
}

void link(layer_header* parent, picture* child) {
    // The list is a ring through its head, so inserting after head->prev appends at the end.
    // Layers therefore come back from children_of in the order they were added.
    list_node* head = layer_children(parent);
    list_insert_after(head->prev, as_node(child));
}

std::vector<picture*> children_of(layer_header* l) {
    std::vector<picture*> out;
    list_node* head = layer_children(l);
    // A layer without a child list and a list whose head was never linked both count as having no
    // children. This is what ends the recursion in expect_same_layers.
    if (head == nullptr || head->next == nullptr) return out;
    for (list_node* n = head->next; n != head; n = n->next)
        out.push_back(as_picture(as_layer(n)));
    return out;
}

std::vector<mask_channel*> masks_of(picture* p) {
    std::vector<mask_channel*> out;
    if (p->masks.next == nullptr) return out;
    // The cast from node to channel holds only while the list node is the first thing in a
    // mask_channel.
    for (list_node* n = p->masks.next; n != &p->masks; n = n->next)
        out.push_back(reinterpret_cast<mask_channel*>(n));
    return out;
}

// A plane's value at a canvas position, through the picture's origin.
uint32_t value_at(picture* p, const picture_database& slot, int x, int y) {
    uint32_t v = 0;
    // Subtracting the origin turns a canvas position into a plane position. Two pictures may thus
    // keep their content at different places in their planes and still compare equal.
    slot_database(slot)->pb_get_extended(static_cast<short>(y - p->origin_v),
                                         static_cast<short>(x - p->origin_h), 1, &v);
    return v;
}

uint8_t mask_at(picture* p, mask_channel* m, int x, int y) {
    uint8_t v = 0;
    // A channel has an origin of its own inside the picture, so both origins are taken off.
    slot_database(m->plane)->pb_get_mask_packed(static_cast<short>(y - p->origin_v - m->origin_v),
                                                static_cast<short>(x - p->origin_h - m->origin_h), 1, &v,
                                                false);
    return v;
}

// The rectangle is in canvas coordinates. Two missing planes count as equal, while a plane present
// on one side only fails. A fatal check here leaves this helper alone; the caller goes on to its
// next plane.
void expect_same_plane(picture* a, const picture_database& pa, picture* b, const picture_database& pb,
                       const Rect& r, const char* what) {
    ASSERT_EQ(database_is_valid(pa), database_is_valid(pb)) << what;
    if (!database_is_valid(pa)) return;
    int wrong = 0;
    // Both loops test the count, so a badly wrong plane reports five pixels at most instead of
    // flooding the log.
    for (int y = r.top; y < r.bottom && wrong < 5; ++y)
        for (int x = r.left; x < r.right && wrong < 5; ++x) {
            uint32_t va = value_at(a, pa, x, y), vb = value_at(b, pb, x, y);
            if (va != vb) {
                ++wrong;
                // std::hex comes after the position in the stream, so coordinates print in decimal
                // and only the pixel values in hexadecimal.
                ADD_FAILURE() << what << " at (" << x << ", " << y << "): " << std::hex << va << " != " << vb;
            }
        }
}

void expect_same_masks(picture* a, picture* b, const Rect& r) {
    std::vector<mask_channel*> ma = masks_of(a), mb = masks_of(b);
    // Channels are paired by their place in the list, so the counts must agree before mb is
    // indexed with ma's numbers.
    ASSERT_EQ(ma.size(), mb.size());
    for (size_t k = 0; k < ma.size(); ++k) {
        EXPECT_EQ(pstring_text(ma[k]->name), pstring_text(mb[k]->name));
        EXPECT_EQ(ma[k]->inverted_in_file, mb[k]->inverted_in_file);
        EXPECT_EQ(ma[k]->option_b, mb[k]->option_b);
        EXPECT_EQ(ma[k]->value16, mb[k]->value16);
        EXPECT_EQ(ma[k]->value32, mb[k]->value32);
        int wrong = 0;
        for (int y = r.top; y < r.bottom && wrong < 5; ++y)
            for (int x = r.left; x < r.right && wrong < 5; ++x)
                if (mask_at(a, ma[k], x, y) != mask_at(b, mb[k], x, y)) {
                    ++wrong;
                    ADD_FAILURE() << "mask " << k << " at (" << x << ", " << y << ")";
                }
    }
}

void expect_same_note(const layer_header* a, const layer_header* b) {
    // A null note and an empty one are treated as the same.
    const bool has_a = a->note && a->note[0], has_b = b->note && b->note[0];
    ASSERT_EQ(has_a, has_b);
    if (has_a) {
        // Compares the whole 256-byte buffer, including what follows the text's end, so both notes
        // must be at least that large.
        EXPECT_EQ(std::memcmp(a->note, b->note, 256), 0);
    }
}

// Layers are paired by position at each level, so a changed order shows up as differing names or
// contents.
void expect_same_layers(layer_header* pa, layer_header* pb) {
    std::vector<picture*> a = children_of(pa), b = children_of(pb);
    ASSERT_EQ(a.size(), b.size()) << "children of " << pstring_text(pa->name);
    for (size_t i = 0; i < a.size(); ++i) {
        picture* la = a[i];
        picture* lb = b[i];
        // Traces pile up through the recursion, so a failure in a nested layer also names the
        // groups around it.
        SCOPED_TRACE(pstring_text(la->name));
        EXPECT_EQ(la->kind, lb->kind);
        EXPECT_EQ(pstring_text(la->name), pstring_text(lb->name));
        EXPECT_EQ(la->selected, lb->selected);
        EXPECT_EQ(la->flags, lb->flags);
        expect_same_note(la, lb);
        // For a group only the fields above and its children are compared; the picture fields and
        // planes below are skipped.
        if (la->kind == picture_kind_group) {
            expect_same_layers(la, lb);
            continue;
        }
        EXPECT_EQ(la->bounds.top, lb->bounds.top);
        EXPECT_EQ(la->bounds.left, lb->bounds.left);
        EXPECT_EQ(la->bounds.bottom, lb->bounds.bottom);
        EXPECT_EQ(la->bounds.right, lb->bounds.right);
        EXPECT_EQ(la->opacity, lb->opacity);
        EXPECT_EQ(la->tag, lb->tag);
        EXPECT_EQ(la->tag_present, lb->tag_present);
        EXPECT_EQ(la->composite_method, lb->composite_method);
        EXPECT_EQ(la->depth_composite_method, lb->depth_composite_method);
        EXPECT_EQ(la->transparency_on, lb->transparency_on);
        EXPECT_EQ(la->transparency_inverted, lb->transparency_inverted);
        EXPECT_EQ(la->drawing_limited, lb->drawing_limited);
        EXPECT_EQ(la->drawing_outside_selection, lb->drawing_outside_selection);
        const Rect& r = la->bounds;
        expect_same_plane(la, la->image_plane, lb, lb->image_plane, r, "image");
        expect_same_plane(la, la->wet_plane, lb, lb->wet_plane, r, "second plane");
        expect_same_plane(la, la->aux_plane, lb, lb->aux_plane, r, "wet paint");
        // For a liquid ink layer this plane holds the amounts, which are compared as the bits of
        // their floats, not with a tolerance.
        expect_same_plane(la, la->extra_plane, lb, lb->extra_plane, r, "depth");
        // Must be fatal: the block below uses lb's object whenever la has one.
        ASSERT_EQ(la->wet_paint != nullptr, lb->wet_paint != nullptr);
        if (la->wet_paint) {
            Rect wa = la->wet_paint->GetWetRect(), wb = lb->wet_paint->GetWetRect();
            EXPECT_EQ(std::memcmp(&wa, &wb, sizeof wa), 0);
        }
        expect_same_masks(la, lb, r);
        ASSERT_EQ(as_liquid_ink_layer(la) != nullptr, as_liquid_ink_layer(lb) != nullptr)
            << "a liquid ink layer with its settings";
        if (liquid_ink_layer* ia = as_liquid_ink_layer(la)) {
            liquid_ink_layer* ib = as_liquid_ink_layer(lb);
            EXPECT_EQ(ia->threshold, ib->threshold);
            EXPECT_EQ(ia->amount, ib->amount);
            EXPECT_TRUE(ia->surface == ib->surface) << "the ink surface's values";
        }
        ASSERT_EQ(la->transform_mode, lb->transform_mode);
        // In other modes the matrix and its companions are not compared.
        if (la->transform_mode == 1 || la->transform_mode == 2) {
            EXPECT_EQ(std::memcmp(la->transform, lb->transform, sizeof la->transform), 0);
            EXPECT_EQ(la->retain_mask, lb->retain_mask);
            EXPECT_EQ(la->transform_marker, lb->transform_marker);
            // A pyramid's source is its first level, the placed picture itself.
            if (la->transform_mode == 2) {
                ASSERT_NE(lb->transform_pyramid, nullptr);
                EXPECT_EQ(lb->transform_pyramid->level_count, la->transform_pyramid->level_count);
            }
            picture* sa = transform_source_picture(la);
            picture* sb = transform_source_picture(lb);
            ASSERT_NE(sb, nullptr);
            // The source is not in the layer tree, so the recursion never reaches it; its bounds
            // and pixels have to be compared here.
            EXPECT_EQ(std::memcmp(&sa->bounds, &sb->bounds, sizeof sa->bounds), 0);
            expect_same_plane(sa, sa->image_plane, sb, sb->image_plane, sa->bounds, "transform source");
        }
        ASSERT_EQ(la->layer_mask != nullptr, lb->layer_mask != nullptr);
        if (la->layer_mask) {
            mask_channel* ma = la->layer_mask;
            mask_channel* mb = lb->layer_mask;
            Rect ra, rb;
            get_mask_bounds(ma, &ra);
            get_mask_bounds(mb, &rb);
            EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0);
            EXPECT_EQ(ma->fill, mb->fill);
            EXPECT_EQ(ma->active, mb->active);
            EXPECT_EQ(ma->redraw_all, mb->redraw_all);
            // Reads both planes from their own corner rather than through canvas positions, which
            // is why the bounds are compared separately above. The first differing pixel ends the
            // comparison of this whole list of layers.
            for (int y = 0; y < ra.bottom - ra.top; ++y)
                for (int x = 0; x < ra.right - ra.left; ++x) {
                    uint8_t va = 0, vb = 0;
                    slot_database(ma->plane)->pb_get_mask_packed(static_cast<short>(y), static_cast<short>(x),
                                                                 1, &va, false);
                    slot_database(mb->plane)->pb_get_mask_packed(static_cast<short>(y), static_cast<short>(x),
                                                                 1, &vb, false);
                    ASSERT_EQ(va, vb) << "layer mask at " << x << ", " << y;
                }
        }
        expect_same_layers(la, lb);
    }
}

} // namespace

// Does its work once per process. A failed init leaves the function before started is set, so the
// next call tries again.
void ensure_library() {
    static bool started = false;
    if (started) return;
    // The static initialiser runs only once, so a repeated attempt uses the same scratch folder.
    // An empty result stays empty and gets no slash.
    static std::string folder = [] {
        const std::string base = process_scratch::make_folder("nativetest");
        return base.empty() ? base : base + "/";
    }();
    // The path is handed over with a length byte in front, so it must not exceed 255 characters.
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    ASSERT_TRUE(RIP_instance().init());
    started = true;
}

// Returns null when the canvas can't be made; otherwise the caller has to release it, as the tests
// do through document_holder.
canvas* make_document(int16_t volume, int32_t folder, const std::string& name, int16_t rows,
                      int16_t columns) {
    ensure_library();
    file_reference file{};
    file.volume = volume;
    file.directory = folder;
    set_name(file.name, name);
    canvas* c = new_canvas(rows, columns, &file, 0x00FFFFFFu, false);
    if (c == nullptr) return nullptr;
    // The mask keeps the two lowest bits of the top byte: smooth cells carry 1 there, from the
    // seed, and noise carries 0 to 3.
    paint_plane(slot_database(c->image_plane), 0, 0, rows, columns, 1, 0x03000000u);
    return c;
}

picture* add_pixel_layer(canvas* c, layer_header* parent, Rect rect, int16_t kind, uint32_t seed) {
    picture* l = create_layer_picture(c, rect, 0xFF000000u);
    if (l == nullptr) return nullptr;
    l->kind = kind;
    l->bounds = rect;
    // Ties the plane to the canvas: with left 10 and content_h 4 the origin is 6, so canvas column
    // 10 reads plane column 4. value_at relies on this relation.
    l->origin_h = static_cast<int16_t>(rect.left - l->content_h);
    l->origin_v = static_cast<int16_t>(rect.top - l->content_v);
    l->opacity = 0xFFFF;
    set_name(l->name, "Layer " + std::to_string(seed));
    paint_plane(slot_database(l->image_plane), l->content_v, l->content_h, rect.bottom - rect.top,
                rect.right - rect.left, seed, 0xFF000000u);
    // Linked last, so a picture that could not be created never enters the list.
    link(parent, l);
    return l;
}

picture* add_liquid_ink_layer(canvas* c, layer_header* parent, Rect rect, uint32_t seed) {
    picture* l = new_liquid_ink_layer(c, &rect);
    if (l == nullptr) return nullptr;
    set_name(l->name, "Ink " + std::to_string(seed));
    const int rows = rect.bottom - rect.top, columns = rect.right - rect.left;
    paint_plane(slot_database(l->image_plane), l->content_v, l->content_h, rows, columns, seed, 0xFF000000u);
    paint_plane(slot_database(l->wet_plane), l->content_v, l->content_h, rows, columns, seed + 1,
                0xFF000000u);
    std::vector<float> amounts(static_cast<size_t>(columns));
    for (int y = 0; y < rows; ++y) {
        // Gives multiples of an eighth from -0.5 to 3.0, which a float holds exactly. With seed 7
        // the first value is 7 / 8 - 0.5 = 0.375.
        for (int x = 0; x < columns; ++x)
            amounts[static_cast<size_t>(x)] = float((x * 7 + y * 3 + int(seed)) % 29) / 8.0f - 0.5f;
        slot_database(l->extra_plane)
            ->pb_put(static_cast<short>(l->content_v + y), static_cast<short>(l->content_h),
                     static_cast<short>(columns), reinterpret_cast<uint32_t*>(amounts.data()));
    }
    liquid_ink_layer* ink = as_liquid_ink_layer(l);
    ink->threshold = 0.75f;
    ink->amount = 3.25f;
    // Every surface value of its own, so that a value stored in another's place shows.
    ink_surface_settings& s = ink->surface;
    // Sixteenths are exact in binary, so equality is a fair test after a round trip. Seed 7 gives
    // a base of 0.4375 and a shine of 0.6875.
    const float base = float(seed) / 16.0f;
    s.shine = base + 0.25f;
    s.picture_amount = base + 0.5f;
    s.reflection = base + 0.75f;
    for (int i = 0; i < 3; ++i) {
        s.further[i] = base + float(i + 1);
        // Seed 7 gives 69, 70 and 71, so two swapped entries would be noticed.
        s.further_fixed[i] = int16_t(int(seed) * 10 + i - 1);
    }
    s.shine_fixed = int16_t(seed + 1000);
    // A negative number, so that a lost sign shows: seed 7 gives -2007.
    s.picture_amount_fixed = int16_t(-int(seed) - 2000);
    s.reflection_fixed = int16_t(seed + 3000);
    s.colour = 0x00102030u + seed;
    s.flag = 1;
    link(parent, l);
    return l;
}

picture* add_group(layer_header* parent, const std::string& name) {
    picture* g = new_layer_group();
    set_name(g->name, name);
    link(parent, g);
    return g;
}

// Gathers many kinds of layer, plane and setting in one canvas, mostly with values a new object
// would be unlikely to have, so that a field dropped on saving is seen. The order of the calls
// sets the order of the layers. Failed EXPECT checks are reported but do not stop the building.
canvas* make_rich_document(int16_t volume, int32_t folder, const std::string& name) {
    canvas* c = make_document(volume, folder, name, 37, 53);
    if (c == nullptr) return nullptr;
    c->canvas_resolution = 150.5f;
    // Canvas planes: wet paint, depth and two mask channels, one kept inverted in the file.
    EXPECT_TRUE(make_plane_slot(c->aux_plane, c, c->height, c->width, 0, 0, 0.0, 0.0));
    paint_plane(slot_database(c->aux_plane), 0, 0, c->height, c->width, 5, 0xFF000000u);
    c->wet_paint = new ZizuduvOre(c, 153);
    c->wet_paint->SetWetRect(c->bounds);
    c->lighting = new_surface_lighting();
    // Must come before the painting below, which writes into the plane this call provides.
    ensure_depth_database(c);
    paint_plane(slot_database(c->extra_plane), 0, 0, c->height, c->width, 6, 0);
    // The literal is split because a hexadecimal escape takes all hex digits that follow: in one
    // piece, the A of the name would be read as part of the number. The same goes for "Beta"
    // further down.
    const unsigned char alpha[] = "\x05"
                                  "Alpha";
    mask_channel* m1 = new_mask_channel(c, c, alpha);
    paint_mask(slot_database(m1->plane), 0, 0, c->height, c->width, 3);
    // Made without a name of its own, to cover that case beside the named channel.
    mask_channel* m2 = new_mask_channel(c, c, nullptr);
    paint_mask(slot_database(m2->plane), 0, 0, c->height, c->width, 7);
    m2->inverted_in_file = 0;
    m2->option_b = 1;
    m2->value16 = 1234;
    m2->value32 = -77;

    // A pixel layer with a layer mask and a note, partly outside the canvas.
    picture* a = add_pixel_layer(c, c, Rect{-4, 10, 20, 60}, picture_kind_pixel, 11);
    a->opacity = 0x8000;
    a->tag = 0x00012345;
    a->tag_present = 1;
    a->composite_method = 7;
    a->depth_composite_method = 2;
    a->transparency_on = 1;
    a->drawing_limited = 1;
    ensure_layer_note(a);
    std::strcpy(reinterpret_cast<char*>(a->note), "a note");
    new_layer_mask(a, Rect{0, 12, 9, 30}, 200);
    // The mask's rectangle is 9 rows by 18 columns (30 - 12), painted from the plane's own corner,
    // just as expect_same_layers reads it.
    paint_mask(slot_database(a->layer_mask->plane), 0, 0, 9, 18, 5);
    a->layer_mask->active = 0;
    a->layer_mask->redraw_all = 1;

    // A group holding a pixel layer with its own planes and mask channel, a nested group and a
    // watercolour layer.
    picture* g = add_group(c, "Group one");
    g->flags = layer_flag_hidden;
    g->selected = 1;
    ensure_layer_note(g);
    std::strcpy(reinterpret_cast<char*>(g->note), "group note");
    picture* b = add_pixel_layer(c, g, Rect{3, 2, 30, 21}, picture_kind_pixel, 12);
    b->drawing_outside_selection = 1;
    b->transparency_inverted = 1;
    EXPECT_TRUE(make_plane_slot(b->wet_plane, b, b->height, b->width, 0xFFFFFFFFu, 0, 0.0, 0.0));
    // 27 and 19 are the rows and columns of this layer's rectangle (30 - 3 and 21 - 2) and must
    // change with it. The same pair is used for its other planes and its mask channel.
    paint_plane(slot_database(b->wet_plane), b->content_v, b->content_h, 27, 19, 13, 0xFF000000u);
    EXPECT_TRUE(make_plane_slot(b->aux_plane, b, b->height, b->width, 0, 0, 0.0, 0.0));
    paint_plane(slot_database(b->aux_plane), b->content_v, b->content_h, 27, 19, 14, 0xFF000000u);
    b->wet_paint = new ZizuduvOre(b, 153);
    // Covers only part of the layer, unlike the canvas's wet rectangle, so a reader that simply
    // took the full bounds would fail.
    b->wet_paint->SetWetRect(Rect{5, 4, 9, 12});
    const unsigned char beta[] = "\x04"
                                 "Beta";
    mask_channel* bm = new_mask_channel(c, b, beta);
    paint_mask(slot_database(bm->plane), b->content_v, b->content_h, 27, 19, 9);
    ensure_depth_database(b);
    paint_plane(slot_database(b->extra_plane), b->content_v, b->content_h, 27, 19, 15, 0);
    picture* inner = add_group(g, "Inner");
    add_pixel_layer(c, inner, Rect{0, 0, 5, 5}, picture_kind_pixel, 16);
    add_pixel_layer(c, g, Rect{10, 10, 25, 40}, picture_kind_water_color, 17);

    // A transformed duplicate with its source, which stays outside the layer tree.
    picture* t = add_pixel_layer(c, c, Rect{2, 3, 12, 15}, picture_kind_pixel, 19);
    picture* source = add_pixel_layer(c, c, Rect{5, 6, 11, 10}, picture_kind_pixel, 20);
    // add_pixel_layer has linked the source into the canvas. Left there, it would be saved as an
    // ordinary layer as well; after removal it is reached only through transform_source.
    list_remove(as_node(source));
    t->transform_mode = 1;
    t->transform_source = source;
    t->retain_mask = 3;
    t->transform_marker = 2;
    // Twelve different values, from -0x28000 for i = 0 through -0x10000 and 0x8000 up to 0xE0000
    // for i = 11, so signs and places are both tested.
    for (int i = 0; i < 12; ++i)
        t->transform[i] = (i + 1) * 0x18000 - 0x40000;

    // A liquid ink layer at the top of the canvas's own list, with its paint and amount planes and settings
    // other than the defaults.
    picture* d = add_liquid_ink_layer(c, c, Rect{30, 40, 37, 53}, 18);
    d->selected = 1;
    return c;
}

// Returns null when the file can't be opened, and otherwise passes on what the reader returns,
// which the caller then owns.
canvas* read_document(int16_t volume, int32_t folder, const std::string& name, bool drop_selection) {
    Bytes n = pstr(name);
    file_param_block* block = open_file_block(n.data(), volume, folder, fsRdPerm);
    if (block == nullptr) return nullptr;
    // Starts from an empty stream, so that nothing buffered from an earlier read is taken for this
    // file's data.
    file_stream = buffered_stream{};
    file_stream.pb = *block;
    // The stream now has its own copy of the block, and that copy is the one closed below, whether
    // or not the reader returned a canvas.
    delete block;
    file_spec_record spec{};
    spec.volume = volume;
    spec.folder = folder;
    std::memcpy(spec.name, n.data(), n.size());
    canvas* c = read_native_document_with(spec, {.drop_selection = drop_selection});
    close_file_pb(&file_stream.pb);
    return c;
}

// Null canvases and differing sizes stop the comparison first, since the planes of both are then
// read over a's bounds. The canvas itself serves as the root of the layer walk.
void expect_same_document(canvas* a, canvas* b) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->height, b->height);
    ASSERT_EQ(a->width, b->width);
    EXPECT_EQ(a->canvas_resolution, b->canvas_resolution);
    EXPECT_EQ(a->header_byte, b->header_byte) << "saved raw again";
    expect_same_plane(a, a->image_plane, b, b->image_plane, a->bounds, "canvas image");
    expect_same_plane(a, a->aux_plane, b, b->aux_plane, a->bounds, "canvas wet paint");
    expect_same_plane(a, a->extra_plane, b, b->extra_plane, a->bounds, "canvas depth");
    expect_same_masks(a, b, a->bounds);
    expect_same_layers(a, b);
}

} // namespace nativetest
