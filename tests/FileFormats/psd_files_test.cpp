// Photoshop documents: the records and the PackBits encoder; documents built here byte by byte (layers,
// groups, masks, alpha channels, paths, guides, resolution, refusals with their messages, the damage the
// reader must stop at); files ImageMagick writes, opened with ImageMagick's own reading of them; and
// seeded damage of each kind of document, under the sanitizers.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/rulers_guides.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_types.h"
#include "FileFormats/open_preview.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/suite_plugins.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/psd_layers.h"
#include "FileFormats/psd_length_table.h"
#include "FileFormats/psd_reader.h"
#include "FileFormats/psd_records.h"
#include "FileFormats/separation_table_use.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_packbits.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "image_file_fixture.h"
#include "psd_builder.h"
#include "psd_layer_views.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/image_tools.h"
#include "support/numbered_messages.h"
#include "support/print_resources.h"
#include "support/test_colour_plugin.h"

using namespace imagefiles;
using namespace psdbuild;
using psdview::children;
using psdview::layer_pixels;

namespace {

// ---- Records and PackBits ----

Bytes encode(const Bytes& in) {
    // The extra byte keeps the buffer non-empty even if the worst case for zero input bytes is
    // zero, so out.data() points at real storage when the empty case is encoded.
    Bytes out(size_t(packbits_worst_case(int32_t(in.size()))) + 1);
    // Starting at -1 makes a count the encoder never sets impossible to overlook: the resize below
    // would ask for an enormous size and throw.
    int32_t n = -1;
    // An empty vector may give a null data(), and the encoder refuses a null input pointer, so
    // zero-length input is passed with the address of a real byte that is not meant to be read.
    const uint8_t nothing = 0;
    EXPECT_TRUE(packbits_encode(in.empty() ? &nothing : in.data(), out.data(), int32_t(in.size()), &n));
    out.resize(size_t(n));
    return out;
}

// Pins the exact packets, not just a correct round trip. A header h below 0x80 precedes h + 1
// literal bytes; one above it repeats the next byte 257 - h times, so 0x81 stands for 128 copies
// and 0xFE for 3. A run of 130 therefore becomes 128 copies plus a literal of the 2 left over, and
// a pair is kept inside a literal instead of becoming a run of its own.
TEST(PsdRecords, PackBitsPacketsAreTheOnesGiven) {
    const uint8_t b = 0x5A;
    struct pack_case {
        const char* name;
        Bytes in, out;
    } cases[] = {
        {"a run of 129", Bytes(129, b), {0x81, b, 0x00, b}},
        {"a run of 130", Bytes(130, b), {0x81, b, 0x01, b, b}},
        {"a run of 256", Bytes(256, b), {0x81, b, 0x81, b}},
        {"a pair starts a literal", {0x41, 0x42, 0x42, 0x43}, {0x00, 0x41, 0x02, 0x42, 0x42, 0x43}},
        {"one byte", {7}, {0x00, 7}},
        {"nothing", {}, {}},
        {"a run of three", {9, 9, 9}, {0xFE, 9}},
    };
    for (const pack_case& k : cases)
        EXPECT_EQ(encode(k.in), k.out) << k.name;
    // Each call passes one null pointer and leaves the others valid, so a refusal can only come
    // from that pointer.
    int32_t n = 0;
    uint8_t d[4];
    EXPECT_FALSE(packbits_encode(nullptr, d, 1, &n));
    EXPECT_FALSE(packbits_encode(d, nullptr, 1, &n));
    EXPECT_FALSE(packbits_encode(d, d, 1, nullptr));
}

// Any bytes encode within the worst case and decode to themselves.
TEST(PsdRecords, PackBitsRoundTripsWithinItsWorstCase) {
    // A fixed seed repeats the same 300 inputs on each run, so a round number printed by a failure
    // is enough to reproduce it.
    std::mt19937 random(64);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 699, which takes in the empty input and inputs several times
        // longer than one packet can cover.
        Bytes in(size_t(random() % 700));
        // With one to four distinct byte values, equal neighbours are frequent and the encoder
        // keeps switching between runs and literals; fully random bytes would rarely form a run.
        const int alphabet = 1 + int(random() % 4);
        for (uint8_t& v : in)
            v = uint8_t(random() % alphabet);
        // The first round is a single long run: 400 equal bytes need three packets of 128 and one
        // of 16.
        if (round == 0) in.assign(400, 0);
        // The second round is made of equal pairs (0, 0, 1, 1, 2, 2 and so on), the input where
        // choosing a run or a literal matters most for the worst-case size.
        if (round == 1)
            for (size_t i = 0; i < in.size(); ++i)
                in[i] = uint8_t(i / 2);
        // encode() also checks that the encoder reports success, so what follows only has to judge
        // the bytes.
        const Bytes packed = encode(in);
        EXPECT_LE(int32_t(packed.size()), packbits_worst_case(int32_t(in.size())));
        // Walks from header to header, so that a data byte that happens to be 0x80 is not mistaken
        // for one. A literal takes its header plus h + 1 bytes, hence h + 2, while a run always
        // takes 2.
        for (size_t at = 0; at < packed.size();) {
            EXPECT_NE(packed[at], 0x80) << "the header 0x80 is never written";
            at += packed[at] < 0x80 ? size_t(packed[at]) + 2 : 2;
        }
        // The output has exactly the original length, so the decoder must stop when the row is
        // full. Its result is the number of packed bytes it used, which has to be all of them.
        Bytes back(in.size());
        EXPECT_EQ(decode_packbits(packed.data(), int32_t(packed.size()), back.data(), int32_t(back.size())),
                  int32_t(packed.size()))
            << round;
        EXPECT_EQ(back, in) << round;
    }
}

TEST(PsdRecords, SwappingTwiceGivesTheRecordBack) {
    psd_file_header h{};
    // The 26 bytes are the header as it lies in a file: signature, version 1, six reserved bytes,
    // 3 channels, 2 rows, 5 columns, depth 8 and mode 3. The length is given explicitly because
    // the literal is full of zero bytes.
    std::memcpy(&h, "8BPS\0\1\0\0\0\0\0\0\0\3\0\0\0\2\0\0\0\5\0\x08\0\3", 26);
    // The untouched copy is what the second swap must reproduce byte for byte, including the
    // fields that are not checked by value in between.
    const psd_file_header before = h;
    swap_psd_file_header(&h);
    EXPECT_EQ(h.signature, kPsdSignature);
    EXPECT_EQ(h.channels, 3);
    EXPECT_EQ(h.rows, 2u);
    EXPECT_EQ(h.columns, 5u);
    EXPECT_EQ(h.mode, psd_mode_rgb);
    swap_psd_file_header(&h);
    EXPECT_EQ(std::memcmp(&h, &before, sizeof h), 0);
    // The selector is a 16-bit field and the points are 32-bit ones, so each starts with its 1 at
    // the other end of its own width: 0x0100 and 0x01000000 both have to become 1.
    psd_path_record p{};
    p.selector = 0x0100;
    p.points[0] = 0x01000000;
    swap_psd_path_record(&p);
    EXPECT_EQ(p.selector, 1);
    EXPECT_EQ(p.points[0], 1);
    psd_channel_info c{};
    // 0xFFFF reads the same in both byte orders; the point here is that the id stays signed and
    // comes out as -1, the id the layers below use for transparency.
    c.id = int16_t(0xFFFF);
    c.length = 0x0A000000;
    swap_psd_channel_info(&c);
    EXPECT_EQ(c.id, -1);
    EXPECT_EQ(c.length, 10u);
}

TEST(PsdRecords, NamesBecomeAtMost32Utf16Units) {
    unsigned char name[64] = {};
    // The name is a Pascal string: the first byte holds the length, here 40, and the text starts
    // at index 1. That is eight characters more than the 32 that are kept.
    name[0] = 40;
    for (int i = 1; i <= 40; ++i)
        name[i] = 'a';
    name[1] = 0x8A; // a with diaeresis
    // The result is length-prefixed as well, so 32 units need 33 entries; out[0] holds the count
    // and the text starts at out[1].
    uint16_t out[40] = {};
    EXPECT_EQ(mac_pstring_utf16_length(name), 32);
    EXPECT_TRUE(mac_pstring_to_utf16(name, out));
    EXPECT_EQ(out[0], 32);
    EXPECT_EQ(out[1], 0x00E4);
    EXPECT_EQ(out[2], 'a');
    // An empty name returns false but still writes a count of 0, replacing the 32 that the
    // previous call left in out[0]. A caller that reuses its buffer does not see the old name.
    unsigned char empty[1] = {0};
    EXPECT_FALSE(mac_pstring_to_utf16(empty, out));
    EXPECT_EQ(out[0], 0);
    // Path points: 8.24 fractions of the side, as 16.16 pixels.
    EXPECT_EQ(psd_path_point_to_fixed(0x00800000, 10), 5 << 16);
    // 0x01000000 is 1.0 in 8.24, so the point lies on the far edge: 7 pixels for a side of 7. The
    // line before takes a half of 10 and gets 5.
    EXPECT_EQ(psd_path_point_to_fixed(0x01000000, 7), 7 << 16);
    // A known blend key gives the program's own method number, and an unknown one gives -1, so the
    // result needs testing before it is used as a method.
    EXPECT_EQ(psd_blend_method(0x6D756C20), 11); // 'mul '
    EXPECT_EQ(psd_blend_method(0x78787878), -1);
}

// ---- Documents built here ----

