// Document resources: each one round-trips through the canvas record, absent ones give their defaults,
// and chunks of a size other than their fixed payload are ignored.
#include <algorithm>
#include <cstring>

#include "doc_fixture.h"
#include "stream_fixture.h"

#include "DocumentWindows/rulers_guides.h"
#include "Effects/annotations.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/image_record.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/lighting_block.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

using namespace doctest;

namespace {

// The choices read_document_resources takes, by name; a test turns on what it checks.
struct resource_read_choices {
    // When set, a stored FSKT chunk is passed over and adds no friskets to the canvas.
    bool keep_paths_and_guides = false;
    // When set, paths found in the record bring up the question dialog, and the answer decides
    // what becomes of them.
    bool ask_about_paths = false;
    // When set, the last answer is applied again without a dialog. That includes Cancel, which
    // refuses this read as well.
    bool reuse_answer = false;
};
// The reader takes three bools in a row, which are easy to swap at a call; the named fields are
// put in order here once.
bool read_resources_with(canvas* c, const file_spec_record& spec, image_record* r,
                         const resource_read_choices& with = {}) {
    return read_document_resources(c, spec, r, with.keep_paths_and_guides, with.ask_about_paths,
                                   with.reuse_answer);
}

// Packs four characters with the first in the high byte, so "PCOL" becomes 0x50434F4C. The casts
// to uint8_t stop a negative char from spreading its sign over the other bytes. The string must
// have at least four characters.
uint32_t fcc(const char* s) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint8_t(s[3]);
}

// A test calls write_and_reopen, reads from the record it returns, then calls done before writing
// again, because file_stream and doc.rif are shared by each round.
class DocumentResources : public StreamFixture {
  protected:
    void SetUp() override {
        StreamFixture::SetUp();
        ASSERT_TRUE(alloc_stream_buffer(-2048));
    }

    // Writes one bare record holding the document resources of c and the extra chunks, and reopens it.
    image_record* write_and_reopen(canvas* c, const std::vector<std::pair<uint32_t, Bytes>>& extra = {}) {
        write_file_bytes("doc.rif", {});
        EXPECT_TRUE(open_into(&file_stream, "doc.rif", fsRdWrPerm));
        open_write_stream(&file_stream, 0, 1);
        image_record* r = create_image_record(&file_stream, 0, 0, 7, 0, true, -1);
        EXPECT_NE(r, nullptr);
        r->header.version = 0x20000;
        uint8_t placeholder[kRecordHeaderSize] = {};
        // Zero bytes hold the header's place, so that the first resource is written behind it.
        stream_write(&file_stream, placeholder, kRecordHeaderSize);
        for (const auto& [type, data] : extra) {
            Handle h = NewHandle(int32_t(data.size()));
            // An empty vector's data() may be null, which memcpy must not be given even for zero
            // bytes.
            if (!data.empty()) std::memcpy(*h, data.data(), data.size());
            write_record_resource(r, h, type, 0, nullptr);
            // The handle still belongs to this loop after the chunk is written.
            free_handle(h);
        }
        if (c) write_document_resources(c, r);
        end_record_resources(r);
        finish_image_record(r, false);
        // Flushing comes before the error check, so a failure while writing out buffered bytes is
        // seen too.
        stream_flush(&file_stream);
        EXPECT_EQ(file_stream.error, 0);
        close_stream(&file_stream);
        // The file is opened again for reading, so what the tests get back comes from the stored
        // bytes and not from the writer's state.
        EXPECT_TRUE(open_into(&file_stream, "doc.rif", fsRdPerm));
        open_read_stream(&file_stream, 0, 1, 0);
        return open_image_record(&file_stream, 256, 0);
    }
    // The record goes first, since it was opened on the stream that is closed after it.
    void done(image_record* r) {
        close_image_record(r);
        close_stream(&file_stream);
    }
    // The lookup hands back a handle the caller must free. Just its pointer value is needed for
    // the answer, and free_handle is also called with null when the chunk is absent.
    bool has_chunk(image_record* r, const char* type) {
        Handle h = find_record_resource(r, fcc(type), 0, nullptr, nullptr);
        free_handle(h);
        return h != nullptr;
    }
    file_spec_record spec{};
};

