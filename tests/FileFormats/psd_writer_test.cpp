// Photoshop documents the program writes: a layered document (pixel layers with transparency, opacity,
// blend modes and visibility, a group, a layer mask, an alpha channel, paths, guides, grid and
// resolution), PackBits and raw, reopened here unchanged and opened by ImageMagick as a peer; the export
// profile from the colour plug-in; and failed saves, which leave the old file whole and say why.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "AppShell/shell_hooks.h"
#include "ColorManagement/color_plugin_choice.h"
#include "Controls/alerts.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "FileFormats/psd_reader.h"
#include "FileFormats/psd_records.h"
#include "FileFormats/psd_writer.h"
#include "GessaryRIPLib/RIPCombine.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/suite_plugins.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel.h"
#include "Selections/path_outline.h"
#include "Shapes/shape_layer.h"
#include "image_file_fixture.h"
#include "native_test_support.h"
#include "psd_layer_views.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/image_tools.h"
#include "support/numbered_messages.h"
#include "support/polygon_shape.h"
#include "support/test_colour_plugin.h"

using namespace imagefiles;
using namespace psdview;

// Named: the folder's tests are built together, and the reader's tests have helpers of these names.
namespace psdwrite {

constexpr int16_t kHeight = 10, kWidth = 12;

std::vector<psd_guide_entry>& test_guides() {
    static std::vector<psd_guide_entry> g;
    return g;
}
struct read_guide {
    int32_t position;
    bool vertical;
    bool operator==(const read_guide&) const = default;
};
std::vector<read_guide>& guides_read() {
    static std::vector<read_guide> g;
    return g;
}
float grid_read_h = 0, grid_read_v = 0;

void install_hooks() {
    set_psd_writer_hooks({.each_guide =
                              [](const canvas*, psd_guide_visitor visit, void* context) {
                                  for (const psd_guide_entry& g : test_guides())
                                      visit(context, g);
                                  return true;
                              },
                          .grid_spacing =
                              [](float* h, float* v) {
                                  *h = 16;
                                  *v = 24;
                              }});
    set_psd_view_hooks({.add_guide =
                            [](canvas*, int32_t position, bool vertical) {
                                guides_read().push_back({position, vertical});
                            },
                        .set_grid_spacing =
                            [](float h, float v) {
                                grid_read_h = h;
                                grid_read_v = v;
                            }});
}

void name(layer_header* l, const char* n) {
    l->name[0] = uint8_t(std::strlen(n));
    std::memcpy(l->name + 1, n, l->name[0]);
}

std::string name_of(const layer_header* l) {
    return std::string(reinterpret_cast<const char*>(l->name + 1), l->name[0]);
}

// A pixel layer whose top byte (transparency) runs from opaque to clear, with runs for PackBits.
picture* layer_at(int16_t height, int16_t width, int16_t left, int16_t top, uint32_t seed, bool ramp) {
    picture* l = doctest::make_opaque_layer(height, width, left, top, seed);
    doctest::paint(slot_database(l->image_plane), width, height, [&](int x, int y) {
        const uint32_t colour = x < width / 2 ? 0x204060u * seed % 0xFFFFFF : doctest::pattern(x, y, seed);
        const uint32_t top_byte = ramp ? uint32_t(255 * x / std::max(1, width - 1)) : 0u;
        return top_byte << 24 | colour;
    });
    return l;
}

frisket* bezier_path(const char* n) {
    frisket* f = new_frisket();
    f->cpoints = NewHandleClear(3 * frisket_curve_point_bytes);
    f->cpoint_count = 3;
    f->flags = frisket_bezier_closed | frisket_control_points;
    auto* seg = reinterpret_cast<path_segment*>(*f->cpoints);
    const int32_t points[3][2] = {{2, 1}, {10, 3}, {4, 8}};
    for (int i = 0; i < 3; ++i) {
        seg[i].kind = i == 1 ? 0x110000u : 0x10000u;
        seg[i].anchor = FixedPoint{points[i][0] << 16, points[i][1] << 16};
        seg[i].control_out = FixedPoint{(points[i][0] + 1) << 16, points[i][1] << 16};
        seg[i].control_in = FixedPoint{(points[i][0] - 1) << 16, points[i][1] << 16};
    }
    f->name[0] = uint8_t(std::strlen(n));
    std::memcpy(f->name + 1, n, f->name[0]);
    return f;
}

// The test document: the canvas, a layer with a ramp of transparency (multiply, opacity 200), a hidden
// screen layer, an open group of a layer and a masked layer, an alpha channel, a path.
canvas* layered_document(const std::string& folder, const char* file) {
    canvas* c = doctest::make_canvas(kHeight, kWidth, folder, file);
    c->canvas_resolution = 150;
    c->resolution = 150;
    c->canvas_resolution_unit = 1;
    picture* ramp = layer_at(5, 6, 2, 1, 3, true);
    name(ramp, "Ramp");
    ramp->composite_method = 11;
    ramp->opacity = 200 * 257;
    doctest::append_layer(c, ramp);
    picture* hidden = layer_at(4, 4, 7, 5, 5, false);
    name(hidden, "Hidden");
    hidden->composite_method = 12;
    hidden->flags |= layer_flag_hidden;
    doctest::append_layer(c, hidden);
    picture* group = new_layer_group();
    name(group, "Group");
    group->group_open = 1;
    group->depth = 1;
    list_insert_after(c->children.prev, as_node(group));
    picture* inner = layer_at(3, 5, 0, 6, 7, false);
    name(inner, "Inner");
    inner->depth = 2;
    doctest::append_layer(group, inner);
    picture* masked = layer_at(6, 6, 5, 2, 9, true);
    name(masked, "Masked");
    masked->depth = 2;
    doctest::append_layer(group, masked);
    EXPECT_TRUE(new_layer_mask(masked, Rect{0, 0, kHeight, kWidth}, 255));
    IPictureDatabase* mdb = slot_database(masked->layer_mask->plane);
    for (int16_t y = 0; y < kHeight; ++y) {
        uint8_t row[kWidth];
        for (int x = 0; x < kWidth; ++x)
            row[x] = uint8_t(x * 20 + y);
        mdb->pb_put_mask_packed(y, 0, kWidth, row);
    }
    masked->layer_mask->active = 1;
    compute_group_bounds(group);
    mask_channel* alpha = new_mask_channel(c, c, reinterpret_cast<const unsigned char*>("\7Alpha 1"));
    EXPECT_NE(alpha, nullptr);
    alpha->value32 = int32_t(0xFF10A0F0u);
    alpha->view_masked = 0;
    alpha->value16 = int16_t(uint16_t(65536 * 40 / 100));
    for (int16_t y = 0; y < kHeight; ++y) {
        uint8_t row[kWidth];
        for (int x = 0; x < kWidth; ++x)
            row[x] = uint8_t(y * 25);
        slot_database(alpha->plane)->pb_put_mask_packed(y, 0, kWidth, row);
    }
    if (!c->friskets.next) list_init(&c->friskets);
    list_insert_after(c->friskets.prev, as_node(bezier_path("Outline")));
    return c;
}

std::vector<uint8_t> mask_bytes(mask_channel* m) {
    Rect b{};
    get_mask_bounds(m, &b);
    std::vector<uint8_t> out(size_t(b.right - b.left) * (b.bottom - b.top));
    for (int y = 0; y < b.bottom - b.top; ++y)
        slot_database(m->plane)->pb_get_mask_packed(int16_t(y), 0, int16_t(b.right - b.left),
                                                    out.data() + size_t(y) * (b.right - b.left), false);
    return out;
}

// The pixel layers of a layer list in order, with groups' members flattened, and the groups.
void walk(list_node* head, std::vector<picture*>& pixels, std::vector<picture*>& groups) {
    for (picture* l : children(head)) {
        if (l->kind == picture_kind_group) {
            groups.push_back(l);
            walk(layer_children(l), pixels, groups);
        } else {
            pixels.push_back(l);
        }
    }
}

std::vector<uint32_t> colours(std::vector<uint32_t> p) {
    for (uint32_t& v : p)
        v &= 0xFFFFFFu;
    return p;
}

// <build folder>/color-management/<name>, the folder made when missing.
std::string color_management_file(const std::string& name) {
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/color-management";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

class PsdWriter : public ImageFileFixture {
  protected:
    void SetUp() override {
        ImageFileFixture::SetUp();
        install_hooks();
        test_guides() = {{5 << 16, true}, {3 << 16, false}, {9 << 16, true}};
        guides_read().clear();
    }
    void TearDown() override {
        // The program's own roads to guides and grid, as other tests expect them.
        install_shell_hooks();
        ImageFileFixture::TearDown();
    }
    canvas* reopen(const std::string& file) {
        psd_open_flags flags;
        flags.paths_answer_given = true;
        convert_paths_answer = 0;
        return read_with(file,
                         [&](TQXFile* f, const FSSpec& spec) { return read_photoshop_file(f, spec, flags); });
    }
    int16_t save(canvas* c, bool packed, bool alpha = true) {
        set_canvas_type_index(c, kTypePhotoshop);
        set_canvas_save_uncompressed(c, !packed);
        return write_photoshop_file(c, alpha ? 1 : 0, 0);
    }
};

// The resource of an id in a written file, its data; empty when absent.
Bytes resource_of(const Bytes& file, uint16_t id, std::string* name = nullptr) {
    size_t at = 26 + 4 + psd_u32(file.data() + 26);
    const size_t end = at + 4 + psd_u32(file.data() + at);
    at += 4;
    while (at + 12 <= end) {
        const uint16_t this_id = psd_u16(file.data() + at + 4);
        const size_t n = file[at + 6];
        const size_t name_bytes = (n + 2) & ~size_t(1);
        const uint32_t size = psd_u32(file.data() + at + 6 + name_bytes);
        const size_t data = at + 10 + name_bytes;
        if (this_id == id) {
            if (name) name->assign(reinterpret_cast<const char*>(file.data() + at + 7), n);
            return Bytes(file.begin() + long(data), file.begin() + long(data + size));
        }
        at = data + ((size + 1) & ~1u);
    }
    return {};
}

// Written PackBits and raw, the document reopens with every layer, setting and channel as it was.
TEST_F(PsdWriter, LayeredDocumentsReopenUnchanged) {
    for (bool packed : {true, false}) {
        const std::string what = packed ? "PackBits" : "raw";
        nativetest::document_holder doc(layered_document(dir_, "layers.psd"));
        ASSERT_EQ(save(doc.c, packed), 0) << what;
        const Bytes file = read_file_bytes("layers.psd");
        ASSERT_GT(file.size(), 26u);
        EXPECT_EQ(psd_u16(file.data() + 12), 4) << what << ": three colours and the alpha channel";
        EXPECT_EQ(psd_u16(file.data() + 24), psd_mode_rgb);
        guides_read().clear();
        nativetest::document_holder back(reopen(path("layers.psd")));
        ASSERT_NE(back.c, nullptr) << what;
        EXPECT_EQ(colours(pixels_of(back.c)), colours(pixels_of(doc.c)))
            << what << ": the background is the canvas";
        EXPECT_FLOAT_EQ(back.c->resolution, 150.0f) << what;
        std::vector<picture*> want, got, want_groups, got_groups;
        walk(&doc.c->children, want, want_groups);
        walk(&back.c->children, got, got_groups);
        ASSERT_EQ(got.size(), want.size()) << what;
        ASSERT_EQ(got_groups.size(), 1u) << what;
        EXPECT_EQ(name_of(got_groups[0]), "Group");
        EXPECT_EQ(got_groups[0]->group_open, 1);
        EXPECT_EQ(list_count(layer_children(got_groups[0])), 2u) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            const std::string which = what + ", " + name_of(want[i]);
            EXPECT_EQ(name_of(got[i]), name_of(want[i])) << which;
            EXPECT_EQ(got[i]->bounds.left, want[i]->bounds.left) << which;
            EXPECT_EQ(got[i]->bounds.top, want[i]->bounds.top) << which;
            EXPECT_EQ(got[i]->bounds.right, want[i]->bounds.right) << which;
            EXPECT_EQ(got[i]->bounds.bottom, want[i]->bounds.bottom) << which;
            EXPECT_EQ(got[i]->opacity, want[i]->opacity) << which;
            EXPECT_EQ(got[i]->composite_method,
                      want[i]->composite_method == 0 ? 8 : want[i]->composite_method)
                << which;
            EXPECT_EQ(got[i]->flags & layer_flag_hidden, want[i]->flags & layer_flag_hidden) << which;
            EXPECT_EQ(hex(layer_pixels(got[i])), hex(layer_pixels(want[i])))
                << which << ": colour and transparency";
            ASSERT_EQ(got[i]->layer_mask != nullptr, want[i]->layer_mask != nullptr) << which;
            if (want[i]->layer_mask) {
                EXPECT_EQ(mask_bytes(got[i]->layer_mask), mask_bytes(want[i]->layer_mask)) << which;
                EXPECT_EQ(got[i]->layer_mask->active, 1) << which;
            }
        }
        mask_channel* alpha = first_mask_of(back.c);
        ASSERT_NE(alpha, nullptr) << what;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(alpha->name + 1), alpha->name[0]), "Alpha 1") << what;
        EXPECT_EQ(mask_of(back.c), mask_of(doc.c)) << what;
        EXPECT_EQ(uint32_t(alpha->value32) & 0xFFFFFF, 0x10A0F0u) << what;
        EXPECT_EQ(alpha->view_masked, 0) << what;
        EXPECT_EQ(uint16_t(alpha->value16), uint16_t(65536 * 40 / 100)) << what;
        EXPECT_EQ(guides_read(),
                  (std::vector<read_guide>{{5 << 16, true}, {9 << 16, true}, {3 << 16, false}}))
            << what << ": vertical guides first";
        EXPECT_EQ(grid_read_h, 16.0f);
        EXPECT_EQ(grid_read_v, 24.0f);
        // The path: a closed subpath of three knots, the second unlinked, as fractions of the size.
        std::string path_name;
        const Bytes path = resource_of(file, psd_resource_first_path, &path_name);
        EXPECT_EQ(path_name, "Outline");
        ASSERT_EQ(path.size(), 4u * 26) << what;
        EXPECT_EQ(psd_u16(path.data()), psd_path_closed_length);
        EXPECT_EQ(psd_u16(path.data() + 2), 3);
        const uint16_t selectors[3] = {psd_path_closed_linked, psd_path_closed_unlinked,
                                       psd_path_closed_linked};
        for (int k = 0; k < 3; ++k) {
            const uint8_t* r = path.data() + 26 * (k + 1);
            EXPECT_EQ(psd_u16(r), selectors[k]);
            EXPECT_EQ(psd_path_point_to_fixed(int32_t(psd_u32(r + 14)), kWidth) >> 16, (k == 0   ? 2
                                                                                        : k == 1 ? 10
                                                                                                 : 4))
                << "the anchor's horizontal position";
        }
        EXPECT_TRUE(resource_of(file, psd_resource_icc_profile).empty()) << "no colour plug-in, no profile";
    }
}