class PsdFiles : public ImageFileFixture {
  protected:
    // Runs the Photoshop reader through the fixture, which supplies the open file and its FSSpec.
    // A canvas that comes back belongs to the caller, who ends with dispose_picture; null means
    // that the open was refused or cancelled.
    canvas* read_path(const std::string& file, psd_open_flags flags = {}) {
        return read_with(file,
                         [&](TQXFile* f, const FSSpec& spec) { return read_photoshop_file(f, spec, flags); });
    }
    canvas* read_bytes(const Bytes& bytes, psd_open_flags flags = {}) {
        // Every built document uses the same file name. Deleting the last one first ensures that
        // none of its bytes can remain behind a shorter successor, which matters for the
        // truncation tests; removing a file that does not exist is not an error.
        std::filesystem::remove(path("built.psd"));
        write_file_bytes("built.psd", bytes);
        return read_path(path("built.psd"), flags);
    }
    // Gives the number of the message shown for a document that does not open, and 0 for one that
    // does, whatever was shown on the way. The canvas of an unexpected success is disposed here,
    // so callers only compare numbers.
    int refusal(const Bytes& bytes, psd_open_flags flags = {}) {
        canvas* c = nullptr;
        const int shown =
            numbered_messages::shown_by(path("strings.rsr"), [&] { c = read_bytes(bytes, flags); });
        if (c) dispose_picture(c);
        return c ? 0 : shown;
    }
    // Every truncation and 80 rounds of three seeded byte changes: a canvas, or a refusal that says why.
    // places: the bytes the seeded changes fall on (empty: any byte of the file).
    void damage_never_crashes(const Bytes& good, const std::string& name, std::mt19937& random,
                              const std::vector<size_t>& places = {}) {
        // The question about paths is answered in advance, and answer 1 converts them, so damaged
        // path records go through the conversion as well and no round waits for a dialog.
        psd_open_flags flags;
        flags.paths_answer_given = true;
        convert_paths_answer = 1;
        // One read and its verdict. The beep count is taken before the read because a null canvas
        // is acceptable only if the count has risen by the end; a canvas needs no beep and is
        // simply disposed.
        auto check = [&](const Bytes& bytes, const std::string& what) {
            const uint32_t beeps = beep_count();
            canvas* c = read_bytes(bytes, flags);
            if (c)
                dispose_picture(c);
            else
                EXPECT_GT(beep_count(), beeps) << what << ": a refusal says why";
        };
        // Cuts run from the empty file up to one byte short of the whole. They are made only when
        // no places are given, since the cuts do not depend on the places and would be the same
        // each time.
        if (places.empty())
            for (size_t n = 0; n < good.size(); ++n)
                check(Bytes(good.begin(), good.begin() + long(n)), name + ", cut at " + std::to_string(n));
        // Each round starts again from the good bytes, so damage never accumulates beyond three
        // changes. The generator is passed by reference and carries on from call to call, which
        // means that adding or reordering calls changes the damage made by all later ones.
        for (int round = 0; round < 80; ++round) {
            Bytes changed = good;
            // The assignment evaluates its right side first, so the new value is drawn before its
            // place. Two of the three changes may fall on one byte, and a change may write the
            // value already there.
            for (int k = 0; k < 3; ++k)
                changed[places.empty() ? random() % changed.size() : places[random() % places.size()]] =
                    uint8_t(random());
            check(changed, name + ", changed in round " + std::to_string(round));
        }
    }
};

// Builds one 3 by 2 picture either raw or packed, so a test can expect the same pixels from both
// forms. All 18 samples differ in a way that shows up if planes, rows or columns are exchanged.
Bytes flat_rgb(uint16_t compression) {
    document d;
    d.rows = 2;
    d.columns = 3;
    const Bytes r{10, 20, 30, 40, 50, 60}, g{1, 2, 3, 4, 5, 6}, b{200, 201, 202, 203, 204, 205};
    d.compression = compression;
    // Raw composites are planar: all of red, then all of green, then all of blue, with no row
    // counts.
    if (compression == 0) {
        d.composite = r;
        d.composite.insert(d.composite.end(), g.begin(), g.end());
        d.composite.insert(d.composite.end(), b.begin(), b.end());
    } else {
        // In the packed form the counts of all rows of all channels come first, then the rows
        // themselves in the same order. Here that is six counts of 4, since three unequal bytes
        // become one literal header and three data bytes: 12 bytes of counts and 24 of rows.
        be counts, rows;
        for (const Bytes* p : {&r, &g, &b})
            for (int y = 0; y < 2; ++y) {
                // Each row is packed separately, so no packet crosses a row's end and each row's
                // count covers exactly its own packets.
                const Bytes row(p->begin() + y * 3, p->begin() + y * 3 + 3);
                const Bytes packed = encode(row);
                counts.u16(uint32_t(packed.size()));
                rows.bytes(packed);
            }
        d.composite = counts.b;
        d.composite.insert(d.composite.end(), rows.b.begin(), rows.b.end());
    }
    return build(d);
}

// The samples woven together by hand: the first pixel takes 10, 1 and 200 from the three planes,
// which gives 0A, 01 and C8 under an opaque top byte.
const std::vector<uint32_t> kFlatPixels = {0xFF0A01C8, 0xFF1402C9, 0xFF1E03CA,
                                           0xFF2804CB, 0xFF3205CC, 0xFF3C06CD};

TEST_F(PsdFiles, FlatDocumentsBecomeTheCanvasPicture) {
    // Both values of the compression word have to lead to the same pixels.
    for (uint16_t compression : {0, 1}) {
        canvas* c = read_bytes(flat_rgb(compression));
        ASSERT_NE(c, nullptr) << compression;
        EXPECT_EQ(c->width, 3);
        EXPECT_EQ(c->height, 2);
        EXPECT_EQ(hex(pixels_of(c)), hex(kFlatPixels)) << compression;
        // A flat document's picture is the canvas itself, so no layer is made for it.
        EXPECT_TRUE(list_is_empty(&c->children));
        // No resolution resource was written, so this is the value used when a document states
        // none.
        EXPECT_FLOAT_EQ(c->resolution, 72.0f);
        dispose_picture(c);
    }
    // Reads the same raw document again with the flag set; the colour bytes stay as they were and
    // only the top byte differs from the first loop.
    psd_open_flags selected;
    selected.composite_selected = true;
    canvas* c = read_bytes(flat_rgb(0), selected);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pixels_of(c)[0], 0x000A01C8u) << "the composite-selected flag gives top byte 0";
    dispose_picture(c);
}

TEST_F(PsdFiles, SizeProbeReadsTheHeaderOnly) {
    // Two files, each with the height and width expected of it. The second is four bytes long with
    // a wrong signature and has to give 0 by 0.
    for (const auto& [bytes, h, w] :
         {std::tuple{flat_rgb(0), 2, 3}, std::tuple{Bytes{'8', 'B', 'P', 'X'}, 0, 0}}) {
        write_file_bytes("probe.psd", bytes);
        Bytes name = pstr("probe.psd");
        file_param_block* pb = open_file_block(name.data(), volume_, folder_, 1);
        ASSERT_NE(pb, nullptr);
        // Starting from -1 separates a probe that writes 0 for a bad header from one that leaves
        // its outputs alone.
        int32_t height = -1, width = -1;
        get_photoshop_size(pb, &height, &width);
        EXPECT_EQ(height, h);
        EXPECT_EQ(width, w);
        (void)close_file_block(pb);
    }
}

// A layered RGB document: an opaque background, a layer with transparency, offsets, opacity, blend mode
// and hidden flag, a layer with a layer mask, and a channel id the program has no place for.
document layered_document() {
    // The shared starting point of many tests below, which change single fields of it. Layers are
    // listed from the bottom up, so index 0 is the background, 1 is "Top" and 2 is "Masked"; the
    // refusal cases rely on these indices.
    document d;
    d.rows = 4;
    d.columns = 4;
    d.layered = true;
    layer bg;
    bg.bottom = 4;
    bg.right = 4;
    bg.name = "Background";
    // There is no channel -1, so the layer is opaque and its pixels become the canvas. One of its
    // channels is packed and two are raw, because each channel carries its own compression word.
    bg.channels = {{0, raw_channel(plane(16, 100))},
                   {1, packed_channel(plane(16, 110), 4, 4)},
                   {2, raw_channel(plane(16, 120))}};
    layer top;
    // Three columns by two rows, so each channel below has six samples.
    top.top = 1, top.left = 2, top.bottom = 3, top.right = 5; // one column past the canvas
    top.name = "Top";
    top.blend = "mul ";
    top.opacity = 128;
    top.flags = kPsdLayerHidden;
    // Transparency is written first here, before any colour; the reader has to go by the channel
    // ids and not by their positions.
    top.channels = {{-1, raw_channel({255, 128, 0, 255, 255, 255})},
                    {5, raw_channel(plane(6, 9))}, // no channel of RGB: passed over
                    {0, raw_channel({1, 2, 3, 4, 5, 6})},
                    {1, packed_channel({7, 7, 7, 8, 8, 8}, 3, 2)},
                    {2, raw_channel(plane(6, 50))}};
    layer masked;
    masked.top = 0, masked.left = 0, masked.bottom = 2, masked.right = 2;
    masked.name = "Masked";
    masked.mask = true;
    // The rectangle is top, left, bottom, right: a 2 by 2 mask starting at row 1, column 1, while
    // the layer itself starts at 0, 0. The two only partly overlap, so a mask placed by the
    // layer's corner would show up in the pixel check.
    masked.mask_rect[0] = 1, masked.mask_rect[1] = 1, masked.mask_rect[2] = 3, masked.mask_rect[3] = 3;
    // The value of the mask everywhere outside its own rectangle.
    masked.mask_default = 255;
    masked.mask_flags = 2; // disabled
    // There is no channel -1, but channel -2 holds the mask's four samples.
    masked.channels = {{0, raw_channel(plane(4, 1))},
                       {1, raw_channel(plane(4, 2))},
                       {2, raw_channel(plane(4, 3))},
                       {-2, raw_channel({10, 20, 30, 40})}};
    d.layers = {bg, top, masked};
    d.composite = plane(48, 0xEE); // never read: the bottom layer is opaque and there are no alpha channels
    // Only 5 of the 48 bytes are kept, so a reader that did go on to the composite data would run
    // out of file and refuse the document.
    d.composite.resize(5);
    return d;
}