TEST_F(DocumentResources, EveryResourceRoundTrips) {
    canvas_holder source(make_canvas(20, 30));
    canvas* c = source.c;
    c->paper_color = 0x00F0E0D0;
    ensure_layer_note(c);
    // A Pascal string: the length byte 5, then five characters. The hex escape ends at the H
    // because H is no hex digit; a text starting with A to F would be swallowed by it.
    std::strcpy(reinterpret_cast<char*>(c->note), "\x05Hello");
    // The last byte lies far behind the text, so the 256-byte comparison below fails if only the
    // string itself is stored.
    c->note[255] = 0x7E;
    c->wrap_on = 1;
    c->wrap_kind = 3;
    c->brick_shift = 0x1234;
    ASSERT_TRUE(ensure_lighting(c));
    // The float values here are exact in binary, so they can be compared for equality after the
    // trip.
    c->lighting->lights[0].dir_x = -0.25f;
    c->lighting->lights[1].brightness = 0.8125f;
    c->lighting->depth_scale = 3.5f;
    c->lighting->light_count = 2;

    image_record* r = write_and_reopen(c);
    ASSERT_NE(r, nullptr);
    uint8_t name[256];
    Handle pcol = find_record_resource(r, four_cc("PCOL"), 0, name, nullptr);
    ASSERT_NE(pcol, nullptr);
    EXPECT_EQ(pstring_text(name), "Paper Color");
    free_handle(pcol);
    // The chunk is looked up for its name alone, and the returned handle is freed at once.
    free_handle(find_record_resource(r, four_cc("NOTE"), 0, name, nullptr));
    EXPECT_EQ(pstring_text(name), "Note Text");

    canvas_holder target(make_canvas(20, 30));
    canvas* t = target.c;
    // The values are copied into the target while the record is open; the checks run after it is
    // closed.
    EXPECT_TRUE(read_resources_with(t, spec, r));
    done(r);
    EXPECT_EQ(t->paper_color, 0x00F0E0D0u);
    ASSERT_NE(t->note, nullptr);
    EXPECT_EQ(std::memcmp(t->note, c->note, 256), 0);
    EXPECT_EQ(t->wrap_on, 1);
    EXPECT_EQ(t->wrap_kind, 3);
    EXPECT_EQ(t->brick_shift, 0x1234);
    ASSERT_NE(t->lighting, nullptr);
    EXPECT_EQ(t->lighting->lights[0].dir_x, -0.25f);
    EXPECT_EQ(t->lighting->lights[1].brightness, 0.8125f);
    EXPECT_EQ(t->lighting->depth_scale, 3.5f);
    EXPECT_EQ(t->lighting->light_count, 2);
    EXPECT_EQ(t->impasto_shown, 1) << "the stored lighting is shown";
}

TEST_F(DocumentResources, PaperColourChunkIsBigEndianInTheFile) {
    canvas_holder source(make_canvas(4, 4));
    source.c->paper_color = 0x00112233;
    image_record* r = write_and_reopen(source.c);
    ASSERT_NE(r, nullptr);
    done(r);
    Bytes file = read_file_bytes("doc.rif");
    const uint8_t want[] = {'P', 'C', 'O', 'L', 0, 0, 0, 18 + 12, 0, 0, 0, 4};
    auto at = std::search(file.begin(), file.end(), want, want + 4);
    ASSERT_NE(at, file.end());
    // The type sits 4 bytes into an 18-byte chunk header, and the name follows it: a length byte
    // and the 11 characters of "Paper Color", 12 in total. With the type at offset 260, the chunk
    // starts at 256 and its data at 286. The search uses the first four bytes of want.
    size_t data = size_t(at - file.begin()) - 4 + 18 + 12;
    ASSERT_LE(data + 4, file.size());
    EXPECT_EQ(Bytes(file.begin() + long(data), file.begin() + long(data) + 4), (Bytes{0, 0x11, 0x22, 0x33}));
}