// The records' values: ids, flags, the group's divider and folder records, the opacity of a half.
TEST_F(PsdWriter, RecordsCarryTheirIdsFlagsAndKeys) {
    nativetest::document_holder doc(layered_document(dir_, "records.psd"));
    as_picture(as_layer(doc.c->children.next))->opacity = 0x8000;
    as_layer(doc.c->children.prev)->flags |= layer_flag_hidden;
    ASSERT_EQ(save(doc.c, false, false), 0);
    const Bytes file = read_file_bytes("records.psd");
    EXPECT_EQ(psd_u16(file.data() + 12), 3) << "no alpha channels asked for";
    EXPECT_TRUE(resource_of(file, psd_resource_alpha_names).empty());
    EXPECT_TRUE(resource_of(file, psd_resource_display_info).empty());
    const Bytes res = resource_of(file, psd_resource_resolution);
    ASSERT_EQ(res.size(), 16u);
    EXPECT_EQ(psd_u32(res.data()), 150u << 16);
    // The records, parsed in order: flags, opacity, the 'lyid' and 'lsct' values.
    size_t at = 26 + 4 + psd_u32(file.data() + 26);
    at += 4 + psd_u32(file.data() + at);
    const uint32_t section = psd_u32(file.data() + at);
    const uint32_t info = psd_u32(file.data() + at + 4);
    EXPECT_EQ(info + 8, section) << "the layer info and an empty global mask info fill the section";
    const uint16_t count = psd_u16(file.data() + at + 8);
    ASSERT_EQ(count, 7);
    at += 10;
    struct seen {
        uint8_t opacity, flags;
        uint32_t id, divider;
        std::string blend;
    };
    std::vector<seen> records;
    for (int i = 0; i < count; ++i) {
        const uint16_t channels = psd_u16(file.data() + at + 16);
        at += 18 + 6 * size_t(channels);
        seen s{};
        s.blend.assign(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        s.opacity = file[at + 8];
        s.flags = file[at + 10];
        const uint32_t extra = psd_u32(file.data() + at + 12);
        size_t e = at + 16;
        const size_t end = e + extra;
        e += 4 + psd_u32(file.data() + e);
        e += 4 + psd_u32(file.data() + e);
        e += (size_t(file[e]) + 1 + 3) & ~size_t(3);
        while (e + 12 <= end) {
            const std::string k(reinterpret_cast<const char*>(file.data() + e + 4), 4);
            const uint32_t length = psd_u32(file.data() + e + 8);
            if (k == "lyid") s.id = psd_u32(file.data() + e + 12);
            if (k == "lsct") s.divider = psd_u32(file.data() + e + 12);
            e += 12 + length;
        }
        EXPECT_EQ(e, end) << "record " << i << ": the blocks fill the extra data";
        records.push_back(s);
        at = end;
    }
    const std::vector<std::tuple<uint8_t, uint8_t, uint32_t, uint32_t, std::string>> want = {
        {255, 0x29, 1, 0, "norm"}, // the background
        {127, 0x28, 2, 0, "mul "}, // opacity 0x8000
        {255, 0x2A, 3, 0, "scrn"}, // hidden
        {255, 0x3A, 5, 3, "norm"}, // the group's bounding divider, hidden with its group
        {255, 0x28, 6, 0, "norm"}, {255, 0x28, 7, 0, "norm"},
        {255, 0x3A, 4, 1, "norm"}, // its folder record, open
    };
    ASSERT_EQ(records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(records[i].opacity, std::get<0>(want[i])) << i;
        EXPECT_EQ(records[i].flags, std::get<1>(want[i])) << i;
        EXPECT_EQ(records[i].id, std::get<2>(want[i])) << i;
        EXPECT_EQ(records[i].divider, std::get<3>(want[i])) << i;
        EXPECT_EQ(records[i].blend, std::get<4>(want[i])) << i;
    }
}

// A layer as ImageMagick shows it: coverage (255 minus the top byte) times opacity and the layer mask as
// alpha, the colour where anything covers.
std::vector<uint32_t> as_peer_sees(picture* l) {
    std::vector<uint32_t> p = layer_pixels(l);
    std::vector<uint8_t> mask;
    Rect mb{};
    if (l->layer_mask) {
        mask = mask_bytes(l->layer_mask);
        get_mask_bounds(l->layer_mask, &mb);
    }
    const int w = l->bounds.right - l->bounds.left;
    for (size_t i = 0; i < p.size(); ++i) {
        uint32_t a = (255 - (p[i] >> 24)) * l->opacity / 65535;
        if (!mask.empty()) {
            const int x = l->bounds.left + int(i) % w - mb.left, y = l->bounds.top + int(i) / w - mb.top;
            a = (a * mask[size_t(y) * (mb.right - mb.left) + x] + 127) / 255;
        }
        p[i] = a == 0 ? 0 : (a << 24 | (p[i] & 0xFFFFFFu));
    }
    return p;
}

// Pixels that differ by more than colour_tolerance in a colour or by more than 1 in alpha.
size_t peer_differences(const std::vector<uint32_t>& a, std::vector<uint32_t> b, int colour_tolerance = 0) {
    if (a.size() != b.size()) return std::max(a.size(), b.size()) + 1;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if ((b[i] >> 24) == 0) b[i] = 0;
        for (int s = 0; s <= 24; s += 8)
            if (std::abs(int(a[i] >> s & 0xFF) - int(b[i] >> s & 0xFF)) > (s == 24 ? 1 : colour_tolerance)) {
                ++n;
                break;
            }
    }
    return n;
}