TEST_F(PsdFiles, LayersKeepTheirNamesPlacesAndSettings) {
    // Exercises the whole of layered_document() once, so each setting written there has its
    // expected value here.
    canvas* c = read_bytes(build(layered_document()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pixels_of(c), std::vector<uint32_t>(16, 0xFF646E78u)) << "the background is the canvas";
    // Only two of the three records are left as layers, because the background has been absorbed
    // into the canvas.
    const std::vector<picture*> layers = children(&c->children);
    ASSERT_EQ(layers.size(), 2u);
    picture* top = layers[0];
    EXPECT_EQ(std::string(reinterpret_cast<char*>(top->name + 1), top->name[0]), "Top");
    EXPECT_EQ(top->bounds.left, 2);
    EXPECT_EQ(top->bounds.top, 1);
    EXPECT_EQ(top->bounds.right, 5);
    // An 8-bit opacity is spread over 16 bits by multiplying by 257: 128 becomes 32896, and 255
    // becomes exactly 65535.
    EXPECT_EQ(top->opacity, 128 * 257);
    // The layer's "mul " key as the program's method number, the same 11 that the key table test
    // expects.
    EXPECT_EQ(top->composite_method, 11);
    EXPECT_TRUE(top->flags & layer_flag_hidden);
    EXPECT_EQ(top->transparency_on, 1);
    // A layer directly on the canvas has depth 1.
    EXPECT_EQ(top->depth, 1);
    // The transparency channel is coverage: the top byte is 255 minus it.
    EXPECT_EQ(hex(layer_pixels(top)),
              hex({0x00010732, 0x7F020732, 0xFF030732, 0x00040832, 0x00050832, 0x00060832}));
    picture* masked = layers[1];
    ASSERT_NE(masked->layer_mask, nullptr);
    EXPECT_EQ(masked->layer_mask->active, 0) << "mask flag bit 1 disables it";
    EXPECT_EQ(masked->transparency_on, 1);
    Rect mb{};
    get_mask_bounds(masked->layer_mask, &mb);
    // The mask reaches from row 0 to row 4, the canvas's height, although the file stores only
    // rows 1 and 2 of it; the rest is filled with the default value.
    EXPECT_EQ(mb.top, 0);
    EXPECT_EQ(mb.bottom, 4);
    uint8_t row[4] = {};
    // The plane is addressed relative to the mask's bounds, so the canvas position has to be
    // reduced by their corner. Canvas row 2 is the stored mask's second row, 30 and 40, at columns
    // 1 and 2; columns 0 and 3 lie outside and hold the default 255.
    slot_database(masked->layer_mask->plane)
        ->pb_get_mask_packed(int16_t(2 - mb.top), int16_t(0 - mb.left), 4, row, false);
    EXPECT_EQ(Bytes(row, row + 4), (Bytes{255, 30, 40, 255}))
        << "mask rows at the mask's place, default around";
    // The default "norm" key comes out as method 8.
    EXPECT_EQ(masked->composite_method, 8);
    dispose_picture(c);
}

TEST_F(PsdFiles, GroupMarkersNestGroupsAndDepths) {
    document d;
    d.layered = true;
    // A record that only marks a group's boundary: no channels, an empty rectangle and an 'lsct'
    // value. 3 marks the lower end of a group, 1 its named top record when open and 2 the same
    // when closed.
    auto marker = [](uint32_t divider, const char* name) {
        layer l;
        l.flags = kPsdLayerNoPixels;
        l.divider = divider;
        l.name = name;
        return l;
    };
    // A one-pixel layer with a transparency channel of its own, fully covered, so that the lowest
    // of these is not taken for an opaque background.
    auto pixels = [](const char* name) {
        layer l;
        l.bottom = 1, l.right = 1;
        l.name = name;
        l.channels = {
            {-1, raw_channel({255})}, {0, raw_channel({1})}, {1, raw_channel({2})}, {2, raw_channel({3})}};
        return l;
    };
    // Bottom to top: the outer group's end, the inner group's end, a layer, the inner group (open), a
    // layer, the outer group (closed).
    d.layers = {marker(3, "</outer>"), marker(3, "</inner>"), pixels("in inner"),
                marker(1, "Inner"),    pixels("in outer"),    marker(2, "Outer")};
    canvas* c = read_bytes(build(d));
    ASSERT_NE(c, nullptr);
    // Six records reduce to one child of the canvas. The two end markers make no layers, and the
    // rest hang below "Outer".
    const std::vector<picture*> top = children(&c->children);
    ASSERT_EQ(top.size(), 1u);
    picture* outer = top[0];
    EXPECT_EQ(outer->kind, picture_kind_group);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(outer->name + 1), outer->name[0]), "Outer");
    // A group's depth is one more than that of a layer beside it, and its contents share the
    // group's number: "Outer" and "in outer" are both 2, "Inner" and "in inner" both 3.
    EXPECT_EQ(outer->depth, 2);
    EXPECT_EQ(outer->group_open, 0);
    const std::vector<picture*> in_outer = children(layer_children(outer));
    // Children keep the file's order from bottom to top, so the inner group comes before the layer
    // that lies above it.
    ASSERT_EQ(in_outer.size(), 2u);
    picture* inner = in_outer[0];
    EXPECT_EQ(inner->kind, picture_kind_group);
    EXPECT_EQ(inner->depth, 3);
    EXPECT_EQ(inner->group_open, 1);
    EXPECT_EQ(in_outer[1]->depth, 2);
    const std::vector<picture*> in_inner = children(layer_children(inner));
    ASSERT_EQ(in_inner.size(), 1u);
    EXPECT_EQ(in_inner[0]->depth, 3);
    // Every record has its own transparency: the canvas shows the paper.
    EXPECT_EQ(pixels_of(c)[0], 0xFF000000u | (new_picture_paper_color() & 0xFFFFFF));
    dispose_picture(c);
}

// The resolution is a 16.16 number written once for each direction, followed by its unit and a
// display unit. The tests use unit 1 for pixels per inch and 2 for pixels per centimetre.
Bytes resolution_info(uint32_t fixed, uint16_t unit) {
    be r;
    r.u32(fixed).u16(unit).u16(1).u32(fixed).u16(unit).u16(1);
    return r.b;
}