TEST_F(DocumentResources, NothingToStoreWritesNoChunkAndReadingGivesDefaults) {
    canvas_holder source(make_canvas(4, 4));
    ensure_layer_note(source.c); // an empty note
    image_record* r = write_and_reopen(source.c);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(has_chunk(r, "NOTE"));
    EXPECT_FALSE(has_chunk(r, "EIMP"));
    // The wrap settings are written even when they have their default values, unlike the note and
    // the lighting.
    EXPECT_TRUE(has_chunk(r, "WRAP"));
    done(r);

    // A record without any document resource.
    r = write_and_reopen(nullptr);
    ASSERT_NE(r, nullptr);
    canvas_holder target(make_canvas(6, 9));
    canvas* t = target.c;
    // The target starts with values that differ from the defaults, so the checks below show that
    // reading resets them and does not merely leave them alone.
    ensure_layer_note(t);
    t->wrap_on = 1;
    t->wrap_kind = 5;
    t->selection_active = 1;
    t->selection_bounds = Rect{1, 1, 2, 2};
    EXPECT_TRUE(read_resources_with(t, spec, r));
    done(r);
    EXPECT_EQ(t->paper_color, 0xFFFFFFFFu);
    EXPECT_EQ(t->note, nullptr);
    EXPECT_EQ(t->wrap_on, 0);
    EXPECT_EQ(t->wrap_kind, 1);
    EXPECT_EQ(t->lighting, nullptr);
    EXPECT_EQ(t->impasto_shown, 0);
    EXPECT_EQ(t->selection_active, 0);
    // Without a stored selection the bounds become the whole canvas, 6 rows by 9 columns.
    EXPECT_EQ(t->selection_bounds.bottom, 6);
    EXPECT_EQ(t->selection_bounds.right, 9);
}

TEST_F(DocumentResources, ChunksOfTheWrongSizeAreIgnored) {
    // The sizes miss the fixed payload from both sides where it matters: a note of 256 bytes is
    // tried with 100 and 257, a colour of 4 with 2 and 8.
    struct row {
        const char* type;
        size_t size;
    } cases[] = {{"PCOL", 2},  {"PCOL", 8},  {"NOTE", 100}, {"NOTE", 257},
                 {"WRAP", 10}, {"WRAP", 14}, {"EIMP", 701}, {"EIMP", 4}};
    for (const row& c : cases) {
        // The filler 0x5A matches none of the defaults checked below, so a chunk that was read
        // after all would show.
        image_record* r = write_and_reopen(nullptr, {{fcc(c.type), Bytes(c.size, 0x5A)}});
        ASSERT_NE(r, nullptr);
        canvas_holder target(make_canvas(4, 4));
        canvas* t = target.c;
        // A chunk of the wrong size is skipped without failing the read.
        EXPECT_TRUE(read_resources_with(t, spec, r));
        done(r);
        EXPECT_EQ(t->paper_color, 0xFFFFFFFFu) << c.type << " " << c.size;
        EXPECT_EQ(t->note, nullptr) << c.type << " " << c.size;
        EXPECT_EQ(t->wrap_kind, 1) << c.type << " " << c.size;
        EXPECT_EQ(t->lighting, nullptr) << c.type << " " << c.size;
    }
}

// Flattens a guide list into comparable pairs. The list is circular and its head is a bare node,
// not a guide, so the walk ends on reaching the head again and an empty list gives no pairs. The
// cast relies on the links standing at the start of a guide.
std::vector<std::pair<int32_t, uint32_t>> guides_of(const list_node* head) {
    std::vector<std::pair<int32_t, uint32_t>> out;
    for (const list_node* n = head->next; n != head; n = n->next) {
        const guide* g = reinterpret_cast<const guide*>(n);
        // Colour and lock share one value: the lock goes in the top byte above the 24-bit colour,
        // so a locked 0x00FF0000 guide gives 0x01FF0000.
        out.emplace_back(g->position, g->color | uint32_t(g->locked) << 24);
    }
    return out;
}