// The colour channels (of "red", "green", "blue") of a written composite that are not the picture as
// shown. The compositing dithers its blends through the tile library's ring of rounding offsets, whose
// values come from the clock when the library starts, and the writer composites the picture once for each
// channel: each channel is the picture as shown with the ring where it stood for that channel's rows. So
// each is compared with the picture composited from every place of the ring (the ring moves on by one
// more between two compositings; by two in the second round, should one compositing take a whole number
// of turns of it).
std::string unmatched_composite_channels(canvas* c, const std::vector<uint32_t>& file) {
    const char* const names[3] = {"red", "green", "blue"};
    bool matched[3] = {};
    std::vector<uint32_t> shown(size_t(kWidth) * kHeight);
    for (int round = 0; round < 2 * RIPRandomData::kRingSize; ++round) {
        for (int16_t y = 0; y < kHeight; ++y)
            composite_canvas_row(c, y, 0, kWidth, shown.data() + size_t(y) * kWidth, false);
        for (int k = 0; k < 3; ++k) {
            const int shift = 16 - 8 * k;
            matched[k] = matched[k] ||
                         std::equal(shown.begin(), shown.end(), file.begin(), [&](uint32_t a, uint32_t b) {
                             return (a >> shift & 0xFF) == (b >> shift & 0xFF);
                         });
        }
        if (matched[0] && matched[1] && matched[2]) return {};
        for (int step = round < RIPRandomData::kRingSize ? 1 : 2; step > 0; --step)
            random_data_instance()->NextValue();
    }
    std::string out;
    for (int k = 0; k < 3; ++k)
        if (!matched[k]) out += std::string(out.empty() ? "" : " ") + names[k];
    return out;
}