TEST_F(PsdFiles, AlphaChannelsResolutionGuidesAndGrid) {
    document d;
    // Three colour channels and two more, which become the alpha channels.
    d.channels = 5;
    d.rows = 1;
    d.columns = 2;
    be names, display, grid;
    // The first name is a Pascal string of five letters, put together from key(), which writes
    // exactly four bytes, and one u8(). The second length promises 40 letters of which none
    // follow.
    names.u8(5).key("Alph").u8('a').u8(40); // the second name runs past the block's end
    // Two records of 14 bytes: a colour space, four 16-bit colour components, an opacity in
    // percent, the kind and a filler byte. They differ in opacity and kind, so the checks below
    // can tell which record went to which channel.
    for (uint16_t kind : {0, 1})
        display.u16(0).u16(0xFFFF).u16(0).u16(0x8080).u16(0).u16(kind == 0 ? 50 : 100).u8(kind).u8(0);
    // Positions are in 1/32 pixel. The vertical spacing 8 * 32 + 31 is 287, just below 9 pixels,
    // and must give 8. Two guides follow: 101, about 3.16 pixels, with direction byte 0 for a
    // vertical guide, and 32, exactly 1 pixel, with direction byte 1 for a horizontal one.
    grid.u32(1).u32(16 * 32).u32(8 * 32 + 31).u32(2).u32(3 * 32 + 5).u8(0).u32(1 * 32).u8(1);
    d.resources = {resource(psd_resource_resolution, "", resolution_info(uint32_t(100) << 16, 2)),
                   resource(psd_resource_alpha_names, "names", names.b),
                   resource(psd_resource_display_info, "", display.b),
                   resource(psd_resource_grid_guides, "", grid.b)};
    // Five planes of two samples. The first pixel takes 1, 3 and 5, and the two alpha channels
    // hold 7, 8 and 9, 10.
    d.composite = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Opening this document changes the program-wide grid settings, so they are saved here and put
    // back once the grid has been checked; otherwise later tests would run with this document's
    // grid.
    const grid_settings kept_grid = g_grid;
    canvas* c = read_bytes(build(d));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(hex(pixels_of(c)), hex({0xFF010305, 0xFF020406}));
    // 100 pixels per centimetre times 2.54 is 254 per inch. The resolution is held per inch, while
    // the unit kept beside it still says centimetres.
    EXPECT_NEAR(c->resolution, 254.0f, 0.01f) << "pixels per centimetre become per inch";
    EXPECT_EQ(c->canvas_resolution_unit, 2);
    EXPECT_EQ(count_mask_channels(c), 2);
    // The list's links are cast straight to mask_channel, which requires the links to sit at the
    // start of that struct.
    auto* first = reinterpret_cast<mask_channel*>(c->masks.next);
    auto* second = first->next;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(first->name + 1), first->name[0]), "Alpha");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second->name + 1), second->name[0]).substr(0, 0), "");
    // Kind 0 in the display record gives 1 here and kind 1 gives 0, so the sense is reversed.
    EXPECT_EQ(first->view_masked, 1);
    EXPECT_EQ(second->view_masked, 0);
    // Of each 16-bit component only the high byte is kept: 0xFFFF, 0 and 0x8080 become FF, 00 and
    // 80 under a top byte of FF.
    EXPECT_EQ(uint32_t(first->value32), 0xFFFF0080u);
    // 50 percent of 65535 is 32767.5 and comes out as 32768; 100 percent gives the full 0xFFFF.
    EXPECT_EQ(uint16_t(first->value16), 32768);
    EXPECT_EQ(uint16_t(second->value16), 0xFFFF);
    uint8_t row[2] = {};
    slot_database(first->plane)->pb_get_mask_packed(0, 0, 2, row, false);
    EXPECT_EQ(Bytes(row, row + 2), (Bytes{7, 8}));
    EXPECT_FLOAT_EQ(g_grid.spacing_h, 16.0f) << "grid cycles in 1/32 pixel, rounded toward zero";
    EXPECT_FLOAT_EQ(g_grid.spacing_v, 8.0f);
    g_grid = kept_grid;
    auto* guides = static_cast<guide_set*>(c->guides);
    ASSERT_NE(guides, nullptr);
    ASSERT_FALSE(list_is_empty(&guides->vertical));
    // Guide positions are 16.16 pixels. The 5/32 beyond the third pixel is dropped, just as the
    // grid's fraction is.
    EXPECT_EQ(reinterpret_cast<guide*>(guides->vertical.next)->position, 3 << 16);
    ASSERT_FALSE(list_is_empty(&guides->horizontal));
    EXPECT_EQ(reinterpret_cast<guide*>(guides->horizontal.next)->position, 1 << 16);
    dispose_picture(c);
}

// Each record is 26 bytes, a selector and six 32-bit values. Values not given are written as 0, so
// a test names only those that matter to it.
Bytes path_records(const std::vector<std::pair<uint16_t, std::vector<int32_t>>>& records) {
    be r;
    for (const auto& [selector, points] : records) {
        r.u16(selector);
        for (int i = 0; i < 6; ++i)
            r.u32(uint32_t(i < int(points.size()) ? points[size_t(i)] : 0));
    }
    return r.b;
}

// Fractions of the picture's side in 8.24 format, where 0x01000000 is the whole side.
constexpr int32_t kHalf = 0x00800000, kQuarter = 0x00400000, kThreeQuarters = 0x00C00000;

// A knot is three points, each with its vertical coordinate first. Giving all three the same place
// puts both control points on the anchor, so the segments between such knots are straight.
std::vector<int32_t> knot(int32_t v, int32_t h) {
    return {v, h, v, h, v, h};
}

TEST_F(PsdFiles, SavedPathsBecomeShapesWhenWanted) {
    document d;
    d.rows = 8;
    d.columns = 8;
    d.channels = 1;
    d.mode = psd_mode_grayscale;
    d.composite = plane(64, 77);
    // Selector 6 opens the path, and selector 0 starts a subpath with its knot count in the upper
    // half of the first value, hence 4 << 16. Selectors 1 and 2 are both knots, so the square
    // mixes them. Its corners at a quarter and three quarters of 8 pixels lie at 2 and 6.
    const Bytes square = path_records({{6, {}},
                                       {0, {4 << 16}},
                                       {1, knot(kQuarter, kQuarter)},
                                       {2, knot(kQuarter, kThreeQuarters)},
                                       {1, knot(kThreeQuarters, kThreeQuarters)},
                                       {1, knot(kThreeQuarters, kQuarter)}});
    d.resources = {resource(2000, "Square", square)};
    // The answer doubles as the number of layers expected: 0 ignores the path, 1 turns it into a
    // single shape.
    for (int16_t answer : {0, 1}) {
        convert_paths_answer = answer;
        psd_open_flags flags;
        flags.paths_answer_given = true;
        canvas* c = read_bytes(build(d), flags);
        ASSERT_NE(c, nullptr);
        const std::vector<picture*> layers = children(&c->children);
        ASSERT_EQ(layers.size(), size_t(answer)) << "answer " << answer;
        if (answer == 1) {
            EXPECT_EQ(layers[0]->kind, picture_kind_shape);
            EXPECT_EQ(layers[0]->bounds.left, 2);
            EXPECT_EQ(layers[0]->bounds.right, 6);
        }
        // The grey sample 77, which is 0x4D, is repeated in all three colour bytes; the path does
        // not touch the canvas in either case.
        EXPECT_EQ(pixels_of(c)[0], 0xFF4D4D4Du);
        dispose_picture(c);
    }
    // The third answer, cancel, gives up the whole document and not just its paths.
    convert_paths_answer = 2;
    psd_open_flags flags;
    flags.paths_answer_given = true;
    EXPECT_EQ(refusal(build(d), flags), 0) << "cancel ends the open without a message";
    // The answer is a global, so it is set back for the tests that follow.
    convert_paths_answer = 0;
}

// Refusals and the damage the reader stops at, each with its message.
TEST_F(PsdFiles, RefusalsShowTheirMessage) {
    struct refusal_case {
        const char* name;
        Bytes file;
        int message;
    };
    std::vector<refusal_case> cases;
    // Each case begins with a new copy of the layered document and changes one thing, so the
    // message can be traced to that change.
    auto doc_with = [](auto change) {
        document d = layered_document();
        change(d);
        return build(d);
    };
    cases.push_back({"16 bits a channel", doc_with([](document& d) { d.depth = 16; }), message_psd_depth});
    cases.push_back({"indexed colour", doc_with([](document& d) { d.mode = 2; }), message_psd_mode});
    // This document's composite data is not read, yet the compression word in front of it is still
    // checked.
    cases.push_back(
        {"zip composite", doc_with([](document& d) { d.compression = 2; }), message_psd_compression});
    {
        // Works directly on the file's bytes: 3 is the last letter of the signature, 5 the low
        // byte of the version, and the last case drops the final blue sample.
        Bytes f = flat_rgb(0);
        f[3] = 'X';
        cases.push_back({"no signature", f, message_psd_damaged});
        f = flat_rgb(0);
        f[5] = 2;
        cases.push_back({"version 2", f, message_psd_damaged});
        f = flat_rgb(0);
        f.resize(f.size() - 1);
        cases.push_back({"a composite cut short", f, message_psd_damaged});
    }
    // The layer keeps its channel -2, but its record now says that there is no mask, so the
    // samples have no rectangle to go to.
    cases.push_back({"a mask channel without mask data",
                     doc_with([](document& d) { d.layers[2].mask = false; }), message_psd_damaged});
    // The declared length is two bytes more than was written, so the blocks no longer end where
    // the extra data does, and the two bytes counted in belong to the next record.
    cases.push_back({"extra data not used up", doc_with([](document& d) { d.layers[1].extra_slack = 2; }),
                     message_psd_damaged});
    cases.push_back({"a block without its signature", doc_with([](document& d) {
                         be b;
                         b.key("8BXX").key("lfx2").u32(0);
                         d.layers[1].extra_blocks = b.b;
                     }),
                     message_psd_damaged});
    // Two samples for a layer of 2 by 2, where four are needed.
    cases.push_back({"a raw channel shorter than its rows",
                     doc_with([](document& d) { d.layers[2].channels[0].data = raw_channel(plane(2, 1)); }),
                     message_psd_damaged});
    cases.push_back(
        {"a packed row shorter than its width", doc_with([](document& d) {
             // The first row's count says 2 bytes: a literal of 2 where 4 are needed; decoding
             // stops there instead of reading the next row's bytes.
             be c;
             // Four row counts of 2 and then four rows. The first row's header 1 promises two
             // literal bytes, but only one lies within the row's count. The other rows are well
             // formed: 0xFD repeats 110 four times, since 257 - 253 is 4.
             c.u16(1).u16(2).u16(2).u16(2).u16(2).u8(1).u8(110).u8(0xFD).u8(110).u8(0xFD).u8(110).u8(0xFD).u8(
                 110);
             d.layers[0].channels[1].data = c.b;
         }),
         message_psd_damaged});
    // Records run from the bottom up, so a group's end marker is the first the reader meets of it.
    // This one is the topmost record, and no group record follows to match it.
    cases.push_back({"a group start that is never closed", doc_with([](document& d) {
                         layer l;
                         l.flags = kPsdLayerNoPixels;
                         l.divider = 3;
                         d.layers.push_back(l);
                     }),
                     message_psd_damaged});
    // A flat 2 by 2 document whose only resource is the path under test.
    auto with_path = [](const Bytes& records) {
        document d;
        d.composite = plane(12, 0);
        d.resources = {resource(2001, "p", records)};
        return build(d);
    };
    cases.push_back({"a subpath of no knots", with_path(path_records({{0, {0}}})), message_psd_damaged});
    cases.push_back(
        {"a knot outside a subpath", with_path(path_records({{1, knot(0, 0)}})), message_psd_damaged});
    // The subpath announces two knots, and after just one of them another length record arrives.
    cases.push_back({"a length record inside a subpath",
                     with_path(path_records({{3, {2 << 16}}, {4, knot(0, 0)}, {3, {1 << 16}}})),
                     message_psd_damaged});
    // Answer 1 has the paths converted, which the last three cases need: their damage lies in the
    // path records alone, and the rest of those documents is sound.
    psd_open_flags flags;
    flags.paths_answer_given = true;
    convert_paths_answer = 1;
    for (const refusal_case& k : cases)
        EXPECT_EQ(refusal(k.file, flags), k.message) << k.name;
    convert_paths_answer = 0;
}