TEST_F(DocumentResources, RulersAndGuidesRoundTripWithTheirStoredByteOrder) {
    canvas_holder source(make_canvas(40, 40));
    canvas* c = source.c;
    ruler_record* r = ensure_ruler_record(c);
    ASSERT_NE(r, nullptr);
    r->shown = 1;
    r->units = 3;
    // Origins are 16.16 fixed point: this is 5.5, and the next one, -2.0, checks that the sign
    // survives.
    r->origin_h = 0x00058000;
    r->origin_v = -0x20000;
    r->snap_to_ticks = 1;
    guide_set* set = ensure_guide_set(c);
    set->shown = 1;
    add_guide(c, 10 << 16, true);
    add_guide(c, 30 << 16, true);
    add_guide(c, 7 << 16, false);
    reinterpret_cast<guide*>(set->vertical.prev)->color = 0x00FF0000; // the 10.0 guide, last in order
    reinterpret_cast<guide*>(set->vertical.prev)->locked = 1;

    image_record* rec = write_and_reopen(c);
    ASSERT_NE(rec, nullptr);
    canvas_holder target(make_canvas(40, 40));
    canvas* t = target.c;
    EXPECT_TRUE(read_resources_with(t, spec, rec));
    done(rec);
    auto* tr = static_cast<ruler_record*>(t->rulers);
    auto* ts = static_cast<guide_set*>(t->guides);
    ASSERT_NE(tr, nullptr);
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(tr->shown, 1);
    EXPECT_EQ(tr->units, 3);
    EXPECT_EQ(tr->origin_h, 0x00058000);
    EXPECT_EQ(tr->origin_v, -0x20000);
    EXPECT_EQ(tr->snap_to_ticks, 1);
    EXPECT_EQ(ts->shown, 1);
    EXPECT_EQ(guides_of(&ts->vertical), guides_of(&set->vertical));
    EXPECT_EQ(guides_of(&ts->horizontal), guides_of(&set->horizontal));
    EXPECT_EQ(guides_of(&ts->vertical).front().first, 30 << 16) << "descending along next";

    // Three guides: the first entry's two values are stored byte-reversed.
    Bytes file = read_file_bytes("doc.rif");
    const uint8_t type[] = {'G', 'U', 'I', 'D'};
    auto at = std::search(file.begin(), file.end(), type, type + 4);
    ASSERT_NE(at, file.end());
    // Guide chunks have no name, so the data follows the 18-byte header directly, without the 12
    // bytes added for the paper colour.
    size_t data = size_t(at - file.begin()) - 4 + 18;
    ASSERT_LE(data + 30, file.size());
    // An entry takes 10 bytes: 1 for a vertical guide, the position, the colour and the lock.
    // Position 30.0 is 0x001E0000, stored here with its high byte first.
    EXPECT_EQ(Bytes(file.begin() + long(data), file.begin() + long(data) + 5), (Bytes{1, 0, 0x1E, 0, 0}));
    // The other guides stay in memory order.
    EXPECT_EQ(Bytes(file.begin() + long(data) + 10, file.begin() + long(data) + 20),
              (Bytes{1, 0, 0, 0x0A, 0, 0, 0, 0xFF, 0, 1}));
    // Disposal waits until here because the comparisons above walk both canvases' lists.
    dispose_rulers_and_guides(c);
    dispose_rulers_and_guides(t);
}

// With two guides no entry is reversed, unlike the three in the test above, so a reader has to
// take the count into account before decoding the first entry.
TEST_F(DocumentResources, AnEvenCountOfGuidesIsStoredWhollyInMemoryOrder) {
    canvas_holder source(make_canvas(40, 40));
    canvas* c = source.c;
    ensure_guide_set(c);
    add_guide(c, 12 << 16, true);
    add_guide(c, 5 << 16, false);
    image_record* rec = write_and_reopen(c);
    ASSERT_NE(rec, nullptr);
    canvas_holder target(make_canvas(40, 40));
    canvas* t = target.c;
    EXPECT_TRUE(read_resources_with(t, spec, rec));
    done(rec);
    auto* set = static_cast<guide_set*>(c->guides);
    auto* ts = static_cast<guide_set*>(t->guides);
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(guides_of(&ts->vertical), guides_of(&set->vertical));
    EXPECT_EQ(guides_of(&ts->horizontal), guides_of(&set->horizontal));

    Bytes file = read_file_bytes("doc.rif");
    const uint8_t type[] = {'G', 'U', 'I', 'D'};
    auto at = std::search(file.begin(), file.end(), type, type + 4);
    ASSERT_NE(at, file.end());
    size_t data = size_t(at - file.begin()) - 4 + 18;
    ASSERT_LE(data + 20, file.size());
    // Two entries of 10 bytes, the vertical guide first: 12.0 is 0, 0, 0x0C, 0 in memory order.
    // The second begins with 0 for horizontal and holds 5.0 in the same way.
    EXPECT_EQ(Bytes(file.begin() + long(data), file.begin() + long(data) + 20),
              (Bytes{1, 0, 0, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0}));
    dispose_rulers_and_guides(c);
    dispose_rulers_and_guides(t);
}