// A plain path's records: an open Bezier path writes selector 3 and its knots as 4 (linked) or 5
// (unlinked); a polygon writes n + 1 knots of selector 2. At most 998 paths are kept (resources 2000 to
// 2997), the first beyond them told of once; the resolution is per inch, or per centimetre with unit 2.
TEST_F(PsdWriter, PathsAndResolutionAsTheyAreStored) {
    nativetest::document_holder doc(doctest::make_canvas(kHeight, kWidth, dir_, "paths.psd"));
    list_init(&doc.c->friskets);
    frisket* open = bezier_path("Open");
    open->flags = frisket_control_points;
    list_insert_after(doc.c->friskets.prev, as_node(open));
    frisket* polygon = new_frisket();
    polygon->points = NewHandleClear(4 * frisket_point_bytes);
    polygon->point_count = 3;
    auto* p = reinterpret_cast<frisket_point*>(*polygon->points);
    const int32_t corners[4][2] = {{0, 0}, {6, 0}, {6, 5}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        p[i] = frisket_point{corners[i][0] << 16, corners[i][1] << 16};
    polygon->flags = frisket_bezier_closed;
    list_insert_after(doc.c->friskets.prev, as_node(polygon));
    for (int i = 0; i < 1000; ++i)
        list_insert_after(doc.c->friskets.prev, as_node(bezier_path("Many")));
    struct resolution_case {
        float dpi;
        int16_t unit;
        uint32_t stored;
    } resolutions[] = {{72, 1, 0x00480000u}, {254, 2, 100u << 16}};
    for (const resolution_case& r : resolutions) {
        doc.c->canvas_resolution = r.dpi;
        doc.c->canvas_resolution_unit = r.unit;
        int16_t result = -1;
        EXPECT_EQ(numbered_messages::shown_by(path("strings.rsr"), [&] { result = save(doc.c, true); }),
                  message_psd_too_many)
            << "told of once";
        ASSERT_EQ(result, 0);
        const Bytes file = read_file_bytes("paths.psd");
        const Bytes res = resource_of(file, psd_resource_resolution);
        ASSERT_EQ(res.size(), 16u);
        EXPECT_EQ(psd_u32(res.data()), r.stored) << r.dpi;
        EXPECT_EQ(psd_u16(res.data() + 4), uint16_t(r.unit)) << r.dpi;
        EXPECT_EQ(psd_u16(res.data() + 14), uint16_t(r.unit)) << r.dpi;
        const Bytes first = resource_of(file, psd_resource_first_path);
        ASSERT_EQ(first.size(), 4u * 26);
        EXPECT_EQ(psd_u16(first.data()), psd_path_open_length);
        EXPECT_EQ(psd_u16(first.data() + 26), psd_path_open_linked);
        EXPECT_EQ(psd_u16(first.data() + 52), psd_path_open_unlinked);
        const Bytes second = resource_of(file, psd_resource_first_path + 1);
        ASSERT_EQ(second.size(), 5u * 26);
        EXPECT_EQ(psd_u16(second.data()), psd_path_closed_length);
        EXPECT_EQ(psd_u16(second.data() + 2), 4);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(psd_u16(second.data() + 26 * k), psd_path_closed_unlinked);
            EXPECT_EQ(psd_path_point_to_fixed(int32_t(psd_u32(second.data() + 26 * k + 2)), kHeight) >> 16,
                      corners[k - 1][1]);
        }
        EXPECT_FALSE(resource_of(file, psd_resource_first_path + kPsdMostPaths - 1).empty());
        EXPECT_TRUE(resource_of(file, psd_resource_first_path + kPsdMostPaths).empty());
    }
}