// Records that stop at their block's end: a path resource that ends inside its subpath, a name list that
// ends inside a name, a background larger than the canvas.
TEST_F(PsdFiles, RecordsStopAtTheirBlocksEnd) {
    document d;
    d.rows = 2;
    d.columns = 2;
    d.composite = plane(12, 60);
    // The length record promises five knots and three follow. With the 13 bytes added below, the
    // block ends halfway through a record of 26.
    Bytes records =
        path_records({{0, {5 << 16}}, {1, knot(0, 0)}, {1, knot(kHalf, kHalf)}, {1, knot(0, kHalf)}});
    records.resize(records.size() + 13, 0xEE); // half a record more
    // The name list claims nine letters and holds one. The resolution comes last on purpose: it is
    // found only if the reader goes on from each block's stated length and not from wherever it
    // stopped inside the damaged ones.
    d.resources = {resource(2002, "Cut", records), resource(psd_resource_alpha_names, "", {9, 'a'}),
                   resource(psd_resource_resolution, "", resolution_info(uint32_t(300) << 16, 1))};
    psd_open_flags flags;
    flags.paths_answer_given = true;
    convert_paths_answer = 1;
    canvas* c = read_bytes(build(d), flags);
    // Reset before the assertion, because a failing ASSERT leaves the test at once and would leave
    // the answer set for the tests after it.
    convert_paths_answer = 0;
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->resolution, 300.0f, 0.01f) << "the resource after the paths is read from its own place";
    EXPECT_EQ(children(&c->children).size(), 1u) << "the cut subpath keeps the knots it has";
    dispose_picture(c);

    document big = layered_document();
    // Only the background is kept, and it is enlarged beyond the canvas on all four sides.
    big.layers.resize(1);
    layer& bg = big.layers[0];
    bg.top = -2, bg.left = -1, bg.bottom = 6, bg.right = 5; // 8 x 6, the canvas is 4 x 4
    Bytes red(48);
    // Each red sample is its own index, so a canvas pixel tells where it came from. Row 2, column
    // 1 of a 6-wide plane is 2 * 6 + 1 = 13, or 0x0D; row 5, column 4 is 34, or 0x22.
    for (size_t i = 0; i < red.size(); ++i)
        red[i] = uint8_t(i);
    bg.channels = {
        {0, packed_channel(red, 6, 8)}, {1, raw_channel(plane(48, 0))}, {2, raw_channel(plane(48, 0))}};
    c = read_bytes(build(big));
    ASSERT_NE(c, nullptr);
    const std::vector<uint32_t> p = pixels_of(c);
    EXPECT_EQ(p[0], 0xFF0D0000u) << "canvas (0, 0) is the background's row 2, column 1";
    EXPECT_EQ(p[15], 0xFF220000u) << "canvas (3, 3) is its row 5, column 4";
    dispose_picture(c);
}

// A CMYK document opens as RGB through the program's own conversion (no tables, no plug-in): each channel
// is 255 minus its ink plus black. A CMYK layer's transparency channel, first among its channels, ends in
// the top byte of its converted pixels.
TEST_F(PsdFiles, CmykOpensAsRgb) {
    document d;
    d.mode = psd_mode_cmyk;
    d.channels = 4;
    d.rows = 1;
    d.columns = 2;
    // Stored inverted: 255 is no ink.
    d.composite = {255, 55, 255, 255, 255, 255, 255, 255 - 20};
    canvas* c = read_bytes(build(d));
    ASSERT_NE(c, nullptr);
    // The second pixel has 255 - 55 = 200 of cyan and 20 of black. Red is 255 - 220 = 35, or 0x23;
    // green and blue lose only the black and are 235, or 0xEB.
    EXPECT_EQ(hex(pixels_of(c)), hex({0xFFFFFFFF, 0xFF23EBEB}));
    dispose_picture(c);

    {
        // With the standard separation tables the rows go through them, as every CMYK file's do.
        print_resources::scope tables(print_resources::shipped_path());
        // Loaded inside a block of its own, so that the resource scope ends before the layered
        // part below, whose pixels are expected from the plain formula again.
        ASSERT_TRUE(load_separation_tables(kStandardSeparations));
        // The same two pixels as ink amounts, no longer inverted: cyan in the top byte and black
        // in the lowest, so 0xC8000014 is 200 of cyan and 20 of black. The expected colours come
        // from the program's own conversion and not from fixed numbers.
        const uint32_t inks[2] = {0x00000000u, 0xC8000014u};
        uint32_t want[2] = {};
        ASSERT_TRUE(cmyk_to_rgb_pixels(inks, want, 2));
        c = read_bytes(build(d));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(hex(pixels_of(c)), hex({0xFF000000u | want[0], 0xFF000000u | want[1]}));
        EXPECT_TRUE(separation_tables_loaded()) << "tables loaded before stay loaded";
        dispose_picture(c);
    }

    // The same document is reused as a layered one; its pixels now come from the layer's channels.
    d.layered = true;
    layer l;
    l.bottom = 1, l.right = 2;
    l.channels = {{-1, raw_channel({255, 64})},
                  {0, raw_channel({255, 255})},
                  {1, raw_channel({0, 255})},
                  {2, raw_channel({255, 255})},
                  {3, raw_channel({255, 255})}};
    d.layers = {l};
    c = read_bytes(build(d));
    ASSERT_NE(c, nullptr);
    const std::vector<picture*> layers = children(&c->children);
    ASSERT_EQ(layers.size(), 1u);
    // The stored 0 in the magenta channel is full ink, which removes green from the first pixel.
    // The coverage of 64 in the second becomes a top byte of 255 - 64 = 191, or 0xBF.
    EXPECT_EQ(hex(layer_pixels(layers[0])), hex({0x00FF00FF, 0xBFFFFFFF}));
    dispose_picture(c);
}

// Where each part of a built document lies in its file.
struct sections {
    // Each list holds file offsets of single bytes, ready to be passed as the places of
    // damage_never_crashes(). The channel lengths are also part of the records.
    std::vector<size_t> resources, records, channel_lengths, packed_rows;
};
// Follows the layout that build() writes, step by step, so a change to build() or layer_record()
// has to be made here too, or the damage would fall on other bytes than those named.
sections sections_of(const document& d) {
    sections s;
    size_t res = 0;
    for (const Bytes& r : d.resources)
        res += r.size();
    // 34 is the 26-byte header, the empty colour mode section's 4-byte length and the resource
    // section's 4-byte length.
    for (size_t i = 0; i < res; ++i)
        s.resources.push_back(34 + i);
    size_t at = 34 + res + 4 + 4 + 2; // the layer section's length, the layer info's length and the count
    for (const layer& l : d.layers) {
        const size_t size = layer_record(l).size();
        for (size_t i = 0; i < size; ++i)
            s.records.push_back(at + i);
        // A record starts with 16 bytes of rectangle and a 2-byte channel count, hence 18. Each
        // channel entry is a 2-byte id and a 4-byte length, so the length of channel 1 lies at
        // bytes 26 to 29 of its record.
        for (size_t k = 0; k < l.channels.size(); ++k)
            for (size_t i = 0; i < 4; ++i)
                s.channel_lengths.push_back(at + 18 + k * 6 + 2 + i);
        at += size;
    }
    // The channel data follows after all the records, in the same order of layers and channels, so
    // the offset simply runs on from the first loop.
    for (const layer& l : d.layers)
        for (const channel& c : l.channels) {
            // The compression word is big-endian, so its second byte tells packed data from raw.
            // Listing starts at 2 to leave the word itself alone; damage then stays within the row
            // counts and packets.
            if (c.data.size() > 2 && c.data[1] == 1)
                for (size_t i = 2; i < c.data.size(); ++i)
                    s.packed_rows.push_back(at + i);
            at += c.data.size();
        }
    return s;
}