TEST_F(DocumentResources, DamagedRulerAndGuideChunksAreIgnored) {
    // 15 bytes are one guide entry and a half, and 13 do not make a ruler record. The filler of
    // ones would turn the rulers on and add a guide if either were accepted.
    image_record* r = write_and_reopen(nullptr, {{fcc("RULR"), Bytes(13, 1)}, {fcc("GUID"), Bytes(15, 1)}});
    ASSERT_NE(r, nullptr);
    canvas_holder target(make_canvas(4, 4));
    EXPECT_TRUE(read_resources_with(target.c, spec, r));
    done(r);
    // A new canvas's records keep their creation values.
    auto* rulers = static_cast<ruler_record*>(target.c->rulers);
    // Either state is accepted, no record or an untouched one, because the test is about the chunk
    // having no effect.
    EXPECT_TRUE(rulers == nullptr || (rulers->units == 2 && rulers->shown == 0 && rulers->origin_h == 0));
    auto* set = static_cast<guide_set*>(target.c->guides);
    EXPECT_TRUE(set == nullptr || (list_is_empty(&set->vertical) && list_is_empty(&set->horizontal)));
    dispose_rulers_and_guides(target.c);
}

// Appends a note at the tail, since the node before the head of a circular list is the last one.
// The file order checked below depends on this. The list takes over the allocation.
void add_note(picture* owner, int16_t sy, int16_t sx, int16_t dy, int16_t dx, const char* text) {
    auto* a = reinterpret_cast<annotation*>(alloc_ptr_clear(sizeof(annotation)));
    a->source_y = sy, a->source_x = sx, a->dest_y = dy, a->dest_x = dx;
    // Cut to the field, which the clear allocation leaves terminated.
    std::memcpy(a->text, text, std::min(std::strlen(text), sizeof a->text - 1));
    list_insert_after(owner->annotations.prev, reinterpret_cast<list_node*>(a));
}