// ImageMagick opens what the program writes, PackBits and raw: the composite at its resolution, every
// layer with its offsets, label, blend mode, visibility, opacity, pixels and layer mask; and a flat
// document's alpha channel.
TEST_F(PsdWriter, ImageMagickOpensTheWrittenLayers) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
    for (bool packed : {true, false}) {
        const std::string what = packed ? "PackBits" : "raw";
        nativetest::document_holder doc(layered_document(dir_, "peer.psd"));
        ASSERT_EQ(save(doc.c, packed), 0) << what;
        const std::string file = path("peer.psd");
        EXPECT_EQ(image_tools::identify(file + "[0]", "%w %h %x %y %U"), "12 10 150 150 PixelsPerInch")
            << what;
        peer_picture composite;
        ASSERT_TRUE(peer_read(file, 0, &composite)) << what;
        ASSERT_EQ(composite.pixels.size(), size_t(kWidth) * kHeight) << what;
        for (uint32_t p : composite.pixels)
            EXPECT_GE(p >> 24, 254u) << what << ": the composite is opaque";
        EXPECT_EQ(unmatched_composite_channels(doc.c, composite.pixels), "")
            << what << ": the composite is the picture as shown";
        std::vector<picture*> want, groups;
        walk(&doc.c->children, want, groups);
        // ImageMagick's first layer is the background record, then the layers bottom up (the group's
        // records have no pixels and are not shown).
        for (size_t i = 0; i < want.size(); ++i) {
            picture* l = want[i];
            const std::string which = what + ", " + name_of(l);
            peer_picture m;
            ASSERT_TRUE(peer_read(file, int(i) + 2, &m)) << which;
            EXPECT_EQ(m.label, name_of(l)) << which;
            EXPECT_EQ(m.x, l->bounds.left) << which;
            EXPECT_EQ(m.y, l->bounds.top) << which;
            EXPECT_EQ(m.w, l->bounds.right - l->bounds.left) << which;
            EXPECT_EQ(m.h, l->bounds.bottom - l->bounds.top) << which;
            EXPECT_EQ(m.opacity, l->opacity) << which;
            const char* compose = (l->flags & layer_flag_hidden) ? "None"
                                  : l->composite_method == 11    ? "Multiply"
                                  : l->composite_method == 12    ? "Screen"
                                                                 : "Over";
            EXPECT_EQ(m.compose, compose) << which;
            EXPECT_EQ(peer_differences(as_peer_sees(l), m.pixels), 0u) << which;
        }
    }
    // A flat document's alpha channel follows its colours. ImageMagick 6 takes a fourth channel as alpha
    // only in a document whose layer count says so and shows no other extra channel: it opens the file
    // with its colours (the channel itself is checked by the program's own reading).
    nativetest::document_holder flat(doctest::make_canvas(kHeight, kWidth, dir_, "flat.psd"));
    mask_channel* alpha = new_mask_channel(flat.c, flat.c, nullptr);
    ASSERT_NE(alpha, nullptr);
    for (int16_t y = 0; y < kHeight; ++y) {
        uint8_t row[kWidth];
        for (int x = 0; x < kWidth; ++x)
            row[x] = uint8_t(x * 20 + y);
        slot_database(alpha->plane)->pb_put_mask_packed(y, 0, kWidth, row);
    }
    ASSERT_EQ(save(flat.c, true), 0);
    peer_picture m;
    ASSERT_TRUE(peer_read(path("flat.psd"), 0, &m));
    ASSERT_EQ(m.pixels.size(), size_t(kWidth) * kHeight);
    const std::vector<uint32_t> p = pixels_of(flat.c);
    EXPECT_EQ(image_tools::identify(path("flat.psd"), "%w %h"), "12 10");
    for (size_t i = 0; i < p.size(); ++i)
        EXPECT_EQ(m.pixels[i] & 0xFFFFFF, p[i] & 0xFFFFFF) << i;
    nativetest::document_holder back(reopen(path("flat.psd")));
    ASSERT_NE(back.c, nullptr);
    EXPECT_TRUE(list_is_empty(&back.c->children));
    EXPECT_EQ(colours(pixels_of(back.c)), colours(p));
    EXPECT_EQ(mask_of(back.c), mask_of(flat.c));
}