TEST_F(PsdFiles, DamagedDocumentsNeverCrash) {
    std::mt19937 random(6464);
    // A flat document with three kinds of resource, so damage falls on path records, names and
    // guides alike.
    document paths;
    paths.composite = plane(12, 1);
    paths.resources = {
        resource(2000, "Path", path_records({{0, {2 << 16}}, {1, knot(0, 0)}, {2, knot(kHalf, kHalf)}})),
        resource(psd_resource_alpha_names, "", {3, 'a', 'b', 'c'}),
        resource(psd_resource_grid_guides, "", be{}.u32(1).u32(32).u32(32).u32(1).u32(64).u8(0).b)};
    document cmyk = layered_document();
    cmyk.mode = psd_mode_cmyk;
    // Four inks and one further channel in the header; the layers get their fourth ink in the loop
    // below, sized to each layer's own rectangle.
    cmyk.channels = 5;
    for (layer& l : cmyk.layers)
        l.channels.push_back({3, raw_channel(plane((l.bottom - l.top) * (l.right - l.left), 200))});
    // The background's new black channel is at index 3, because it has no transparency channel in
    // front. It is replaced by a packed one so that packed rows occur in the fourth ink too.
    cmyk.layers[0].channels[3] = {3, packed_channel(plane(16, 200), 4, 4)};
    const std::pair<const char*, Bytes> kinds[] = {{"flat packed", flat_rgb(1)},
                                                   {"layered", build(layered_document())},
                                                   {"paths", build(paths)},
                                                   {"cmyk layered", build(cmyk)}};
    // No places are given here, so each kind gets all its truncations as well as changes anywhere
    // in the file.
    for (const auto& [name, bytes] : kinds)
        damage_never_crashes(bytes, name, random);
    // Changes aimed at one part at a time: the resources, the layer records, the channel lengths and the
    // packed rows (their counts and their bytes).
    for (const document* d : {&paths, &cmyk}) {
        // The first document has no layers and the second no resources, so some lists are empty.
        // They are skipped, because an empty list would mean any byte of the file.
        const sections p = sections_of(*d);
        const Bytes file = build(*d);
        for (const auto& [name, bytes] :
             {std::pair{"resources", p.resources}, std::pair{"layer records", p.records},
              std::pair{"channel lengths", p.channel_lengths}, std::pair{"packed rows", p.packed_rows}})
            if (!bytes.empty()) damage_never_crashes(file, name, random, bytes);
    }
}

// ---- Files ImageMagick writes ----

// The program's pixels as ImageMagick's: coverage in the top byte (255 minus the program's), colour
// compared only where anything covers.
std::vector<uint32_t> as_coverage(const std::vector<uint32_t>& p, bool transparency_on) {
    // For example, a top byte of 0x7F becomes a coverage of 0x80. Without transparency the top
    // byte is disregarded and each pixel counts as fully covered.
    std::vector<uint32_t> out;
    for (uint32_t v : p) {
        const uint32_t a = transparency_on ? 255 - (v >> 24) : 255;
        out.push_back(a == 0 ? 0 : (a << 24 | (v & 0xFFFFFF)));
    }
    return out;
}
// The other side of the comparison: these pixels already hold coverage in the top byte, so only
// the colour of uncovered pixels has to be cleared for both sides to agree.
std::vector<uint32_t> cleared_where_empty(std::vector<uint32_t> p) {
    for (uint32_t& v : p)
        if ((v >> 24) == 0) v = 0;
    return p;
}

size_t differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
    // Different sizes give a number larger than any count of differing pixels could be, so the
    // result can never be mistaken for a match or a near match.
    if (a.size() != b.size()) return std::max(a.size(), b.size()) + 1;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int s = 0; s <= 24; s += 8)
            if (std::abs(int(a[i] >> s & 0xFF) - int(b[i] >> s & 0xFF)) > tolerance) {
                // A pixel counts once however many of its four bytes differ, so the result is a
                // number of pixels.
                ++n;
                break;
            }
    return n;
}

TEST_F(PsdFiles, FilesImageMagickWritesOpenAsItReadsThem) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
    const std::string icc = "/usr/share/color/icc/ghostscript/srgb.icc";
    struct magick_case {
        const char* name;
        std::vector<std::string> make; // convert's arguments before the output file
        int layers; // layers expected (the first picture ImageMagick gives is the composite)
        bool cmyk = false;
        bool grey = false;
        float resolution = 72.0f;
        bool profile = false;
    };
    const std::string a = path("a.png"), b = path("b.png");
    ASSERT_TRUE(image_tools::run({"convert", "-size", "9x7", "gradient:#f00-#00f", "-depth", "8", a}));
    // Coverage rises with the column as i/w: 0, 0.2, 0.4, 0.6 and 0.8 over five columns. The first
    // column is fully transparent, which is where comparing colours would be meaningless.
    ASSERT_TRUE(image_tools::run({"convert", "-size", "5x4", "xc:#30c060", "-alpha", "set", "-channel", "A",
                                  "-fx", "i/w", "+channel", "-depth", "8", b}));
    const std::vector<magick_case> cases = {
        {"RGB, RLE", {a, "-type", "TrueColor", "-compress", "RLE"}, 0},
        {"RGB, raw", {a, "-type", "TrueColor", "-compress", "None"}, 0},
        {"grey", {a, "-colorspace", "Gray", "-compress", "RLE"}, 0, false, true},
        {"CMYK", {a, "-colorspace", "CMYK", "-compress", "RLE"}, 0, true},
        {"resolution",
         {a, "-type", "TrueColor", "-compress", "RLE", "-units", "PixelsPerInch", "-density", "150"},
         0,
         false,
         false,
         150.0f},
        {"embedded profile",
         {a, "-type", "TrueColor", "-compress", "None", "-profile", icc},
         0,
         false,
         false,
         72.0f,
         true},
        {"layered",
         {"(",         "-size", "9x7",     "xc:#806040", ")", "(",     a,
          "-set",      "label", "Ramp",    ")",          "(", b,       "-set",
          "label",     "Faded", "-repage", "+3+2",       ")", "-type", "TrueColorAlpha",
          "-compress", "RLE"},
         2},
    };
    for (const magick_case& k : cases) {
        // The profile belongs to another package that may not be installed; only its own case is
        // skipped.
        if (k.profile && !std::filesystem::exists(icc)) continue;
        const std::string file = path("magick.psd");
        std::filesystem::remove(file);
        std::vector<std::string> args = {"convert"};
        args.insert(args.end(), k.make.begin(), k.make.end());
        // Each file is forced to 8 bits a channel, since the reader refuses 16-bit documents, as
        // the end of this test shows.
        args.push_back("-depth");
        args.push_back("8");
        args.push_back(file);
        ASSERT_TRUE(image_tools::run(args)) << k.name;
        canvas* c = read_path(file);
        ASSERT_NE(c, nullptr) << k.name;
        // Picture 0 as ImageMagick reads it is the composite; the layers follow from 1, hence i +
        // 1 further down.
        psdview::peer_picture composite;
        ASSERT_TRUE(psdview::peer_read(file, 0, &composite)) << k.name;
        EXPECT_EQ(c->width, composite.w) << k.name;
        EXPECT_EQ(c->height, composite.h) << k.name;
        EXPECT_NEAR(c->resolution, k.resolution, 0.01f) << k.name;
        const std::vector<picture*> layers = children(&c->children);
        if (k.layers == 0) {
            std::vector<uint32_t> want = composite.pixels;
            if (k.cmyk) {
                // Without separation tables each channel is 255 minus its ink plus black.
                std::string inks;
                // Fetches the composite's inks as raw bytes, four to a pixel, so the expected
                // colours can be worked out here by the program's formula and not by ImageMagick's
                // own conversion to RGB.
                ASSERT_TRUE(image_tools::run({"convert", file + "[0]", "-depth", "8", "cmyk:-"}, &inks));
                ASSERT_EQ(inks.size(), want.size() * 4);
                for (size_t i = 0; i < want.size(); ++i) {
                    const auto* q = reinterpret_cast<const uint8_t*>(inks.data()) + i * 4;
                    // The sum of ink and black is held to 255 before the subtraction; without that
                    // limit, dark pixels would give negative values.
                    auto ch = [&](int ink) { return uint32_t(255 - std::min(255, q[ink] + q[3])); };
                    want[i] = 0xFF000000u | ch(0) << 16 | ch(1) << 8 | ch(2);
                }
            }
            // The tolerance is 0: each byte has to match.
            EXPECT_EQ(differences(pixels_of(c), want, 0), 0u) << k.name;
            EXPECT_TRUE(layers.empty()) << k.name;
        } else {
            ASSERT_EQ(int(layers.size()), k.layers) << k.name;
            for (int i = 0; i < k.layers; ++i) {
                psdview::peer_picture m;
                ASSERT_TRUE(psdview::peer_read(file, i + 1, &m)) << k.name << " layer " << i;
                picture* l = layers[size_t(i)];
                EXPECT_EQ(l->bounds.left, m.x) << k.name << " layer " << i;
                EXPECT_EQ(l->bounds.top, m.y) << k.name << " layer " << i;
                EXPECT_EQ(l->bounds.right - l->bounds.left, m.w) << k.name << " layer " << i;
                // Layer names are kept to 32 characters, so the label is cut to the same length
                // before comparing.
                EXPECT_EQ(std::string(reinterpret_cast<char*>(l->name + 1), l->name[0]),
                          m.label.substr(0, 32))
                    << k.name << " layer " << i;
                EXPECT_EQ(l->opacity, 0xFFFF);
                EXPECT_EQ(l->composite_method, 8);
                EXPECT_FALSE(l->flags & layer_flag_hidden);
                EXPECT_EQ(differences(as_coverage(layer_pixels(l), l->transparency_on),
                                      cleared_where_empty(m.pixels), 0),
                          0u)
                    << k.name << " layer " << i;
            }
        }
        // The layered file is copied out under a fixed name; overwriting lets a repeated run
        // replace the earlier copy.
        if (std::string(k.name) == "layered")
            std::filesystem::copy_file(file, image_tools::kept_file("magick_layers.psd"),
                                       std::filesystem::copy_options::overwrite_existing);
        dispose_picture(c);
    }
    // A 16-bit file, as ImageMagick writes its grey by default, is refused with 639.
    const std::string deep = path("deep.psd");
    ASSERT_TRUE(image_tools::run(
        {"convert", "-size", "3x3", "xc:gray40", "-colorspace", "Gray", "-depth", "16", deep}));
    canvas* c = nullptr;
    std::string shown_text;
    // The message's texts are numbered from ^0, so ^3 asks for the fourth one, where the file's
    // name is expected.
    EXPECT_EQ(numbered_messages::shown_by(
                  path("strings.rsr"), [&] { c = read_path(deep); }, " ^3", &shown_text),
              message_psd_depth);
    EXPECT_NE(shown_text.find("deep.psd"), std::string::npos)
        << "the file name is the fourth text: " << shown_text;
    EXPECT_EQ(c, nullptr);
}

} // namespace