TEST_F(DocumentResources, AnnotationsTravelAsFortyByteRecordsInOrder) {
    canvas_holder source(make_canvas(20, 20));
    // The values are picked for their bytes: 300 is 0x012C and needs both bytes, and -4 checks the
    // sign.
    add_note(source.c, 1, 2, 300, -4, "Cadmium Red*");
    add_note(source.c, 5, 6, 7, 8, "A name that is longer than thirty-two bytes");
    image_record* r = write_and_reopen(source.c);
    ASSERT_NE(r, nullptr);
    uint8_t name[256];
    Handle raw = find_record_resource(r, fcc("ANNO"), 0, name, nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(pstring_text(name), "Annotations");
    // Two records of 40 bytes, each with four 16-bit coordinates and 32 bytes of text.
    EXPECT_EQ(get_handle_size(raw), 80);
    free_handle(raw);

    canvas_holder target(make_canvas(20, 20));
    add_note(target.c, 9, 9, 9, 9, "dropped");
    EXPECT_TRUE(read_resources_with(target.c, spec, r));
    done(r);
    ASSERT_EQ(list_count(&target.c->annotations), 2) << "the list is emptied before reading";
    auto* a = reinterpret_cast<annotation*>(target.c->annotations.next);
    EXPECT_EQ(a->source_y, 1);
    EXPECT_EQ(a->source_x, 2);
    EXPECT_EQ(a->dest_y, 300);
    EXPECT_EQ(a->dest_x, -4);
    EXPECT_STREQ(a->text, "Cadmium Red*");
    // The 43-character name comes back as its first 32 characters. The text is read as a C string,
    // so it must be terminated in memory although the stored field is full.
    EXPECT_EQ(std::string(a->next->text),
              std::string("A name that is longer than thirty-two bytes").substr(0, 32));

    // Stored big-endian: the first value of the file's first record.
    Bytes file = read_file_bytes("doc.rif");
    const uint8_t type[] = {'A', 'N', 'N', 'O'};
    auto at = std::search(file.begin(), file.end(), type, type + 4);
    ASSERT_NE(at, file.end());
    const size_t data = size_t(at - file.begin()) - 4 + 18 + 12;
    // The offset skips the header and the 12 bytes of the name "Annotations" with its length byte.
    // The values 1, 2 and 300 are stored high byte first, 300 as 1, 44.
    EXPECT_EQ(Bytes(file.begin() + long(data), file.begin() + long(data) + 6), (Bytes{0, 1, 0, 2, 1, 44}));

    // Only whole records are read.
    r = write_and_reopen(nullptr, {{fcc("ANNO"), Bytes(79, 0)}});
    ASSERT_NE(r, nullptr);
    canvas_holder partial(make_canvas(4, 4));
    EXPECT_TRUE(read_resources_with(partial.c, spec, r));
    done(r);
    EXPECT_EQ(list_count(&partial.c->annotations), 1);
}

TEST_F(DocumentResources, TheCanvasPathsChunkBecomesItsFriskets) {
    // A block of one rectangle as the document keeps it, and a damaged one.
    frisket* f = new_frisket();
    // Four corners in 16.16 fixed point. The fifth point repeats the first to close the outline
    // and is not included in point_count.
    const frisket_point pts[5] = {{0, 0}, {4 << 16, 0}, {4 << 16, 3 << 16}, {0, 3 << 16}, {0, 0}};
    f->point_count = 4;
    f->points = NewHandle(sizeof pts);
    std::memcpy(*f->points, pts, sizeof pts);
    Handle block = write_frisket_block(f, false);
    free_frisket(f);
    ASSERT_NE(block, nullptr);
    // The block is copied out of its handle so that it can be freed before the cases run.
    Bytes good(*block, *block + get_handle_size(block));
    free_handle(block);
    Bytes cut(good.begin(), good.end() - 8);

    struct Case {
        const char* what;
        Bytes data;
        bool keep_paths;
        int friskets;
    };
    const Case cases[] = {
        {"a whole block", good, false, 1},
        {"kept paths and guides ignore it", good, true, 0},
        {"a block cut short", cut, false, 0},
        {"not a frisket block", Bytes(16, 7), false, 0},
    };
    for (const Case& c : cases) {
        image_record* r = write_and_reopen(nullptr, {{fcc("FSKT"), c.data}});
        ASSERT_NE(r, nullptr);
        canvas_holder target(make_canvas(10, 10));
        // The read succeeds in each case: a damaged block costs the paths, not the document.
        EXPECT_TRUE(read_resources_with(target.c, spec, r, {.keep_paths_and_guides = c.keep_paths}));
        done(r);
        EXPECT_EQ(list_count(&target.c->friskets), c.friskets) << c.what;
        if (c.friskets == 1) {
            const frisket* back = reinterpret_cast<const frisket*>(target.c->friskets.next);
            EXPECT_EQ(std::memcmp(*back->points, pts, sizeof pts), 0) << c.what;
        } else if (!c.keep_paths) {
            EXPECT_EQ(target.c->selection_bounds.bottom, 10) << "the selection is the canvas";
        }
    }
}

// An opened document's paths, asked about in the started program: Convert makes them shapes, Keep Paths
// and Cancel drop them from the selection, Cancel also refuses the open; a reused answer asks no more.
TEST_F(DocumentResources, DISABLED_OpenedPathsAreAskedAbout) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    frisket* f = new_frisket();
    const frisket_point pts[5] = {{0, 0}, {6 << 16, 0}, {6 << 16, 5 << 16}, {0, 5 << 16}, {0, 0}};
    f->point_count = 4;
    f->points = NewHandle(sizeof pts);
    std::memcpy(*f->points, pts, sizeof pts);
    Handle block = write_frisket_block(f, false);
    free_frisket(f);
    ASSERT_NE(block, nullptr);
    const Bytes paths(*block, *block + get_handle_size(block));
    free_handle(block);

    constexpr int16_t kQuestion = 158;
    struct Case {
        const char* what;
        int16_t button; // 0: no question expected (the last answer is reused)
        bool reuse;
        bool opens;
        size_t shapes;
    };
    // The order matters. The third row reuses the Keep Paths answer of the second, and the fifth
    // reuses the Cancel of the fourth. The last row shows that a kept Cancel has no effect once
    // reuse is off.
    const Case cases[] = {
        {"Convert", 1, false, true, 1},
        {"Keep Paths", 2, false, true, 0},
        {"the kept answer reused", 0, true, true, 0},
        {"Cancel", 3, false, false, 0},
        {"Cancel reused", 0, true, false, 0},
        {"asked again when not reused", 1, false, true, 1},
    };
    for (const Case& c : cases) {
        image_record* r = write_and_reopen(nullptr, {{fcc("FSKT"), paths}});
        ASSERT_NE(r, nullptr);
        canvas_holder target(make_canvas(10, 10));
        // A question that should not come is queued too, and must stay unanswered: a shown dialog with no
        // answer would wait for ever.
        dialog_answers::when_shown(
            kQuestion, [b = c.button](WindowPtr d) { dialog_input::click_item(d, b == 0 ? int16_t(3) : b); });
        const bool opened =
            read_resources_with(target.c, spec, r, {.ask_about_paths = true, .reuse_answer = c.reuse});
        done(r);
        EXPECT_EQ(opened, c.opens) << c.what;
        // In the reuse rows the queued answer must still be waiting, which proves that no dialog
        // came up. In the others it must have been used.
        EXPECT_EQ(dialog_answers::unanswered(), c.button == 0 ? 1u : 0u) << c.what;
        // A leftover answer would otherwise be taken by the next case's question.
        dialog_answers::clear();
        // Converted paths leave the selection too: they turn up as a child layer of the canvas,
        // counted on the next line.
        EXPECT_EQ(list_count(&target.c->friskets), 0) << c.what << ": no path stays in the selection";
        EXPECT_EQ(list_count(&target.c->children), int(c.shapes)) << c.what;
    }
}