// For a person: color-management/layers.psd (a sky, a soft sun, a group of two hills, one of them
// masked by a ramp) and layers_magick.png, ImageMagick's reading of it: its flattening of the layers on
// the left, the file's composite on the right.
TEST_F(PsdWriter, ALayeredDocumentForAPerson) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
    constexpr int16_t h = 150, w = 200;
    nativetest::document_holder doc(doctest::make_canvas(h, w, dir_, "person.psd"));
    doctest::paint(slot_database(doc.c->image_plane), w, h, [](int, int y) {
        return uint32_t(0x60 + y / 3) << 16 | uint32_t(0x90 + y / 3) << 8 | 0xF0u;
    });
    picture* sun = doctest::make_opaque_layer(60, 60, 120, 15, 1);
    name(sun, "Sun");
    doctest::paint(slot_database(sun->image_plane), 60, 60, [](int x, int y) {
        const double d = std::hypot(x - 29.5, y - 29.5);
        const int coverage = std::clamp(int((30 - d) * 40), 0, 255);
        return uint32_t(255 - coverage) << 24 | 0xFFD040u;
    });
    doctest::append_layer(doc.c, sun);
    picture* group = new_layer_group();
    name(group, "Hills");
    group->group_open = 1;
    group->depth = 1;
    list_insert_after(doc.c->children.prev, as_node(group));
    auto hill = [&](const char* n, int16_t top, uint32_t colour, double centre) {
        picture* l = doctest::make_opaque_layer(int16_t(h - top), w, 0, top, 2);
        name(l, n);
        l->depth = 2;
        doctest::paint(slot_database(l->image_plane), w, h - top, [&](int x, int y) {
            const double crest = 30 * std::cos((x - centre) / 40.0);
            const bool inside = y > 30 - crest;
            return (inside ? 0u : 0xFFu) << 24 | colour;
        });
        doctest::append_layer(group, l);
        return l;
    };
    hill("Far hill", 70, 0x4A8A50u, 60);
    picture* near = hill("Near hill", 95, 0x2E6B2Eu, 150);
    near->composite_method = 11;
    EXPECT_TRUE(new_layer_mask(near, Rect{0, 0, h, w}, 255));
    for (int16_t y = 0; y < h; ++y) {
        uint8_t row[w];
        for (int x = 0; x < w; ++x)
            row[x] = uint8_t(std::min(255, 60 + x * 255 / w));
        slot_database(near->layer_mask->plane)->pb_put_mask_packed(y, 0, w, row);
    }
    near->layer_mask->active = 1;
    compute_group_bounds(group);
    ASSERT_EQ(save(doc.c, true), 0);
    const std::string file = color_management_file("layers.psd");
    std::filesystem::copy_file(path("person.psd"), file, std::filesystem::copy_options::overwrite_existing);
    const std::string png = color_management_file("layers_magick.png");
    ASSERT_TRUE(image_tools::run({"convert", "(", file + "[1--1]", "-background", "white", "-layers",
                                  "flatten", ")", "(", file + "[0]", ")", "+append", png}));
    EXPECT_EQ(image_tools::identify(png, "%w %h"), "400 150");
}