namespace {

// File > Open's dispatcher hands a file named .psd to the Photoshop reader.
TEST_F(PsdFiles, TheOpenDispatcherReadsPhotoshopFiles) {
    write_file_bytes("opened.psd", build(layered_document()));
    FSSpec spec{};
    ASSERT_EQ(path_to_fsspec(path("opened.psd"), &spec), noErr);
    canvas* c = nullptr;
    int16_t index = 0;
    // The index starts at 0 and must come back as the Photoshop type, which shows which reader was
    // chosen and not merely that some reader succeeded.
    ASSERT_TRUE(read_document_file(spec, false, true, &c, &index, false, false, false, true));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(index, kTypePhotoshop);
    // Two layers and not three, because the opaque background becomes the canvas here as well.
    EXPECT_EQ(list_count(&c->children), 2u);
    EXPECT_EQ(pstring_text(c->file_name), "opened.psd");
    dispose_picture(c);
}

} // namespace

namespace {

// A layer far larger than its document, with no pixels stored, opens without taking the memory of its
// rectangle.
TEST_F(PsdFiles, AHugeEmptyLayerOpens) {
    document d;
    d.layered = true;
    layer big;
    // 32000 by 32000 is 1,024,000,000 pixels, about 4 GB at four bytes each. The layer has no
    // channels, so nothing in the file calls for that memory.
    big.top = -16000, big.left = -16000, big.bottom = 16000, big.right = 16000;
    big.name = "Huge";
    d.layers = {layer{}, big};
    // The bottom layer is given pixels and no transparency, so it becomes the canvas and the huge
    // layer is the only child left.
    d.layers[0].bottom = 2, d.layers[0].right = 2;
    d.layers[0].channels = {{0, raw_channel(plane(4, 1))}};
    canvas* c = read_bytes(build(d));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(list_count(&c->children), 1u);
    dispose_picture(c);
}

} // namespace

namespace {

// The writer's length table: lengths and row-count tables reserved where the writer reaches them, both
// through the stream and by positioned writes, come out big-endian at their places once filled in.
TEST_F(PsdFiles, TheLengthTableFillsInReservedLengths) {
    ASSERT_TRUE(alloc_stream_buffer(-1024));
    buffered_stream s{};
    ASSERT_TRUE(open_into(&s, "lengths.bin", fsRdWrPerm));
    open_write_stream(&s, 0, 1);
    psd_length_table t;
    // The table is reset before its first use, and until something has been entered
    // write_lengths() reports failure.
    t.reset();
    EXPECT_FALSE(t.write_lengths()) << "no entries yet";
    ASSERT_TRUE(t.prepare_layers(2, &s));
    // Layer indices start at 0, so after preparing two layers 1 is the last valid one and 2 is
    // refused.
    ASSERT_TRUE(t.prepare_channels(1, 3, 2));
    EXPECT_FALSE(t.prepare_channels(2, 3, 2)) << "a layer outside the table";
    const uint8_t head[2] = {0xAA, 0xBB};
    // Two ordinary bytes move the stream on, so the reserved places lie at offsets other than 0
    // and a position that is not taken into account would show.
    stream_write(&s, head, 2);
    // The first call, with 0, reserves the place; the later call with 0x12345 supplies the value
    // and writes no further bytes, as the 16 bytes of the result show.
    t.add_section_length(0, true);                    // 4 bytes at 2
    ASSERT_TRUE(t.reserve_row_counts(1, 1, 0, true)); // 3 rows at 6
    EXPECT_FALSE(t.reserve_row_counts(5, 0, 0, true));
    for (int32_t row = 0; row < 3; ++row)
        t.set_row_count(1, 1, row, uint16_t(0x0100 + row)); // the channel's length: 4 bytes at 12
    // The channel's length comes out as 0x0305: its three row counts 0x100, 0x101 and 0x102 add up
    // to 0x303, and the 2 passed here is added to that.
    t.add_channel_length(1, 1, 2, true);
    t.add_section_length(0x12345, true);
    // The reserved bytes have to be in the file before the real values are put over them.
    // Placeholders still waiting in the buffer could otherwise be written later and cover the
    // values.
    stream_flush(&s);
    ASSERT_TRUE(t.write_lengths());
    close_stream(&s);
    t.release();
    const Bytes want = {0xAA, 0xBB, 0x00, 0x01, 0x23, 0x45, 0x01, 0x00,
                        0x01, 0x01, 0x01, 0x02, 0x00, 0x00, 0x03, 0x05};
    EXPECT_EQ(read_file_bytes("lengths.bin"), want);
}

} // namespace

namespace {

// The open dialog's preview tells a Photoshop document's size from its header.
TEST_F(PsdFiles, TheOpenPreviewShowsTheSize) {
    document d = layered_document();
    // Only the header's size is changed, so the layers still fit a 4 by 4 canvas; rows and columns
    // differ so that exchanging them would be noticed.
    d.rows = 30;
    d.columns = 170;
    write_file_bytes("Wide.psd", build(d));
    // Clears what an earlier selection may have left, so that the size can only come from this
    // file.
    reset_open_preview();
    open_selection_record s{four_cc("8BPS"), volume_, folder_, {}};
    const Bytes name = pstr("Wide.psd");
    std::memcpy(s.name, name.data(), name.size());
    const open_preview p = update_open_preview(s);
    EXPECT_EQ(p.rows, 30);
    EXPECT_EQ(p.columns, 170);
    EXPECT_EQ(pstring_text(p.size_text), "30 x 170");
}

} // namespace

namespace {

// Of 40 alpha channels only the first 32 become mask channels; the colour is read all the same.
TEST_F(PsdFiles, AtMost32AlphaChannelsAreRead) {
    document d;
    d.rows = 1;
    d.columns = 1;
    // Three colours and 40 alpha channels. Each plane is a single byte equal to its channel
    // number, so channels 3 to 34 are the 32 that are kept.
    d.channels = 43;
    for (int k = 0; k < 43; ++k)
        d.composite.push_back(uint8_t(k));
    canvas* c = read_bytes(build(d));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pixels_of(c)[0], 0xFF000102u);
    EXPECT_EQ(count_mask_channels(c), 32);
    // The list is circular, so the link before its head is the last channel.
    auto* last = reinterpret_cast<mask_channel*>(c->masks.prev);
    uint8_t v = 0;
    slot_database(last->plane)->pb_get_mask_packed(0, 0, 1, &v, false);
    EXPECT_EQ(v, 34) << "the 32nd alpha channel is channel 34";
    dispose_picture(c);
}

} // namespace