TEST(DocumentResourcesRun, OpenedPathsAreAskedAbout) {
    program_scenario::run("DocumentResources", "OpenedPathsAreAskedAbout");
}

TEST(LightingBlock, StoredFormIsBigEndianAtItsOffsets) {
    SurfaceLighting l(SurfaceLighting::canvas_form{});
    // The two bytes differ, so a swapped byte order shows.
    l.light_count = 0x0102;
    // Slot 19 is the last of the 20, so its place also checks the size of the slots before it.
    l.lights[19].conc = 0x0304;
    l.exposure = 1.0f;
    l.refl = 0x0506;
    uint8_t block[kLightingRecordSize];
    // The non-zero filler shows whether the writer sets each checked byte, including the zeros at
    // the start and in the tail.
    std::memset(block, 0xEE, sizeof block);
    lighting_write_record(&l, block);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[4], 0x01);
    EXPECT_EQ(block[5], 0x02);
    // Slots start at offset 6 and take 32 bytes, so this is byte 616. After 20 slots the next
    // field starts at 6 + 640 = 646, which is the exposure checked below.
    EXPECT_EQ(block[6 + 19 * 32 + 2], 0x03); // the last slot's conc
    EXPECT_EQ(block[646], 0x3F);             // 1.0f, high byte first
    EXPECT_EQ(block[647], 0x80);
    EXPECT_EQ(block[676], 0x05);
    // The field at 676 takes two bytes, and the rest of the block must be cleared, not left as it
    // was.
    for (int i = 678; i < kLightingRecordSize; ++i)
        ASSERT_EQ(block[i], 0) << i;
}

} // namespace