// A save that cannot be completed (the disk full, the folder closed or gone, memory refused at any of the
// save's requests) says so and leaves the old file as it was, with nothing beside it.
TEST_F(PsdWriter, AFailedSaveLeavesTheOldFileWhole) {
    struct failure_case {
        const char* what;
        int kind; // 0 a full disk, 1 an unwritable folder, 2 the folder gone, 3 the n-th request refused
        int32_t refused = 0;
    };
    std::vector<failure_case> cases = {{"full disk", 0}, {"unwritable folder", 1}, {"folder gone", 2}};
    for (int32_t n = 1; n <= 12; ++n)
        cases.push_back({"memory request refused", 3, n});
    int refusals_seen = 0;
    for (const failure_case& k : cases) {
        const std::string what = std::string(k.what) + (k.refused ? " " + std::to_string(k.refused) : "");
        if (k.kind == 1 && geteuid() == 0) continue; // the superuser writes into any folder
        const std::string folder = path("case" + std::to_string(k.kind) + "_" + std::to_string(k.refused));
        std::filesystem::create_directories(folder);
        nativetest::document_holder doc(layered_document(folder, "Old.psd"));
        if (k.kind != 2) {
            std::ofstream old(folder + "/Old.psd");
            old << "the old file";
        }
        if (k.kind == 1) chmod(folder.c_str(), 0555);
        if (k.kind == 2) std::filesystem::remove_all(folder);
        const uint32_t beeps = beep_count();
        int16_t result = 0;
        if (k.kind == 0) {
            nativetest::file_size_limit limit(600);
            result = save(doc.c, true);
        } else if (k.kind == 3) {
            set_memory_fail_countdown(k.refused);
            result = save(doc.c, true);
            set_memory_fail_countdown(0);
        } else {
            result = save(doc.c, true);
        }
        if (k.kind == 1) chmod(folder.c_str(), 0755);
        if (k.kind == 2) {
            EXPECT_EQ(result, 1) << what;
            EXPECT_GT(beep_count(), beeps) << what << ": the failure is reported";
            EXPECT_FALSE(std::filesystem::exists(folder)) << what;
            continue;
        }
        std::ifstream in(folder + "/Old.psd");
        const std::string kept(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            1)
            << what << ": nothing beside the file";
        if (k.kind == 3 && result == 0) {
            // The refusal fell where the save can do without (a smaller stream buffer): a whole file.
            nativetest::document_holder back(reopen(folder + "/Old.psd"));
            EXPECT_NE(back.c, nullptr) << what;
            continue;
        }
        ++refusals_seen;
        EXPECT_EQ(result, 1) << what;
        EXPECT_GT(beep_count(), beeps) << what << ": the failure is reported";
        EXPECT_EQ(kept, "the old file") << what;
    }
    EXPECT_GE(refusals_seen, 2) << "the full disk and at least one refused request failed the save";
}