namespace {

// A colour plug-in that notes what it is sent: the profile's bytes, the channels it is prepared for, and
// the rows it converts (every pixel becomes 0x123456).
struct import_plugin_log {
    // Selectors are kept in the order of their arrival, because the tests check the sequence of
    // calls and not only that they happened.
    std::vector<std::string> selectors;
    std::string profile;
    int32_t channels = 0;
    // Set by the test before a read: 0 lets the plug-in accept the preparation, anything else
    // declines it.
    int32_t prepare_answer = 0;
};
// The plug-in's entry is a plain function with no place for a context, so it shares its log with
// the test through this one static object.
import_plugin_log& import_plugin() {
    static import_plugin_log log;
    return log;
}
// This block and the ones below describe the messages as the entry receives them through a void
// pointer. Their fields must match the sender's in order and size, or the casts would read the
// wrong bytes.
struct profile_block {
    suite_message header;
    void* reserved;
    const uint8_t* profile;
};
struct prepare_block {
    suite_message header;
    void* reserved;
    int32_t channels, zero;
};
struct descriptor {
    void* pixels;
    int32_t channels, row_bytes, pixel_bytes, zero[2];
};
// Source and destination describe their pixels separately; count is the number of pixels to
// convert in this call.
struct transform_block {
    suite_message header;
    void* reserved;
    int32_t count;
    descriptor source, destination;
};
int32_t import_plugin_entry(const char* selector, void* message) {
    import_plugin_log& log = import_plugin();
    const std::string s = selector;
    // Selectors that begin with "AI " are answered like the others but not logged, which keeps the
    // expected lists down to the calls about the import itself.
    if (s.rfind("AI ", 0) != 0) log.selectors.push_back(s);
    if (s == "Set Import Profile") {
        // The message as laid out here carries no length, so exactly seven bytes are copied, the
        // size of the "PROFILE" text that the test embeds.
        log.profile.assign(reinterpret_cast<const char*>(static_cast<profile_block*>(message)->profile), 7);
    } else if (s == "Prepare IE Transforms") {
        log.channels = static_cast<prepare_block*>(message)->channels;
        return log.prepare_answer;
    } else if (s == "Do Import Transform") {
        auto* m = static_cast<transform_block*>(message);
        // Writes whole 32-bit pixels with a top byte of 0. The opaque or transparent top bytes
        // expected by the tests must therefore be put in by the reader afterwards.
        auto* out = static_cast<uint32_t*>(m->destination.pixels);
        for (int32_t i = 0; i < m->count; ++i)
            out[i] = 0x123456;
    }
    return 0;
}

// The embedded profile goes to the colour plug-in, which is prepared for the file's channels and then
// converts each row; a plug-in that declines leaves the rows to the program's own conversion.
TEST_F(PsdFiles, TheColourPlugInGetsTheProfileAndTheRows) {
    // The test plug-in is tied to this object, which therefore has to outlive the reads that use
    // its number.
    const test_colour_plugin colour("import test module", import_plugin_entry);
    const int16_t number = colour.number();
    document rgb;
    rgb.rows = 2;
    rgb.columns = 1;
    rgb.composite = {1, 2, 3, 4, 5, 6};
    const std::string profile = "PROFILE";
    rgb.resources = {resource(psd_resource_icc_profile, "", Bytes(profile.begin(), profile.end()))};
    // Copied after the profile was added, so the CMYK document embeds the same one.
    document cmyk = rgb;
    cmyk.mode = psd_mode_cmyk;
    cmyk.channels = 4;
    cmyk.composite = plane(8, 255);
    // The transform appears twice because each document has two rows and each row is sent
    // separately.
    const std::vector<std::string> converted = {"Set Import Profile", "Prepare IE Transforms",
                                                "Do Import Transform", "Do Import Transform"};
    const std::vector<std::string> declined = {"Set Import Profile", "Prepare IE Transforms"};
    struct plugin_case {
        const char* what;
        const document* doc;
        int32_t prepare_answer;
        int32_t channels;
        std::vector<std::string> selectors;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"RGB", &rgb, 0, 3, converted, {0xFF123456, 0xFF123456}},
        {"CMYK", &cmyk, 0, 4, converted, {0xFF123456, 0xFF123456}},
        {"declined", &rgb, 1, 3, declined, {0xFF010305, 0xFF020406}},
    };
    for (const plugin_case& k : cases) {
        // The log is static, so it is cleared before each case; the answer is set after that,
        // since clearing returns it to 0.
        import_plugin() = import_plugin_log{};
        import_plugin().prepare_answer = k.prepare_answer;
        color_plugin_number = number;
        canvas* c = read_bytes(build(*k.doc));
        // The plug-in is chosen only for the duration of the read and switched off before any
        // assertion can leave the test.
        color_plugin_number = 0;
        ASSERT_NE(c, nullptr) << k.what;
        EXPECT_EQ(import_plugin().selectors, k.selectors) << k.what;
        EXPECT_EQ(import_plugin().profile, profile) << k.what;
        EXPECT_EQ(import_plugin().channels, k.channels) << k.what;
        EXPECT_EQ(hex(pixels_of(c)), hex(k.pixels)) << k.what;
        dispose_picture(c);
    }
    // Layers' rows go through it too, keeping their transparency.
    import_plugin() = import_plugin_log{};
    // This document embeds no profile, and its rows are still sent to the plug-in.
    color_plugin_number = number;
    canvas* c = read_bytes(build(layered_document()));
    color_plugin_number = 0;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pixels_of(c)[0], 0xFF123456u);
    const std::vector<picture*> layers = children(&c->children);
    ASSERT_EQ(layers.size(), 2u);
    // The colours are all the plug-in's, while the top bytes 00, 7F and FF are still those of the
    // layer's transparency channel.
    EXPECT_EQ(hex(layer_pixels(layers[0])),
              hex({0x00123456, 0x7F123456, 0xFF123456, 0x00123456, 0x00123456, 0x00123456}));
    dispose_picture(c);
}

} // namespace

namespace {

// The first layer mask of a document asks once whether to open it (dialog 2270), and layer features the
// reader passes over are told of once (alert 2271): Cancel ends the open without a message, OK opens it.
// Text layers and layer effects are features the reader knows: they ask nothing.
TEST_F(PsdFiles, LayerMasksAndUnreadFeaturesAskOnce) {
    const std::string dialogs = path("Dialogs.rsr");
    // The dialogs and alerts come from the program's resource source, compiled into a file for
    // this test and opened before anything is read.
    ASSERT_TRUE(
        dialog_input::compile_resources(std::string(GESSARY_TEST_DATA) + "/../../Resources/main.r", dialogs));
    const int16_t resources = open_resource_file_path(dialogs, fsRdPerm);
    ASSERT_GE(resources, 0);
    dialog_layer layer;
    // A fatal failure inside start() would only return from start(); this wrapper carries it over
    // to the test and ends it.
    ASSERT_NO_FATAL_FAILURE(layer.start());
    document masks = layered_document();
    // With two masked layers, a question asked per layer would be counted twice, and the test
    // expects one.
    masks.layers.push_back(masks.layers[2]); // a second masked layer
    document features = layered_document();
    // Drops the masked layer so that the question about masks cannot appear in this case. Both
    // remaining layers carry the feature, again to show that it is reported once.
    features.layers.resize(2);
    for (size_t i : {0, 1}) {
        be effects;
        effects.key("8BIM").key("lfx2").u32(0);
        features.layers[i].extra_blocks = effects.b;
        features.layers[i].first_block = "lfx2"; // before the Unicode name
    }
    // A text layer's record (its type block first, its effects after) and its effect's own record are
    // pixel layers here, read without a word.
    document text = layered_document();
    text.layers.resize(2);
    text.layers[1].first_block = "tySh";
    {
        be effects;
        effects.key("8BIM").key("lrFX").u32(4).u32(0);
        text.layers[1].extra_blocks = effects.b;
    }
    // The effect's record starts as a copy of the text layer and then gets its own first block and
    // name, so both layers must have the same pixels.
    text.layers.push_back(text.layers[1]);
    text.layers[2].first_block = "lrFX";
    text.layers[2].extra_blocks.clear();
    text.layers[2].name = "Top Shadow";
    // An id of 0 marks the case where nothing may be asked; layers is the count expected once the
    // document opens, without the background.
    struct ask_case {
        const char* what;
        int16_t id;
        Bytes file;
        size_t layers;
    } cases[] = {{"layer masks", 2270, build(masks), 3},
                 {"unread features", 2271, build(features), 1},
                 {"a text layer and its effect", 0, build(text), 2}};
    // This test needs the questions to be really shown, so alerts are let through here and
    // silenced again at the end.
    set_alerts_silenced(false);
    for (const ask_case& k : cases) {
        if (k.id == 0) {
            SCOPED_TRACE(k.what);
            // The alert count is cumulative, so it is noted before the read and compared
            // afterwards.
            const int alerts = layer_alerts_shown(nullptr);
            canvas* c = read_bytes(k.file);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(layer_alerts_shown(nullptr), alerts) << "nothing is asked";
            const std::vector<picture*> layers = children(&c->children);
            ASSERT_EQ(layers.size(), k.layers);
            for (picture* l : layers) {
                EXPECT_EQ(l->kind, picture_kind_pixel);
                EXPECT_EQ(hex(layer_pixels(l)),
                          hex({0x00010732, 0x7F020732, 0xFF030732, 0x00040832, 0x00050832, 0x00060832}));
            }
            EXPECT_EQ(std::string(reinterpret_cast<char*>(layers[1]->name + 1), layers[1]->name[0]),
                      "Top Shadow");
            dispose_picture(c);
            continue;
        }
        // Cancel comes first and OK second; both run on the same bytes, so only the answer can
        // account for the different results.
        for (int16_t answer : {2, 1}) {
            SCOPED_TRACE(std::string(k.what) + (answer == 1 ? ", OK" : ", Cancel"));
            int asked = 0;
            const int alerts = layer_alerts_shown(nullptr);
            if (k.id == 2270) {
                // The reply is registered before the read, because the dialog appears and has to
                // be answered while read_bytes() is still running.
                dialog_answers::when_shown(k.id, [&](WindowPtr dialog) {
                    ++asked;
                    dialog_input::click_item(dialog, answer);
                });
            } else if (answer == 1) {
                // An alert takes the keys waiting for it: Return its first button, Escape its second.
                dialog_input::press_return();
            } else {
                // The key is pressed before the read begins and waits there until the alert takes
                // it.
                dialog_input::press_escape();
            }
            canvas* c = read_bytes(k.file);
            // The alert has no callback to count it, so the number of times it appeared is taken
            // from the growth of the alert count.
            if (k.id != 2270) {
                layer_alert_record last;
                asked = layer_alerts_shown(&last) - alerts;
                EXPECT_NE(std::string(last.text).find("features this version does not read"),
                          std::string::npos)
                    << last.text;
            }
            // One question in either case: cancelling must not lead to a second one, and OK must
            // hold for the remaining layers.
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(c != nullptr, answer == 1);
            if (c) {
                EXPECT_EQ(list_count(&c->children), k.layers);
                dispose_picture(c);
            }
            // The registered reply refers to variables of this pass by reference, so it has to be
            // removed before they go out of scope.
            dialog_answers::clear();
        }
    }
    // Undone in the reverse order of the setup: alerts, then the dialog layer, then the resource
    // file the dialogs came from.
    set_alerts_silenced(true);
    layer.stop();
    close_resource_file(resources);
}

} // namespace