// With the program's resources: a selection that is not made of paths asks first (alert 209; Cancel
// writes nothing and answers 3), and the background record is named "Background".
TEST_F(PsdWriter, ASelectionAsksFirstAndTheBackgroundHasItsName) {
    const std::string resources_file = path("Dialogs.rsr");
    ASSERT_TRUE(dialog_input::compile_resources(std::string(GESSARY_TEST_DATA) + "/../../Resources/main.r",
                                                resources_file));
    const int16_t resources = open_resource_file_path(resources_file, fsRdPerm);
    ASSERT_GE(resources, 0);
    dialog_layer layer;
    ASSERT_NO_FATAL_FAILURE(layer.start());
    set_alerts_silenced(false);
    for (int16_t answer : {2, 1}) {
        SCOPED_TRACE(answer == 1 ? "Save" : "Cancel");
        std::filesystem::remove(path("selected.psd"));
        nativetest::document_holder doc(layered_document(dir_, "selected.psd"));
        doc.c->selection_active = 1;
        const int alerts = layer_alerts_shown(nullptr);
        if (answer == 1)
            dialog_input::press_return();
        else
            dialog_input::press_escape();
        EXPECT_EQ(save(doc.c, true), answer == 1 ? 0 : 3);
        layer_alert_record last;
        EXPECT_EQ(layer_alerts_shown(&last) - alerts, 1);
        EXPECT_NE(std::string(last.text).find("selection cannot be kept"), std::string::npos) << last.text;
        EXPECT_EQ(std::filesystem::exists(path("selected.psd")), answer == 1);
    }
    set_alerts_silenced(true);
    layer.stop();
    if (image_tools::have_imagemagick())
        EXPECT_EQ(image_tools::identify(path("selected.psd") + "[1]", "%l"), "Background");
    close_resource_file(resources);
}

// Save As's dispatcher hands the Photoshop type to the writer; a shape layer becomes a pixel layer of
// its rendition, with its name, covering what the shape fills.
TEST_F(PsdWriter, TheSaveDispatcherWritesPhotoshopFiles) {
    nativetest::document_holder doc(layered_document(dir_, "saved.psd"));
    shape_layer* shape = new_plain_shape();
    ASSERT_TRUE(set_polygon_path(
        shape, {{1 << 16, 1 << 16}, {9 << 16, 1 << 16}, {9 << 16, 8 << 16}, {1 << 16, 8 << 16}}));
    shape->fill_color = 0x00112233;
    shape->flags = shape_flag_filled | (7u << kShapeFillMethodShift);
    shape->name[0] = 3;
    std::memcpy(shape->name + 1, "Box", 3);
    compute_shape_bounds(shape);
    list_insert_after(doc.c->children.prev, as_node(shape));
    set_canvas_type_index(doc.c, kTypePhotoshop);
    set_canvas_save_uncompressed(doc.c, false);
    ASSERT_EQ(save_document_in_format(doc.c, true, false), 0);
    nativetest::document_holder back(reopen(path("saved.psd")));
    ASSERT_NE(back.c, nullptr);
    ASSERT_EQ(list_count(&back.c->children), 4u);
    picture* box = as_picture(as_layer(back.c->children.prev));
    EXPECT_EQ(box->kind, picture_kind_pixel);
    EXPECT_EQ(name_of(box), "Box");
    const std::vector<uint32_t> p = layer_pixels(box);
    const int w = box->bounds.right - box->bounds.left;
    ASSERT_GT(w, 0);
    // Inside the box (canvas 3..6 both ways): the fill colour, covered.
    for (int y = 3; y <= 6; ++y)
        for (int x = 3; x <= 6; ++x) {
            const uint32_t v = p[size_t(y - box->bounds.top) * w + (x - box->bounds.left)];
            EXPECT_EQ(v, 0x00112233u) << x << "," << y;
        }
}

// The colour plug-in writes the export profile into a file of a private folder, which is read into
// resource 1039 and removed with its folder.
std::string& profile_path_given() {
    static std::string p;
    return p;
}
struct export_block {
    suite_message header;
    void* reserved;
    const char* path;
    int32_t kind, zero;
};
int32_t export_plugin_entry(const char* selector, void* message) {
    if (std::string(selector) != "Get Export Profile") return 0;
    auto* m = static_cast<export_block*>(message);
    profile_path_given() = m->path;
    std::ofstream out(m->path, std::ios::binary | std::ios::trunc);
    out << "ICCPROF";
    return m->kind == 1 ? 0 : 1;
}

TEST_F(PsdWriter, TheExportProfileComesFromTheColourPlugIn) {
    const test_colour_plugin colour("export test module", export_plugin_entry);
    nativetest::document_holder doc(layered_document(dir_, "profile.psd"));
    color_plugin_number = colour.number();
    const int16_t result = save(doc.c, true);
    color_plugin_number = 0;
    ASSERT_EQ(result, 0);
    const Bytes profile = resource_of(read_file_bytes("profile.psd"), psd_resource_icc_profile);
    EXPECT_EQ(std::string(profile.begin(), profile.end()), "ICCPROF");
    ASSERT_FALSE(profile_path_given().empty());
    EXPECT_FALSE(std::filesystem::exists(profile_path_given())) << "the profile file is removed";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(profile_path_given()).parent_path()))
        << "with its private folder";
}

} // namespace psdwrite
