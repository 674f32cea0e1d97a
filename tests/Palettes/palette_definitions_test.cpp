// Palette objects, definitions, palette windows and their drawing: objects read from their header keep
// their place unless asked to follow a resize; a definition written field by field reads back equal; a
// damaged definition (cut short anywhere, bytes flipped, wrong counts, refused type codes) is refused
// whole, freed and reported while the others load; a palette drawn over a hand-made definition shows its
// objects' pixels, plain button face when none draws, and survives having no scratch block at all.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Base/general_prefs.h"
#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Base/byte_fields.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/element_groups.h"
#include "Controls/text_in_rect.h"
#include "Palettes/palette_windows.h"
#include "support/dialog_fixture.h"
#include "support/saved_globals.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/edit_text_object.h"
#include "Palettes/palette_slider.h"
#include "Palettes/program_widgets.h"
#include "Palettes/property_bar_widgets.h"
#include "Palettes/palette_toggles.h"
#include "Palettes/radio_group.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Palettes/tool_selection.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

// Stores a Pascal string: the length byte first, then the characters with no terminator. The field
// needs strlen + 1 bytes, and since the length goes through uint8_t the text has to stay below 256
// characters.
void set_name(unsigned char* field, const char* text) {
    field[0] = uint8_t(std::strlen(text));
    std::memcpy(field + 1, text, field[0]);
}

// A 76-byte header as a definition stores it (big-endian).
std::vector<uint8_t> header(int16_t id, int16_t type, uint32_t flags, const Rect& r, const char* name) {
    // The buffer starts as zeros, so what is not filled in below (group, alternate rectangle and
    // the like) reads as 0 or empty in the tests that parse it.
    std::vector<uint8_t> b(kObjectHeaderSize, 0);
    be_put16(b.data(), uint16_t(id));
    be_put16(b.data() + 2, uint16_t(type));
    be_put32(b.data() + 4, flags);
    // The same rectangle goes in twice, at offsets 12 and 20, so that bounds and extent start
    // equal. The resize test relies on this when it compares both with one expected value.
    for (int at : {12, 20}) {
        be_put16(b.data() + at, uint16_t(r.top));
        be_put16(b.data() + at + 2, uint16_t(r.left));
        be_put16(b.data() + at + 4, uint16_t(r.bottom));
        be_put16(b.data() + at + 6, uint16_t(r.right));
    }
    // The name's length byte sits at offset 44 and its text from 45. With a 76-byte header that
    // leaves 31 characters; a longer name would write past the buffer.
    b[44] = uint8_t(std::strlen(name));
    std::memcpy(b.data() + 45, name, b[44]);
    return b;
}

// Takes the bytes by value, so the object is read from a copy that dies on return and has to have
// taken over what it needs. The caller owns the object and deletes it.
palette_obj* read_one(std::vector<uint8_t> bytes) {
    record_cursor c{bytes.data(), bytes.data() + bytes.size()};
    auto* o = new palette_obj(&c);
    // The constructor has to move the cursor past exactly one header. A parser reading a class
    // part or the next object from the same cursor would otherwise start at the wrong byte.
    EXPECT_EQ(c.at, bytes.data() + kObjectHeaderSize);
    return o;
}

// An object that paints its extent in one colour into the offscreen block.
class swatch : public palette_obj {
  public:
    // Passing kObjTakesClicks lets the click test reach this object. The rectangle is handed to
    // the base class, and draw() later fills the extent that results from it.
    swatch(int16_t id, const Rect& r, uint32_t rgb, palette_record* p, palette_state* s)
        : palette_obj(id, palette_kind_quickdraw_rect, kObjTakesClicks, p, s, &r, nullptr), rgb(rgb) {}
    // The target may be cast to a pixel handle in the offscreen phase, so the other phases return
    // before the cast and report that nothing was drawn.
    bool draw(void* target, const Rect& area, int16_t phase) override {
        if (phase != kPhaseOffscreen) return false;
        return fill_rect_in_offscreen(static_cast<pixel_handle>(target), area, extent, rgb);
    }
    // Returning true takes the click. The counter then tells which of several overlapping swatches
    // was reached.
    bool click(const event_record&) override {
        ++clicks;
        return true;
    }
    uint32_t rgb;
    int clicks = 0;
};

class alt_area : public palette_obj {
  public:
    using palette_obj::palette_obj;
    // The one difference from palette_obj. The same alternate rectangle can therefore be given to
    // both classes, and hit_test has to tell them apart by this answer alone.
    bool has_alt_rect() const override { return true; }
};

class counted_command : public CCustomPalCommand {
  public:
    // Keeps a pointer to the caller's counter, since the count is read after the command itself is
    // gone. The counter must outlive the command.
    explicit counted_command(int* deletes) : deletes(deletes) {}
    ~counted_command() override { ++*deletes; }
    bool Run() override { return false; }
    int* deletes;
};

} // namespace

TEST(PaletteObjects, HeaderFlagsDecideWhichEdgesFollowAResize) {
    // Rect lists top, left, bottom, right, so this one is 40 wide (20 to 60) and 20 high (10 to
    // 30). The wanted rectangles below are in the same order.
    const Rect r{10, 20, 30, 60};
    const struct {
        // The flag word as stored. As the cases show, 0x400 lets the right edge follow and 0x800
        // holds the left one; 0x100 lets the bottom edge follow and 0x200 holds the top. With
        // 0x400 alone and dh 10, left goes from 20 to 30 and right from 60 to 70, so the width
        // stays 40.
        uint32_t stored;
        int16_t dh, dv;
        Rect want;
    } cases[] = {
        {0, 10, 10, r},                               // reads as 0xA00: stays put
        {0x400 | 0x800, 10, 0, Rect{10, 20, 30, 70}}, // stretches, left stays
        {0x400, 10, 0, Rect{10, 30, 30, 70}},         // moves with the right edge
        {0x100 | 0x200, 0, 5, Rect{10, 20, 35, 60}},  // stretches downward
        {0x100, 0, 5, Rect{15, 20, 35, 60}},          // moves with the bottom
    };
    for (const auto& c : cases) {
        palette_obj* o = read_one(header(3, 20, c.stored, r, "x"));
        // A word with none of the four edge bits is given 0x800 and 0x200 on reading, which hold
        // left and top. Without that default such an object would have no rule for a resize at
        // all.
        if (c.stored == 0) {
            EXPECT_EQ(o->flags & 0xF00, 0xA00u);
        }
        o->resize_by(c.dh, c.dv);
        // Rect is four 16-bit fields without padding, so comparing the bytes compares the edges.
        // Bounds and extent are checked apart because resize_by has to change both.
        EXPECT_EQ(std::memcmp(&o->bounds, &c.want, sizeof(Rect)), 0) << "flags " << c.stored;
        EXPECT_EQ(std::memcmp(&o->extent, &c.want, sizeof(Rect)), 0) << "flags " << c.stored;
        delete o;
    }
}

TEST(PaletteObjects, NamesAndDefaults) {
    // The carriage return is dropped just when it is the whole name: one gives length 0, while two
    // in a row are kept with length 2.
    palette_obj* cr = read_one(header(1, 20, 0, Rect{}, "\r"));
    EXPECT_EQ(cr->name[0], 0) << "one carriage return is no name";
    palette_obj* two = read_one(header(1, 20, 0, Rect{}, "\r\r"));
    EXPECT_EQ(two->name[0], 2);
    EXPECT_EQ(two->kind, palette_kind_quickdraw_rect);
    unsigned char long_name[40];
    set_name(long_name, "abcdefghijklmnopqrstuvwxyz0123456789");
    // The text has 36 characters and the object keeps 31, the room a stored header has after its
    // length byte. The name is thus cut when the object is made and not first when it is written.
    palette_obj made(7, palette_kind_push_btn, 0, nullptr, nullptr, nullptr, long_name);
    EXPECT_EQ(made.name[0], 31);
    // These are the base class's answers for a widget without a value, index, state or text. The
    // Has... calls below say whether such an answer means anything, so code asking a widget should
    // go by them.
    EXPECT_EQ(made.GetValue32(), int32_t(0xFFFF0000));
    EXPECT_EQ(made.GetIndex(), -1);
    EXPECT_EQ(made.GetState(), 0);
    EXPECT_FALSE(made.HasValue32() || made.HasIndex() || made.HasState() || made.HasText());
    // The length byte starts as 9, so the test passes only if GetText really writes an empty
    // string and does not merely leave the buffer alone.
    Str255 text{9};
    made.GetText(text);
    EXPECT_EQ(text[0], 0);
    delete cr;
    delete two;
}

TEST(PaletteObjects, AltRectHitsOnlyWhenTheClassHasOneAndCommandsAreDeletedOnce) {
    const Rect r{0, 0, 10, 10};
    palette_obj plain(1, palette_kind_quickdraw_rect, 0, nullptr, nullptr, &r, nullptr);
    alt_area with(2, palette_kind_quickdraw_rect, 0, nullptr, nullptr, &r, nullptr);
    // The alternate rectangle lies wholly outside the bounds of 0 to 10, so the point (25, 25) can
    // be hit through it alone.
    plain.alt_rect = with.alt_rect = Rect{20, 20, 30, 30};
    const Point inside_alt{25, 25};
    EXPECT_EQ(plain.hit_test(inside_alt), nullptr);
    EXPECT_EQ(with.hit_test(inside_alt), &with);
    // The horizontal step comes first: left goes from 0 to 5 and the alternate top from 20 to 17.
    // The alternate rectangle has to travel with the bounds, or its hit area would stay behind.
    with.move_by(5, -3);
    EXPECT_EQ(with.alt_rect.top, 17);
    EXPECT_EQ(with.bounds.left, 5);

    int deletes = 0;
    auto* o = new palette_obj(3, palette_kind_push_btn, 0, nullptr, nullptr, nullptr, nullptr);
    // From here the object owns the command and deletes it in its destructor, so the test does not
    // delete it itself.
    o->command = new counted_command(&deletes);
    // Were the pointer copied along, both destructors would delete the same command. The copy is
    // still alive when the count is checked below, so the single deletion comes from the original.
    palette_obj copy(*o);
    EXPECT_EQ(copy.command, nullptr) << "a copy owns no command";
    delete o;
    EXPECT_EQ(deletes, 1);
}

namespace {

// A small definition: id 5, one palette group, two common objects, two states (the second with one object).
palette_record* sample_palette() {
    // Built by hand, field by field, so that the tests know each stored value. The caller owns the
    // result and gives it to free_palette_record, which takes its groups, states and objects with
    // it.
    auto* p = new palette_record;
    p->palette_id = 5;
    // Names the second page by its id. Writing stores this number, and reading turns it back into
    // the current_state pointer, which stays unset here.
    p->current_state_id = 2;
    set_name(p->name, "Sample");
    p->width = 120;
    p->full_height = 80;
    p->compact_height = 20;
    p->compact_width = 33;    // host order
    p->scroll_offset = -7;    // host order
    p->upward_shift = 0x1234; // host order
    // The group covers the items 1 and 2, the ids of the two radio buttons made below. The value
    // of -1 also checks that the field is read back with its sign.
    auto* g = new radio_group{};
    g->first = 1;
    g->count = 2;
    g->flags = kRadioGroupButtons;
    g->value = -1;
    set_name(g->command_name, "Pick");
    p->radio_groups.push_back(g);
    const Rect a{0, 0, 20, 40}, b{0, 40, 20, 80};
    // Two radio buttons of the group (each with its class part), already with the rollover look their
    // loading gives them.
    for (int16_t id : {1, 2}) {
        // The class itself is made, not a bare palette_obj, because each class writes its own part
        // after the 76-byte header. The flags must already be as loading leaves them, or writing
        // the parsed palette again would give other bytes.
        auto* r = new radio_btn_object;
        r->id = id;
        r->flags = 0x8010A00;
        r->bounds = r->extent = id == 1 ? a : b;
        // The index counts from 0 within the group while the ids count from 1, so the buttons 1
        // and 2 get 0 and 1.
        r->group_index = int16_t(id - 1);
        // The qualified name picks the member of palette_obj itself, whatever a class in between
        // declares under the same name.
        r->palette_obj::palette = p;
        p->objects.push_back(r);
    }
    for (int16_t id : {1, 2}) {
        // The pages get different sizes on purpose: widths 101 and 102, compact widths 1 and 2. A
        // window's width then tells which page is shown, against 120 for the palette without a
        // page.
        auto* s = new palette_state;
        s->state_id = id;
        s->palette = p;
        s->width = int16_t(100 + id);
        s->full_height = 60;
        s->compact_width = int16_t(id);
        set_name(s->name, id == 1 ? "One" : "Two");
        p->states.push_back(s);
    }
    const Rect c{30, 10, 50, 110};
    // A plain object carries the common fields into the check box. In the name, \004 is an octal
    // length byte; an octal escape ends after three digits, so the T that follows is not
    // swallowed.
    const palette_obj model(3, palette_kind_check_box, 0x8010A00, p, p->states[1], &c,
                            reinterpret_cast<ConstStringPtr>("\004Tick"));
    auto* tick = new check_box_object(model);
    // The header fields are set outright after construction, so the bytes written do not depend on
    // how much the check box's constructor takes over from the model.
    tick->id = 3;
    tick->flags = model.flags;
    tick->bounds = tick->extent = c;
    std::memcpy(tick->name, model.name, sizeof tick->name);
    tick->palette = p;
    tick->state = p->states[1];
    set_name(tick->command_name, "Tick Command");
    p->states[1]->objects.push_back(tick);
    // The number has to agree with the page the object hangs on, states[1] with id 2, because the
    // number is what gets stored while the state pointer is rebuilt on reading.
    p->states[1]->objects.back()->state_id = 2;
    return p;
}

// Gives the bytes alone and frees the palette first, so that a test can change or cut its own copy
// without touching a shared record.
std::vector<uint8_t> sample_bytes() {
    palette_record* p = sample_palette();
    std::vector<uint8_t> out;
    write_palette_definition(*p, &out);
    free_palette_record(p);
    return out;
}

// Offsets of fields in the sample's bytes.
constexpr size_t kFirstObject = kPaletteRecordSize + kRadioGroupRecordSize;
// The class part follows the header directly: 76 + 138 makes 214 bytes for a radio button and 76 +
// 202 makes 278 for a check box.
constexpr size_t kRadioRecord = kObjectHeaderSize + 138, kCheckRecord = kObjectHeaderSize + 202;
// The order in a definition is the palette record, its groups, the common objects, then each state
// followed by its own objects. The first state has no objects here, so the second one begins right
// after its record.
constexpr size_t kFirstState = kFirstObject + 2 * kRadioRecord;
constexpr size_t kSecondState = kFirstState + kStateRecordSize;
constexpr size_t kStateObject = kSecondState + kStateRecordSize;

} // namespace

TEST(PaletteDefinitions, AWrittenDefinitionReadsBackEqual) {
    const std::vector<uint8_t> bytes = sample_bytes();
    // The state's check box is the last thing stored, so its end is the end of the definition. A
    // wrong size here would shift the offsets the damage tests write to.
    ASSERT_EQ(bytes.size(), kStateObject + kCheckRecord);
    // Two neighbouring fields in different byte orders: the compact width at 130 is little-endian,
    // the width at 132 big-endian. Swapping the whole record alike would spoil one of them.
    EXPECT_EQ(le_get16(bytes.data() + 130), 33) << "compact width in host order";
    EXPECT_EQ(be_get16(bytes.data() + 132), 120) << "width big-endian";
    std::string error;
    palette_record* p = parse_palette_definition(bytes.data(), int32_t(bytes.size()), &error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_EQ(p->palette_id, 5);
    EXPECT_EQ(p->flags, 0u);
    EXPECT_EQ(p->compact_width, 33);
    EXPECT_EQ(p->scroll_offset, -7);
    EXPECT_EQ(p->upward_shift, 0x1234);
    EXPECT_EQ(p->name[0], 6);
    ASSERT_EQ(p->radio_groups.size(), 1u);
    EXPECT_EQ(p->radio_groups[0]->value, -1);
    EXPECT_EQ(p->radio_groups[0]->command_name[0], 4);
    ASSERT_EQ(p->objects.size(), 2u);
    EXPECT_EQ(p->objects[1]->bounds.left, 40);
    EXPECT_EQ(p->objects[1]->palette, p);
    // An object common to all pages has its palette but no state; the page's own check box, tested
    // below, points at its page. Code can tell the two kinds apart by this pointer.
    EXPECT_EQ(p->objects[1]->state, nullptr);
    ASSERT_EQ(p->states.size(), 2u);
    // The pointer was never stored. It comes from looking up the stored id 2 among the pages,
    // which works only once the pages have been read.
    EXPECT_EQ(p->current_state, p->states[1]);
    EXPECT_EQ(p->states[1]->width, 102);
    EXPECT_EQ(p->states[1]->compact_width, 2);
    ASSERT_EQ(p->states[1]->objects.size(), 1u);
    EXPECT_EQ(p->states[1]->objects[0]->state, p->states[1]);
    EXPECT_EQ(p->states[1]->objects[0]->kind, palette_kind_check_box);

    // Writing the parsed palette again covers the fields not checked one by one above: whatever
    // reading lost or altered shows as a differing byte.
    std::vector<uint8_t> again;
    write_palette_definition(*p, &again);
    EXPECT_EQ(again, bytes);
    free_palette_record(p);
}

TEST(PaletteDefinitions, EveryTruncationIsRefusedWithAMessage) {
    const std::vector<uint8_t> bytes = sample_bytes();
    // Starts at 0, where the vector is empty and its data pointer may be null, and stops one byte
    // short of the whole. Cuts on a record's edge are among them, where what is there looks
    // complete and just the counts tell that more should follow.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        std::string error;
        palette_record* p = parse_palette_definition(cut.data(), int32_t(n), &error);
        EXPECT_EQ(p, nullptr) << n;
        EXPECT_FALSE(error.empty()) << n;
        // In the passing case p is null, so free_palette_record has to accept that. If a cut
        // definition were wrongly accepted, this keeps the failure from showing up as a leak too.
        free_palette_record(p);
    }
}

TEST(PaletteDefinitions, WrongCountsAndRefusedTypeCodesAreDamage) {
    const std::vector<uint8_t> bytes = sample_bytes();
    const struct {
        // Counted from the start of the definition. Offsets 34, 44 and 54 hold the counts of
        // common objects, states and groups, which are 2, 2 and 1 in the sample; in a state the id
        // is at 8, the group count at 18 and the object count at 32.
        size_t at;
        int16_t value;
        const char* what;
    } cases[] = {
        {34, 3, "one common object too many"},
        {34, -1, "negative object count"},
        {44, 3, "one state too many"},
        {44, -2, "negative state count"},
        {54, 2, "one radio group too many"},
        {54, 0x7FFF, "a huge group count"},
        {kFirstState + 32, 1, "an object the first state lacks"},
        {kSecondState + 18, -1, "negative state group count"},
        {kSecondState + 8, 1, "two states with one id"},
        {kFirstObject + 2, 28, "the score card"},
        {kFirstObject + 2, 10, "code 10"},
        {kFirstObject + 2, 0, "code 0"},
        {kStateObject + 2, 32, "code 32 in a state"},
        {kStateObject + 2, -5, "negative code"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> b = bytes;
        // The cast keeps the bits of a negative number, so -1 is stored as 0xFFFF. The parser has
        // to read the counts as signed and refuse them before using them as a loop limit or a
        // size.
        be_put16(b.data() + c.at, uint16_t(c.value));
        std::string error;
        palette_record* p = parse_palette_definition(b.data(), int32_t(b.size()), &error);
        EXPECT_EQ(p, nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        free_palette_record(p);
    }
}

TEST(PaletteDefinitions, FlippedBytesNeverCrashOrLeak) {
    const std::vector<uint8_t> bytes = sample_bytes();
    // The fixed seed makes a failing round repeatable: mt19937 gives the same sequence wherever it
    // runs, and the round number in the message finds the case again.
    std::mt19937 random(20261218);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> b = bytes;
        // One to four single bits are flipped. Two flips may hit the same bit and cancel, and many
        // fields take other values, so a definition can still be good afterwards; hence both
        // outcomes are allowed below.
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i)
            b[random() % b.size()] ^= uint8_t(1u << (random() % 8));
        std::string error;
        palette_record* p = parse_palette_definition(b.data(), int32_t(b.size()), &error);
        if (!p) {
            EXPECT_FALSE(error.empty()) << round;
            continue;
        }
        // An accepted definition must still be well linked. A damaged id or count may change what
        // was read, but each object of a page has to point back at the page that holds it.
        for (palette_state* s : p->states)
            for (palette_obj* o : s->objects)
                EXPECT_EQ(o->state, s);
        // The sample's length byte is 6; flipping its top bit makes it 134. A reader that kept
        // such a length would let later code run past the name field, so an accepted palette has
        // to hold 55 or less.
        EXPECT_LE(p->name[0], 55);
        free_palette_record(p);
    }
}

namespace {

// Tests here change process-wide state: the palette list, the scratch block, the moving hook and
// the start-up file. TearDown puts these back, so a test may stop at a failed assertion without
// spoiling the next.
struct PaletteWindows : DialogFixture {
    // Set by make_file alone. Tests that open the shipped resource file fill in the number and
    // leave the path empty, which is what keeps TearDown from deleting that file.
    std::string file_path;
    int16_t file = -1;
    // The order matters: the hook goes first so that no move calls it, then the palettes with
    // their windows while their file is still open, then the file, and last the base fixture that
    // the windows were made under.
    void TearDown() override {
        set_window_moving_hook(nullptr);
        dispose_all_palettes();
        reset_scratch_pixel_handle_for_testing();
        if (file >= 0) close_resource_file(file);
        if (!file_path.empty()) std::remove(file_path.c_str());
        startup_resource_file = -1;
        DialogFixture::TearDown();
    }
    // A resource file holding the given definitions as 'P3PA' 128, 129, ...
    void make_file(const std::vector<std::vector<uint8_t>>& definitions) {
        // The process id keeps test processes running side by side from sharing a file. A leftover
        // of an earlier process with the same number is removed before creating.
        file_path = "/tmp/palette_defs_" + std::to_string(getpid()) + ".rsr";
        std::remove(file_path.c_str());
        ASSERT_EQ(create_resource_file_path(file_path, four_cc("rsrc"), four_cc("GSPL")), noErr);
        file = open_resource_file_path(file_path, fsRdWrPerm);
        ASSERT_GE(file, 0);
        set_current_resource_file(file);
        // The ids follow the order of the list, so with four definitions the third is resource
        // 130. The test of damaged definitions looks for that number in the message.
        int16_t id = 128;
        for (const auto& d : definitions) {
            Handle h = NewHandle(int32_t(d.size()));
            ASSERT_NE(h, nullptr);
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for a length of 0.
            if (!d.empty()) std::memcpy(*h, d.data(), d.size());
            // Goes into the current resource file, hence the call that made the new file current.
            // The handle belongs to that file from now on and is not freed here.
            AddResource(h, kPaletteDefinitionType, id++, nullptr);
        }
        update_resource_file(file);
        // Definitions are taken from the start-up file alone, so without this load_all_palettes
        // would refuse the ones just written.
        startup_resource_file = file;
    }
    // Reads one pixel at a place given in the window's own coordinates. Presenting first brings
    // pending drawing into the frame; then the window's origin is added. With the origin at (100,
    // 50) on a screen 1024 wide, h 20 and v 10 read element 60 * 1024 + 120. The point has to lie
    // on the screen.
    uint32_t pixel(const palette_record* p, int16_t h, int16_t v) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        const Point o = port_global_origin(p->window);
        return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
    }
    static uint32_t button_face() {
        // GetSysColor gives blue, green, red from the top byte down, the frame holds red, green,
        // blue. The outer two bytes change places: 0x112233 becomes 0x332211.
        const uint32_t bgr = GetSysColor(COLOR_BTNFACE);
        return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    }
};

// A hand-made palette with swatches shown in a window.
palette_record* hand_made(bool with_swatches) {
    // Each palette made here has id 9, also when a test makes several. A test that needs to find
    // one by its number has to take it off the list and renumber it.
    auto* p = new palette_record;
    p->palette_id = 9;
    p->width = 160;
    p->full_height = 90;
    if (with_swatches) {
        // The order in the list is the drawing order. The first covers the whole palette, the
        // second lies on it, and the third overlaps the second between h 50 and 70, v 30 and 40.
        p->objects.push_back(new swatch(1, Rect{0, 0, 90, 160}, 0x30A050, p, nullptr));
        p->objects.push_back(new swatch(2, Rect{10, 10, 40, 70}, 0xD04020, p, nullptr));
        p->objects.push_back(new swatch(3, Rect{30, 50, 80, 150}, 0x2040D0, p, nullptr)); // above the red
    }
    // Until the palette is in the list nobody else owns it, so a failure here has to free it.
    // After add_palette_to_list it belongs to the list, and TearDown disposes of it.
    if (!make_palette_window(p)) {
        free_palette_record(p);
        return nullptr;
    }
    add_palette_to_list(p);
    resize_palette_content(p, false);
    set_palette_window_shown(p, true);
    return p;
}

} // namespace

TEST_F(PaletteWindows, ObjectsComposeOffscreenInRingOrderAndAPictureIsWritten) {
    palette_record* p = hand_made(true);
    ASSERT_NE(p, nullptr);
    draw_palette_rect(p, nullptr, 0);
    // The point (60, 35) lies in the second and the third swatch and must show the later one.
    // (140, 70) is in the third but not the second, and (5, 5) and (155, 85) show the backdrop.
    const struct {
        int16_t h, v;
        uint32_t want;
    } cases[] = {
        {5, 5, 0x30A050}, {20, 20, 0xD04020}, {60, 35, 0x2040D0}, {140, 70, 0x2040D0}, {155, 85, 0x30A050}};
    for (const auto& c : cases)
        EXPECT_EQ(pixel(p, c.h, c.v), c.want) << c.h << "," << c.v;
    EXPECT_FALSE(dialog_input::write_window_png(p->window, "palette_hand_made.png").empty());

    // The later object is hit first.
    event_record down{};
    // A click arrives in screen coordinates, and Point lists v before h. The place is h 60, v 35
    // in the window, the same overlap as in the drawing check, so drawing and hitting have to
    // agree on what lies on top.
    const Point o = port_global_origin(p->window);
    down.where = Point{int16_t(o.v + 35), int16_t(o.h + 60)};
    palette_content_click(p, down);
    EXPECT_EQ(static_cast<swatch*>(p->objects[2])->clicks, 1);
    EXPECT_EQ(static_cast<swatch*>(p->objects[1])->clicks, 0);
}

TEST_F(PaletteWindows, NoDrawingObjectGivesButtonFaceAndNoScratchBlockEndsQuietly) {
    palette_record* p = hand_made(false);
    ASSERT_NE(p, nullptr);
    draw_palette_rect(p, nullptr, 0);
    EXPECT_EQ(pixel(p, 80, 45), button_face());

    palette_record* q = hand_made(true);
    ASSERT_NE(q, nullptr);
    // The scratch block lent out: every split fails down to single rows, which are then left alone.
    ASSERT_NE(get_scratch_pixel_handle(1, 1), nullptr);
    // Has nothing to check but its return: with the block lent out there is no offscreen space.
    // The draw after the release then shows that the failed one left nothing behind that hinders
    // drawing.
    draw_palette_rect(q, nullptr, 0);
    release_scratch_pixel_handle();
    draw_palette_rect(q, nullptr, 0);
    EXPECT_EQ(pixel(q, 20, 20), 0xD04020u);
}

TEST(PaletteMenuNumbers, MapByTheirTable) {
    // Menu 149 stands for whatever menu is current, so its result follows this global, while 5 and
    // 7 come back unchanged. The global is set to 0 again at the end because other tests share it.
    current_dynamic_menu = 77;
    const int16_t cases[][2] = {{149, 77}, {533, 51}, {5, 5}, {132, 179}, {7, 7}, {225, 50}, {300, 172}};
    for (const auto& c : cases)
        EXPECT_EQ(map_menu_id(c[0]), c[1]) << c[0];
    current_dynamic_menu = 0;
}

TEST_F(PaletteWindows, DamagedDefinitionsAreReportedAndTheOthersLoad) {
    std::vector<uint8_t> good = sample_bytes();
    // 200 bytes hold the whole palette record but end inside its radio group, so the reader has
    // already built something that it must free again.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 200);
    std::vector<uint8_t> bad_type = good;
    be_put16(bad_type.data() + kFirstObject + 2, 14);
    std::vector<uint8_t> other = good;
    // Offset 8 holds the palette's id. With 6 there, the fourth definition is a second good
    // palette beside number 5, not a duplicate of it.
    be_put16(other.data() + 8, 6);
    ASSERT_NO_FATAL_FAILURE(make_file({cut, good, bad_type, other}));
    set_alerts_silenced(true);
    // Returns true although two of four definitions are refused: one bad palette must not keep the
    // others from loading. Alerts are silenced around the call because the damage is reported to
    // the user.
    ASSERT_TRUE(load_all_palettes(file));
    set_alerts_silenced(false);
    ASSERT_EQ(palette_list().size(), 2u);
    EXPECT_NE(palette_by_id(5), nullptr);
    EXPECT_NE(palette_by_id(6), nullptr);
    EXPECT_NE(last_palette_load_message().find("damaged"), std::string::npos);
    // The message is that of the last refusal, the type code in resource 130. The number lets a
    // reader find the definition, whose own id may be unreadable.
    EXPECT_NE(last_palette_load_message().find("130"), std::string::npos) << last_palette_load_message();
    EXPECT_NE(palette_by_id(5)->window, nullptr);
    EXPECT_EQ(palette_list_count(), 2);
}

TEST_F(PaletteWindows, SwitchingStatesShowingAndMoving) {
    ASSERT_NO_FATAL_FAILURE(make_file({sample_bytes()}));
    ASSERT_TRUE(load_all_palettes(file));
    palette_record* p = palette_by_id(5);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->current_state_id, 2);
    Rect port{};
    get_window_port_rect(p->window, &port);
    // The sample names page 2 as current, so the window takes 102 and not the palette's own 120.
    EXPECT_EQ(port.right - port.left, 102) << "the page's width";

    // An id the palette lacks changes nothing.
    set_palette_state(p, 9, false);
    EXPECT_EQ(p->current_state_id, 2);
    EXPECT_EQ(p->current_state, p->states[1]);
    set_palette_state(p, 1, false);
    EXPECT_EQ(p->current_state, p->states[0]);
    get_window_port_rect(p->window, &port);
    EXPECT_EQ(port.right - port.left, 101);
    // Id 0 means no page: the pointer is cleared and the window returns to the palette's own size
    // of 120 by 80. An unknown id such as 9 is different and leaves things as they were.
    set_palette_state(p, 0, false);
    EXPECT_EQ(p->current_state, nullptr);
    get_window_port_rect(p->window, &port);
    EXPECT_EQ(port.right - port.left, 120);
    EXPECT_EQ(port.bottom - port.top, 80);

    // Compact and back.
    toggle_palette_compact(p);
    get_window_port_rect(p->window, &port);
    EXPECT_EQ(port.bottom - port.top, 20);
    toggle_palette_compact(p);
    get_window_port_rect(p->window, &port);
    EXPECT_EQ(port.bottom - port.top, 80);

    set_palette_window_shown(p, false);
    EXPECT_FALSE(p->window->visible);
    set_palette_window_shown(p, true);
    EXPECT_TRUE(p->window->visible);
    // Positions are compared as differences, because the place where a new palette window opens is
    // not fixed by this test.
    const Point before = get_palette_window_origin(p);
    move_window(p->window, int16_t(before.h + 25), int16_t(before.v + 10), false);
    const Point after = get_palette_window_origin(p);
    EXPECT_EQ(after.h - before.h, 25);
    EXPECT_EQ(after.v - before.v, 10);
    window_record* r = palette_window_record(p);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(palette_of_record(r), p);
    // Closing a palette hides its window and clears the record's shown field; window and palette
    // live on, as the read of p->window right after requires.
    r->close(r);
    EXPECT_FALSE(p->window->visible);
    EXPECT_EQ(r->shown, 0);
}

TEST_F(PaletteWindows, FunctionKeysUseOnlyWholeBlocksAndClampTheirTexts) {
    ASSERT_NO_FATAL_FAILURE(make_file({}));
    // A key's block is a row of 64-byte texts: a length byte and up to 63 characters. The first
    // length claims 200 and must be cut to 63, or its reader would run on into the second text at
    // offset 64.
    std::vector<uint8_t> whole(kFunctionKeyBytes, 0);
    whole[0] = 200; // claims more than its field
    std::memset(whole.data() + 1, 'a', 63);
    whole[64] = 3;
    std::memcpy(whole.data() + 65, "Cut", 3);
    const struct {
        int16_t key;
        std::vector<uint8_t> bytes;
    } blocks[] = {{1, whole}, {2, std::vector<uint8_t>(100, 5)}, {3, std::vector<uint8_t>(300, 5)}};
    for (const auto& b : blocks) {
        Handle h = NewHandle(int32_t(b.bytes.size()));
        std::memcpy(*h, b.bytes.data(), b.bytes.size());
        AddResource(h, four_cc("PFKY"), b.key, nullptr);
    }
    // Emptied first, so that what is found afterwards has come from the file. The two refused
    // blocks then have to leave their entries at length 0.
    clear_function_keys();
    load_function_keys_from(file);
    EXPECT_EQ(function_key_commands[0][0][0], 63);
    EXPECT_EQ(function_key_commands[0][1][0], 3);
    EXPECT_EQ(function_key_commands[1][0][0], 0) << "a short block is not used";
    EXPECT_EQ(function_key_commands[2][0][0], 0) << "a long block is not used";

    // Saving also covers the keys whose blocks were refused: resource 2 held 100 bytes and
    // afterwards has the full size, so the next load accepts it.
    save_function_keys_to(file);
    set_current_resource_file(file);
    Handle h = get_current_file_resource(four_cc("PFKY"), 2);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(get_resource_size(h), kFunctionKeyBytes);
    // Cleared once more before loading, so that the text "Cut" can only come from what was saved.
    clear_function_keys();
    load_function_keys_from(file);
    EXPECT_EQ(function_key_commands[0][1][0], 3);
    EXPECT_EQ(std::memcmp(function_key_commands[0][1] + 1, "Cut", 3), 0);
}

TEST_F(PaletteWindows, CompiledDefinitionsLoadBackAsWritten) {
    ASSERT_NO_FATAL_FAILURE(open_resources("palette_definitions.r"));
    // open_resources adds the file it opened at the end of the fixture's list, so the last entry
    // is the compiled file.
    const int16_t compiled = files.back();
    set_current_resource_file(compiled);
    Handle h = get_current_file_resource(kPaletteDefinitionType, 128);
    ASSERT_NE(h, nullptr);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
    const int32_t size = get_resource_size(h);
    // The same palette built by hand and written gives the same bytes but for the places the compiler
    // fills differently (the resource file number and the unread word).
    std::string error;
    palette_record* p = parse_palette_definition(bytes, size, &error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_EQ(p->palette_id, 5);
    EXPECT_EQ(p->compact_width, 33);
    EXPECT_EQ(p->compact_height, 20);
    EXPECT_EQ(p->width, 120);
    EXPECT_EQ(p->full_height, 80);
    ASSERT_EQ(p->radio_groups.size(), 1u);
    EXPECT_EQ(p->radio_groups[0]->flags, kRadioGroupButtons);
    EXPECT_EQ(p->radio_groups[0]->value, -1);
    EXPECT_EQ(p->radio_groups[0]->double_click_name[0], 5);
    ASSERT_EQ(p->objects.size(), 2u);
    EXPECT_EQ(p->objects[1]->group, 3);
    // The group's button style has an effect on its members: a radio button takes on the rollover
    // bits as it is read. This is also why the hand-made sample sets the same flags beforehand.
    EXPECT_EQ(p->objects[1]->flags, 0x8010A00u) << "a radio button of a group takes the rollover look";
    ASSERT_EQ(p->states.size(), 2u);
    EXPECT_EQ(p->states[0]->compact_width, 1);
    EXPECT_EQ(p->current_state, p->states[1]);
    const palette_obj* tick = p->states[1]->objects.at(0);
    EXPECT_EQ(tick->state_id, 2);
    EXPECT_EQ(tick->extent.left, 9);
    EXPECT_EQ(tick->alt_rect.bottom, 3);
    EXPECT_EQ(tick->aux_rect.right, 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tick->name) + 1, tick->name[0]), "Tick");
    std::vector<uint8_t> again;
    write_palette_definition(*p, &again);
    ASSERT_EQ(again.size(), size_t(size));
    for (size_t i = 0; i < again.size(); ++i) {
        // The two bytes at 144 hold the number of the open resource file, which is given at run
        // time and says nothing about the palette.
        if (i == 144 || i == 145) continue;
        EXPECT_EQ(again[i], bytes[i]) << "byte " << i;
    }
    // This palette was only parsed and never put in the list, so TearDown does not know it. It
    // also has to go before the same definition is loaded into the list below.
    free_palette_record(p);

    Handle picture = get_current_file_resource(four_cc("P3PC"), 300);
    ASSERT_NE(picture, nullptr);
    // A picture is an 8-byte Rect and then 4 bytes a pixel: 3 wide and 2 high makes 6 pixels, 32
    // bytes in all. The mask below has the same Rect with one byte a pixel, so 2 pixels make 10
    // bytes.
    ASSERT_EQ(get_resource_size(picture), 8 + 6 * 4);
    const auto* px = reinterpret_cast<const uint8_t*>(*picture);
    EXPECT_EQ(be_get16(px + 4), 2) << "bottom: the height";
    EXPECT_EQ(be_get16(px + 6), 3) << "right: the width";
    EXPECT_EQ(be_get32(px + 8), 0x00FF0000u);
    EXPECT_EQ(be_get32(px + 12), 0xFF000000u) << "transparent";
    Handle mask = get_current_file_resource(four_cc("P3P8"), 300);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(get_resource_size(mask), 10);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(*mask)[8], 0);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(*mask)[9], 255);

    // Loaded from the start-up file: both palettes with their windows.
    startup_resource_file = compiled;
    ASSERT_TRUE(load_all_palettes(compiled));
    EXPECT_NE(palette_by_id(5), nullptr);
    ASSERT_NE(palette_by_id(6), nullptr);
    EXPECT_NE(palette_by_id(6)->window, nullptr);
    EXPECT_FALSE(palette_by_id(6)->window->visible) << "no saved layout shows it";
}

TEST_F(PaletteWindows, DefinitionsOfAnotherFileAreRefused) {
    ASSERT_NO_FATAL_FAILURE(open_resources("palette_definitions.r"));
    // With no start-up file set, the file's number cannot match. The call still returns true,
    // since the file does hold definitions; a file without a single one gives false. The empty
    // list is what shows the refusal.
    startup_resource_file = -1;
    set_alerts_silenced(true);
    EXPECT_TRUE(load_all_palettes(files.back()));
    set_alerts_silenced(false);
    EXPECT_TRUE(palette_list().empty());
}

TEST(PaletteSnapping, EdgesWithinSixteenPixelsSnap) {
    const Rect other{100, 100, 200, 200};
    const struct {
        Rect r;
        // False lets r sit beside the other rectangle, so its left may meet the other's right.
        // True places r within it, so left meets left and top meets top: 105 moves to 100, an
        // offset of -5.
        bool inside;
        // What has to be added to r to make the edges meet. A left edge at 210 beside a right edge
        // at 200 gives -10; a distance of 16 still counts and 17 does not.
        int32_t h_offset, v_offset;
        bool h_match, v_match;
        const char* what;
    } cases[] = {
        {Rect{150, 210, 250, 300}, false, -10, 0, true, false, "left 10 right of the other's right edge"},
        {Rect{110, 210, 210, 300}, false, -10, -10, true, true, "and its top within 16: tops align"},
        {Rect{150, 217, 250, 300}, false, 0, 0, false, false, "17 pixels away does not snap"},
        {Rect{150, 216, 250, 300}, false, -16, 0, true, false, "16 pixels away snaps"},
        {Rect{300, 300, 400, 400}, false, 0, 0, false, false, "far away"},
        {Rect{105, 105, 150, 150}, true, -5, -5, true, true, "inside: top-left corner"},
    };
    for (const auto& c : cases) {
        const snap_result s = snap_to_rect_edges(c.r, other, c.inside);
        // A distance of 65535 stands for no edge in reach. The two directions are judged apart,
        // and the offset is compared just where an edge was found.
        EXPECT_EQ(s.h_distance != 65535, c.h_match) << c.what;
        EXPECT_EQ(s.v_distance != 65535, c.v_match) << c.what;
        if (c.h_match) {
            EXPECT_EQ(s.h_offset, c.h_offset) << c.what;
        }
        if (c.v_match) {
            EXPECT_EQ(s.v_offset, c.v_offset) << c.what;
        }
    }
}

TEST_F(PaletteWindows, ADraggedPaletteSnapsToAShownOneAndTheMoveHookFollowsTheMouse) {
    // An empty list of monitors is set so that the positions below are decided by the palette's
    // edges and not by those of a screen.
    MonitorManager::Instance().SetMonitorRectsForTesting({});
    palette_record* p = hand_made(true);
    ASSERT_NE(p, nullptr);
    Rect whole{};
    get_window_bounds(p->window, window_bounds_with_frame, &whole);
    // A rectangle 10 right of the palette's frame and 5 below its top, both within reach: it has
    // to move left onto the frame's right edge and up until the tops align.
    Rect r{int16_t(whole.top + 5), int16_t(whole.right + 10), int16_t(whole.top + 60),
           int16_t(whole.right + 90)};
    ASSERT_TRUE(snap_palette_rect(&r));
    EXPECT_EQ(r.left, whole.right);
    EXPECT_EQ(r.top, whole.top);

    // The hook keeps the grab point under the mouse, then snaps.
    EXPECT_EQ(palette_moving_proc(nullptr, 0, 0, true), -1);
    // The array holds left, top, right, bottom. The first call with the mouse at (610, 505) fixes
    // the grab point 10 right of and 5 below the corner. With the mouse at (650, 525) the corner
    // must then be at (640, 520), and the height stays 60.
    int32_t proposed[4] = {600, 500, 680, 560};
    EXPECT_EQ(palette_moving_proc(proposed, 610, 505, false), 600);
    EXPECT_EQ(palette_moving_proc(proposed, 650, 525, false), 640) << "moved with the mouse, nothing near";
    EXPECT_EQ(proposed[1], 520);
    EXPECT_EQ(proposed[3] - proposed[1], 60);
    // Without a rectangle the answer is 0 or, with the last argument true, -1. That last form ends
    // the drag and forgets the grab point, so a later drag does not start from an old one.
    EXPECT_EQ(palette_moving_proc(nullptr, 0, 0, false), 0);
    EXPECT_EQ(palette_moving_proc(nullptr, 0, 0, true), -1);
}

TEST_F(PaletteWindows, ThePropertyBarLaysItsObjectsOutInARow) {
    auto* bar = new palette_record;
    bar->palette_id = 3;
    auto* page = new palette_state;
    page->state_id = 1;
    page->palette = bar;
    bar->states.push_back(page);
    // Heights of 40, 10 and 10 and widths of 20, 30 and 10. The first is higher than the bar, and
    // the last does not start at 0, which shows whether old positions are left out of account.
    const Rect a{0, 0, 40, 20}, b{0, 0, 10, 30}, c{5, 5, 15, 15};
    page->objects.push_back(
        new palette_obj(1, palette_kind_push_btn, kObjNoGapAfter, bar, page, &a, nullptr));
    page->objects.push_back(new palette_obj(2, palette_kind_push_btn, 0, bar, page, &b, nullptr));
    page->objects.push_back(new palette_obj(3, palette_kind_push_btn, 0, bar, page, &c, nullptr));
    add_palette_to_list(bar);
    // Works along the row from 6: the first object takes 6 to 26, the second follows at once to
    // 56, and a gap of 6 puts the third at 62. Objects are centred in the height of 36, so one of
    // 10 starts at 13, while one of 40 would start at -2 and is held at 0.
    layout_property_bar();
    EXPECT_EQ(page->width, 900);
    EXPECT_EQ(page->full_height, 36);
    EXPECT_EQ(page->objects[0]->extent.left, 6);
    EXPECT_EQ(page->objects[0]->extent.top, 0) << "40 high: top 0";
    EXPECT_EQ(page->objects[1]->extent.left, 26) << "no gap after the first";
    EXPECT_EQ(page->objects[1]->extent.top, 13) << "10 high: centred";
    EXPECT_EQ(page->objects[2]->extent.left, 62);
    EXPECT_EQ(page->objects[2]->bounds.left, 62) << "bounds move with the extent";
}

// A page wider than the bar wraps: the group after a divider moves to the next row whole when it fits in
// one, else it wraps run by run, a run of objects joined without gaps kept together; every page takes the
// tallest page's rows, and a page of one row keeps to the first. Laid out again wider, all goes back.
TEST_F(PaletteWindows, ThePropertyBarWrapsAPageWiderThanTheBar) {
    auto* bar = new palette_record;
    bar->palette_id = 3;
    auto* wide = new palette_state;
    auto* narrow = new palette_state;
    for (palette_state* page : {wide, narrow}) {
        page->palette = bar;
        bar->states.push_back(page);
    }
    // Puts a widget 20 high at the corner of a page. The starting place does not matter, since the
    // layout moves it; the order of the calls gives the order in the row.
    auto add = [&](palette_state* page, int16_t id, PaletteObjKind kind, uint32_t flags, int16_t width) {
        const Rect r{0, 0, 20, width};
        page->objects.push_back(new palette_obj(id, kind, flags, bar, page, &r, nullptr));
    };
    // a b | c | divider || d e | f: one row needs 282 pixels, the group after the divider 156.
    add(wide, 1, palette_kind_push_btn, kObjNoGapAfter, 40);
    add(wide, 2, palette_kind_push_btn, 0, 30);
    add(wide, 3, palette_kind_push_btn, 0, 30);
    add(wide, 4, palette_kind_vertical_divider, 0, 2);
    add(wide, 5, palette_kind_push_btn, kObjNoGapAfter, 50);
    add(wide, 6, palette_kind_push_btn, 0, 50);
    add(wide, 7, palette_kind_push_btn, 0, 50);
    add(narrow, 8, palette_kind_push_btn, 0, 100);
    add_palette_to_list(bar);
    const palette_obj *c = wide->objects[2], *d = wide->objects[4], *e = wide->objects[5],
                      *f = wide->objects[6], *g = narrow->objects[0];
    const struct {
        int width;
        int height;
        // Point lists v first, so {8, 126} is top 8 and left 126. With 6 at the start and between
        // runs, the first row puts c at 82, the divider at 118, d at 126 and f from 232 to 282,
        // which is why 282 is still wide enough.
        Point d, f; // left and top
        int16_t g_top;
        const char* what;
    } cases[] = {
        {300, 36, {8, 126}, {8, 232}, 8, "one row"},
        {130, 96, {38, 6}, {70, 6}, 6, "the group wraps run by run"},
        {200, 64, {38, 6}, {38, 112}, 6, "the group after the divider on a row of its own"},
        {282, 36, {8, 126}, {8, 232}, 8, "one row again, just wide enough"},
    };
    // The widths run on the same palette one after another, so each layout starts from the last
    // one's result. Going from 130 back up to 282 shows that wrapping leaves no trace. A wrapped
    // row is 32 high, which makes two rows 64 and three 96, and puts a widget of 20 at 6 in its
    // row.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        layout_property_bar(row.width);
        EXPECT_EQ(bar->full_height, row.height);
        for (const palette_state* page : {wide, narrow}) {
            EXPECT_EQ(page->full_height, row.height);
            EXPECT_EQ(page->width, row.width);
        }
        // The same at each width: c stands before the divider and that part ends at 120, which
        // fits even in 130.
        EXPECT_EQ(c->extent.left, 82);
        EXPECT_EQ(d->extent.left, row.d.h);
        EXPECT_EQ(d->extent.top, row.d.v);
        EXPECT_EQ(e->extent.left, d->extent.left + 50) << "joined without a gap";
        EXPECT_EQ(e->extent.top, d->extent.top);
        EXPECT_EQ(f->extent.left, row.f.h);
        EXPECT_EQ(f->extent.top, row.f.v);
        EXPECT_EQ(f->bounds.top, f->extent.top) << "bounds move with the extent";
        EXPECT_EQ(g->extent.left, 6);
        EXPECT_EQ(g->extent.top, row.g_top) << "the page of one row";
    }
}

TEST_F(PaletteWindows, PalettesThatTouchFormADockedGroup) {
    palette_record* a = hand_made(false);
    palette_record* b = hand_made(false);
    ASSERT_TRUE(a && b);
    Rect ca{};
    get_window_bounds(a->window, window_bounds_content, &ca);
    // The distance from the bottom of one content to the top of the next when two palettes are
    // stacked. With a system edge of 2 pixels this gives 19.
    const int v = 16 + GetSystemMetrics(SM_CYEDGE) + 1;
    // b's content just below a's: same left edge, a's bottom + V is b's top.
    move_window(b->window, ca.left, int16_t(ca.bottom + v), false);
    EXPECT_TRUE(palettes_adjacent(a, b));
    palette_record* group[kMaxDockedGroup] = {};
    int count = 0;
    // The palette asked about counts as a member, so two docked palettes give 2. The array has to
    // have room for kMaxDockedGroup entries.
    collect_docked_palettes(a, group, &count);
    EXPECT_EQ(count, 2);
    // One pixel sideways is enough to part them: docked edges have to match exactly, unlike
    // snapping, which has a reach of 16 pixels.
    move_window(b->window, int16_t(ca.left + 1), int16_t(ca.bottom + v), false);
    EXPECT_FALSE(palettes_adjacent(a, b));
}

TEST_F(PaletteWindows, ShiftDraggingMovesTheDockedGroupTogether) {
    palette_record* a = hand_made(false);
    palette_record* b = hand_made(false);
    palette_record* c = hand_made(false);
    ASSERT_TRUE(a && b && c);
    Rect ca{};
    get_window_bounds(a->window, window_bounds_content, &ca);
    const int v = 16 + GetSystemMetrics(SM_CYEDGE) + 1;
    move_window(b->window, ca.left, int16_t(ca.bottom + v), false);
    move_window(c->window, 900, 600, false); // apart
    const Point c_before = get_palette_window_origin(c);
    // The run with Shift comes first and moves both palettes alike, so they are still docked when
    // the second run starts. That b stays then is due to the missing modifier and not to a gap.
    for (uint16_t modifiers : {uint16_t(0x200), uint16_t(0)}) {
        const Point a_before = get_palette_window_origin(a);
        const Point b_at = get_palette_window_origin(b);
        // 5 pixels above the content's top, so the press is on the window's frame, where a drag
        // starts.
        const Point start{int16_t(a_before.v - 5), int16_t(a_before.h + 20)};
        // The moves and the release are queued before the call, because palette_window_drag
        // follows the mouse itself and comes back when the button is up.
        display::inject_mouse_move(start.h + 15, start.v + 10, display::button_left);
        display::inject_mouse_move(start.h + 30, start.v + 20, display::button_left);
        display::inject_mouse_up(start.h + 30, start.v + 20);
        event_record e{};
        e.where = start;
        e.modifiers = modifiers;
        palette_window_drag(palette_window_record(a), &e);
        const Point a_after = get_palette_window_origin(a);
        EXPECT_EQ(a_after.h - a_before.h, 30) << modifiers;
        EXPECT_EQ(a_after.v - a_before.v, 20) << modifiers;
        const Point b_after = get_palette_window_origin(b);
        if (modifiers) {
            EXPECT_EQ(b_after.h - b_at.h, 30) << "the docked palette follows";
            EXPECT_EQ(b_after.v - b_at.v, 20);
        } else {
            EXPECT_EQ(b_after.h, b_at.h) << "without Shift only the dragged one moves";
        }
    }
    const Point c_after = get_palette_window_origin(c);
    EXPECT_EQ(c_after.h, c_before.h) << "a palette apart stays";
}

TEST_F(PaletteWindows, TheShippedDefinitionsLoadAndTakeTheirRoles) {
    file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GE(file, 0);
    startup_resource_file = file;
    ASSERT_TRUE(load_all_palettes(file));
    for (int16_t id = 1; id <= 4; ++id) {
        ASSERT_NE(palette_by_id(id), nullptr) << id;
        EXPECT_NE(palette_by_id(id)->window, nullptr) << id;
    }
    // The toolbox has a page for either look of the system, so the expected page depends on
    // whether a theme is active on the machine running the test.
    EXPECT_EQ(palette_by_id(1)->current_state_id, is_theme_active() ? 2 : 1);
    EXPECT_EQ(palette_by_id(2)->current_state_id, 0);
    EXPECT_EQ(palette_by_id(3)->current_state_id, 4) << "the property bar shows the brush's page";
    EXPECT_GE(palette_by_id(3)->states.size(), 14u);
    EXPECT_EQ(palette_by_id(4)->compact, 1);
    EXPECT_FALSE(palette_by_id(4)->window->visible);
    Rect port{};
    get_window_port_rect(palette_by_id(3)->window, &port);
    EXPECT_EQ(port.right - port.left, 900);
    EXPECT_EQ(port.bottom - port.top, 2 * kPropertyBarWrappedRow) << "the text page wraps at 900 pixels";
    // A file without definitions gives no palettes and says so.
    dispose_all_palettes();
    close_resource_file(file);
    file = -1;
    ASSERT_NO_FATAL_FAILURE(make_file({}));
    EXPECT_FALSE(load_all_palettes(file));
}

TEST_F(PaletteWindows, TheShippedToolboxButtonsToolPagesAndPaletteItemsStandForTheirTools) {
    file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GE(file, 0);
    startup_resource_file = file;
    ASSERT_TRUE(load_all_palettes(file));
    // Each button's name and icon are those of the tool its place in the tool table selects.
    const std::map<std::string, int16_t> kinds = {{"Brush", tool_kind_brush},
                                                  {"Layer Adjuster", tool_kind_layer_adjuster},
                                                  {"Rectangle Selection", tool_kind_rectangular_selection},
                                                  {"Oval Selection", tool_kind_oval_selection},
                                                  {"Lasso", tool_kind_lasso},
                                                  {"Crop", tool_kind_crop},
                                                  {"Selection Adjuster", tool_kind_selection_adjuster},
                                                  {"Cloner", tool_kind_cloner},
                                                  {"Rubber Stamp", tool_kind_rubber_stamp},
                                                  {"Eraser", tool_kind_eraser},
                                                  {"Text", tool_kind_text},
                                                  {"Dropper", tool_kind_dropper},
                                                  {"Paint Bucket", tool_kind_paint_bucket},
                                                  {"Magnifier", tool_kind_magnifier},
                                                  {"Grabber", tool_kind_grabber},
                                                  {"Rotate Page", tool_kind_rotate_page},
                                                  {"Shape Selection", tool_kind_shape_selection}};
    for (const palette_state* page : palette_by_id(1)->states) {
        ASSERT_EQ(page->objects.size(), size_t(kToolboxButtons));
        for (const palette_obj* button : page->objects) {
            const std::string name(reinterpret_cast<const char*>(button->name + 1), button->name[0]);
            ASSERT_TRUE(kinds.count(name)) << name;
            // Button ids count from 1 and the tool table from 0. A button moved in the resource
            // file without its table entry would show one tool and select another; this comparison
            // finds that.
            const int16_t index = int16_t(button->id - 1);
            EXPECT_EQ(toolbox_tools[index], kinds.at(name)) << name << " at " << index;
        }
    }
    // The Window menu's toolbox, selector and property bar items toggle palettes 1, 2 and 3, and their
    // texts tell whether those same palettes show.
    for (int16_t k = 1; k <= 3; ++k) {
        // The menu items name palettes by number, and k has to lead to the same window by either
        // way. Showing and hiding each one then checks that the reported state belongs to that
        // window.
        ASSERT_EQ(palette_list_window(k), palette_by_id(k)->window) << k;
        for (const bool shown : {true, false}) {
            set_palette_window_shown(palette_by_id(k), shown);
            EXPECT_EQ(palette_window_shown_state(k), shown ? 1 : 0) << k;
        }
    }
    // The property bar's named pages are the pages of their tools.
    for (const palette_state* page : palette_by_id(3)->states) {
        const std::string name(reinterpret_cast<const char*>(page->name + 1), page->name[0]);
        // A page without a name belongs to no tool and is passed over. A named page must match a
        // tool, or the property bar would stay on the wrong page when that tool is chosen.
        if (name.empty()) continue;
        ASSERT_TRUE(kinds.count(name)) << name;
        EXPECT_EQ(tool_page_of_kind(kinds.at(name)), page->state_id) << name;
    }
}

// The shape page's tool buttons, each pressed (its group's choice then its command), put their tool in
// hand, which keeps the page; a tool chosen elsewhere shows its button on.
TEST_F(PaletteWindows, TheShapePageButtonsChooseTheShapeEditingTools) {
    // Holds the two globals this test changes and puts them back when it goes out of scope, also
    // when an assertion ends the test early.
    saved_globals kept{current_tool_kind, g_app.palette_menu_149_id};
    g_app.palette_menu_149_id = 149; // a choice of no menu is no palette menu choice
    file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GE(file, 0);
    startup_resource_file = file;
    ASSERT_TRUE(load_all_palettes(file));
    select_tool(tool_kind_shape_selection);
    palette_record* bar = palette_by_id(3);
    ASSERT_NE(bar, nullptr);
    palette_state* page = bar->current_state;
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->state_id, 15);
    const std::map<std::string, int16_t> kinds = {{"Select", tool_kind_shape_selection},
                                                  {"Add Point", tool_kind_add_point},
                                                  {"Remove Point", tool_kind_remove_point},
                                                  {"Scissors", tool_kind_scissors},
                                                  {"Convert Point", tool_kind_convert_point}};
    std::map<int16_t, radio_member*> buttons; // by tool
    for (palette_obj* o : page->objects) {
        // Other widgets share the page. The kind is what makes the cast on the next line valid, so
        // it has to be tested first.
        if (o->kind != palette_kind_radio_btn) continue;
        auto* button = static_cast<radio_member*>(o);
        ASSERT_NE(button->group, nullptr);
        const std::string name(reinterpret_cast<const char*>(o->name + 1), o->name[0]);
        ASSERT_TRUE(kinds.count(name)) << name;
        buttons[kinds.at(name)] = button;
    }
    // The map is keyed by tool, so two buttons for one tool would leave it short of the five
    // expected.
    ASSERT_EQ(buttons.size(), kinds.size());
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        radio_member* button = buttons.at(kind);
        // Another tool is taken in hand first, so that the press has something to change. For the
        // selection button that is the scissors, which belong to the same page.
        select_tool(kind == tool_kind_shape_selection ? tool_kind_scissors : tool_kind_shape_selection);
        // A choice counts from 0 within the group, an item from the group's first id, hence the
        // subtraction. The choice is set before the command is sent, because the command works out
        // the tool from the group.
        set_radio_group_choice(button->group, int16_t(button->item - button->group->first), false);
        dispatch_named_command(button->group->command_name, button, 0, 0);
        EXPECT_EQ(current_tool_kind, kind);
        EXPECT_EQ(bar->current_state, page) << "the page stays";
    }
    // The way back: the tool is chosen without its button, and the group has to follow. The page
    // alone would not show which of its tools is in hand.
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        select_tool(kind);
        radio_member* button = buttons.at(kind);
        EXPECT_EQ(button->group->choice, button->item - button->group->first) << "its button shows on";
    }
}

TEST_F(PaletteWindows, TheMoveHookSnapsADraggedPaletteToAnother) {
    palette_record* a = hand_made(false);
    palette_record* b = hand_made(false);
    ASSERT_TRUE(a && b);
    move_window(b->window, 700, 300, false);
    set_window_moving_hook(palette_moving_proc);
    Rect wa{}, wb{};
    get_window_bounds(a->window, window_bounds_with_frame, &wa);
    get_window_bounds(b->window, window_bounds_with_frame, &wb);
    // Dragged so that b's frame would start 10 pixels right of a's right edge, its top 7 below a's top.
    const Point start = get_palette_window_origin(b);
    // Works out the mouse's path from where the frame should end up: 10 right of the other's right
    // edge and 7 below its top. Both are within the reach of 16, so both directions snap.
    const int dh = wa.right + 10 - wb.left, dv = wa.top + 7 - wb.top;
    display::inject_mouse_move(start.h + dh, start.v + dv, display::button_left);
    display::inject_mouse_up(start.h + dh, start.v + dv);
    event_record e{};
    e.where = start;
    palette_window_drag(palette_window_record(b), &e);
    get_window_bounds(b->window, window_bounds_with_frame, &wb);
    EXPECT_EQ(wb.left, wa.right) << "the left edge snapped onto the other's right edge";
    EXPECT_EQ(wb.top, wa.top) << "and the tops aligned";
}

namespace {

// An object that counts what reaches it and may take alt-clicks or name a cursor.
class probe : public palette_obj {
  public:
    // Takes its page's number from the page, or 0 when it is common to all pages, so that the
    // record is linked as a loaded one would be.
    probe(palette_record* p, palette_state* s, const Rect& r, uint32_t flags, bool takes_alt = false)
        : palette_obj(0, palette_kind_quickdraw_rect, flags, p, s, &r, nullptr), takes_alt(takes_alt) {
        state_id = s ? s->state_id : 0;
    }
    bool click(const event_record&) override {
        ++clicks;
        return true;
    }
    // Counts the attempt even when it is refused, so that a test can tell an object that was asked
    // and declined from one not asked at all.
    bool alt_click(const event_record&) override {
        ++alt_clicks;
        return takes_alt;
    }
    void show(bool current) override { shows.push_back(current); }
    int16_t cursor_for(const event_record&) override { return 7; }
    bool takes_alt;
    int clicks = 0, alt_clicks = 0;
    std::vector<bool> shows;
};

} // namespace

TEST_F(PaletteWindows, ClicksPagesHighlightsAndRollover) {
    auto* p = new palette_record;
    p->palette_id = 12;
    p->width = 100;
    p->full_height = 60;
    p->flags = kPaletteCards | kPaletteCollapsible;
    auto* page = new palette_state;
    page->state_id = 1;
    page->palette = p;
    page->width = 100;
    page->full_height = 60;
    page->compact_height = 20;
    p->states.push_back(page);
    // Has no flags at all, so it lies under the mouse but takes no click. The next one takes
    // clicks but at first refuses those with Alt.
    auto* deaf = new probe(p, nullptr, Rect{0, 0, 20, 20}, 0);
    auto* alt = new probe(p, nullptr, Rect{0, 30, 20, 50}, kObjTakesClicks, false);
    // The two page objects overlap between h 20 and 50. A click at h 30 is in both and has to
    // reach the later one.
    auto* lower = new probe(p, page, Rect{30, 0, 50, 50}, kObjTakesClicks);
    auto* upper = new probe(p, page, Rect{30, 20, 50, 70}, kObjTakesClicks | kObjRollover);
    lower->group = upper->group = 4;
    p->objects = {deaf, alt};
    page->objects = {lower, upper};
    ASSERT_TRUE(make_palette_window(p));
    add_palette_to_list(p);
    set_palette_window_shown(p, true);
    set_palette_state(p, 1, false);
    // Switching to the page tells its objects that they are now current. The list is compared
    // whole, so a second call would show as well.
    EXPECT_EQ(lower->shows, std::vector<bool>{true});

    const Point o = get_palette_window_origin(p);
    // Builds an event from window coordinates, adding the window's origin since clicks come in
    // screen coordinates. The arguments are h then v, while Point takes v first.
    auto at = [&](int16_t h, int16_t v, uint16_t modifiers = 0) {
        event_record e{};
        e.where = Point{int16_t(o.v + v), int16_t(o.h + h)};
        e.modifiers = modifiers;
        return e;
    };
    palette_content_click(p, at(10, 10));
    EXPECT_EQ(deaf->clicks, 0) << "no click without the flag that takes them";
    palette_content_click(p, at(30, 40));
    EXPECT_EQ(upper->clicks, 1) << "the later of two overlapping objects";
    EXPECT_EQ(lower->clicks, 0);
    palette_content_click(p, at(40, 10, 0x800));
    EXPECT_EQ(alt->alt_clicks, 1);
    EXPECT_EQ(alt->clicks, 0) << "an alt-click refused by every object scrolls the cards instead";
    alt->takes_alt = true;
    // The same click as before, now accepted by alt_click. Accepting does not end the matter:
    // click is called as well, so the count goes to 1.
    palette_content_click(p, at(40, 10, 0x800));
    EXPECT_EQ(alt->clicks, 1) << "taken, the click goes on to normal dispatch";

    // Highlight groups: -1 changes nothing; a number lights its members.
    set_group_highlight(page, -1, 0, true, true);
    EXPECT_FALSE(lower->flags & kObjGroupLit);
    set_group_highlight(page, 4, 0, true, true);
    EXPECT_TRUE(lower->flags & kObjGroupLit);
    EXPECT_TRUE(upper->flags & kObjGroupLit);
    set_group_highlight(page, 4, 0, false, false);
    EXPECT_FALSE(upper->flags & kObjGroupLit);

    // Rollover follows the mouse and is forgotten once it leaves.
    event_record over{};
    over.where = Point{40, 60}; // in the window's own coordinates, as the shell hands a hover
    palette_window_hover(palette_window_record(p), &over);
    EXPECT_EQ(hovered_object(), upper);
    // h 95, v 5 is right of both common objects and above the page's, so nothing is there to roll
    // over. Unlike the hover above, this place is in screen coordinates.
    const event_record away = at(95, 5);
    update_hovered_object(away.where);
    EXPECT_EQ(hovered_object(), nullptr);

    // Collapsing the page and back; a page without a compact size switches to no page.
    Rect port{};
    toggle_palette_compact(p);
    get_window_port_rect(p->window, &port);
    EXPECT_EQ(port.bottom - port.top, 20);
    toggle_palette_compact(p);
    get_window_port_rect(p->window, &port);
    EXPECT_EQ(port.bottom - port.top, 60);
    // Without a compact height the page has no small form of its own, so collapsing leaves the
    // page instead. Its objects then get show(false), while the collapse before that with a height
    // of 20 sent them nothing.
    page->compact_height = 0;
    toggle_palette_compact(p);
    EXPECT_EQ(p->current_state, nullptr);
    EXPECT_EQ(lower->shows, (std::vector<bool>{true, false}));

    // A redraw asked later of an object not on the current page invalidates nothing.
    begin_window_update(p->window);
    end_window_update(p->window);
    lower->Redraw(false);
    RgnHandle pending = new_region();
    get_window_update_region(p->window, pending);
    EXPECT_TRUE(is_empty_region(pending));
    dispose_region(pending);
}

TEST_F(PaletteWindows, FramesOfCardPalettesAndFrameOnlyDrawing) {
    palette_record* p = hand_made(true);
    ASSERT_NE(p, nullptr);
    p->flags = kPaletteCards;
    draw_palette_rect(p, nullptr, 0);
    ASSERT_EQ(pixel(p, 20, 20), 0xD04020u);
    // The colour changes without a redraw. The pixel then tells whether objects were drawn: the
    // old colour means the frame alone was, the new one means a full draw.
    static_cast<swatch*>(p->objects[1])->rgb = 0x10F010;
    draw_palette_rect(p, nullptr, kDrawFrameOnly);
    const uint32_t bgr = GetSysColor(COLOR_3DDKSHADOW);
    const uint32_t shadow = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    EXPECT_EQ(pixel(p, 0, 40), shadow) << "the card palette's frame";
    EXPECT_EQ(pixel(p, 20, 20), 0xD04020u) << "frame only: no object drawn";
    // An area outside the content draws the frame alone too.
    const Rect outside{0, 150, 10, 160};
    draw_palette_rect(p, &outside, 0);
    EXPECT_EQ(pixel(p, 20, 20), 0xD04020u);
    draw_palette_rect(p, nullptr, 0);
    EXPECT_EQ(pixel(p, 20, 20), 0x10F010u);
    EXPECT_EQ(pixel(p, 0, 40), shadow);
    const Rect content = palette_content_rect(p);
    EXPECT_EQ(content.top, 1);
    // The scroll bar and a frame of 1 pixel are taken off the palette's width of 160. Cards have
    // to be laid out within this width or the scroll bar would cover them.
    EXPECT_EQ(content.right, 160 - GetSystemMetrics(SM_CXVSCROLL) - 1);
}

TEST_F(PaletteWindows, PluginLayerIconsAreKeptInThePreferencesFile) {
    // The start-up file's default icon, then a preferences file that receives 'FSBI' 1 and 2.
    std::vector<uint8_t> pich(8 + 4, 0);
    // Sets bottom and right to 1 in the stored Rect: a picture of one pixel, which needs the 4
    // bytes after the 8 of the Rect.
    be_put16(pich.data() + 4, 1);
    be_put16(pich.data() + 6, 1);
    ASSERT_NO_FATAL_FAILURE(make_file({}));
    set_current_resource_file(file);
    Handle h = NewHandle(int32_t(pich.size()));
    std::memcpy(*h, pich.data(), pich.size());
    AddResource(h, four_cc("PICH"), 1, nullptr);
    const std::string prefs_path = file_path + ".prefs";
    std::remove(prefs_path.c_str());
    ASSERT_EQ(create_resource_file_path(prefs_path, four_cc("pref"), four_cc("GSPL")), noErr);
    const int16_t prefs = open_resource_file_path(prefs_path, fsRdWrPerm);
    ASSERT_GE(prefs, 0);
    // The start-up file is current while the icons are registered, although they go into the
    // preferences file. The call therefore has to change the current file and change it back,
    // which is checked below.
    set_current_resource_file(file);

    init_plugin_layer_icons();
    // Has no picture of its own, yet gets an entry and an 'FSBI' resource like the other. The
    // resource ids 1 and 2 follow the order of registering, and the layer's name becomes the
    // resource's name.
    register_plugin_layer_icon_in(prefs, nullptr, 1, reinterpret_cast<ConstStringPtr>("\005Waves"));
    Handle own = NewHandleClear(12);
    register_plugin_layer_icon_in(prefs, own, 0, reinterpret_cast<ConstStringPtr>("\004Glow"));
    ASSERT_EQ(plugin_layer_icons().size(), 2u);
    EXPECT_EQ(plugin_layer_icons()[0].flag, 1);
    EXPECT_EQ(plugin_layer_icons()[1].picture, own);
    EXPECT_EQ(get_current_resource_file(), file) << "the current file is given back";
    set_current_resource_file(prefs);
    Str255 name{};
    int16_t id = 0;
    ResType type = 0;
    Handle first = get_current_file_resource(four_cc("FSBI"), 1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(get_resource_info(first, &id, &type, name));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name) + 1, name[0]), "Waves");
    EXPECT_NE(get_current_file_resource(four_cc("FSBI"), 2), nullptr);
    // Starts the list afresh before the preferences file is closed, so that no entry of this test
    // is left for the next one.
    init_plugin_layer_icons();
    close_resource_file(prefs);
    std::remove(prefs_path.c_str());
}

TEST_F(PaletteWindows, TextFocusTypesInRomanAndGivesTheKeyboardScriptBack) {
    palette_record* p = hand_made(false);
    ASSERT_NE(p, nullptr);
    const Rect r{0, 0, 10, 40};
    // Two objects on the stack, not in the palette's list, so nothing else frees them. The focus
    // is cleared at the end of each case and keeps no pointer to them.
    palette_obj field(1, palette_kind_edit_text, 0, p, nullptr, &r, nullptr);
    palette_obj label(2, palette_kind_push_btn, 0, p, nullptr, &r, nullptr);
    const struct {
        palette_obj* object;
        int16_t keyboard;
        // Script 0 is Roman. An edit field puts the keyboard in Roman while it has the focus and
        // gives back what was set before: from 1 to 0 and back to 1. A button leaves the keyboard
        // at 1 throughout.
        int16_t while_focused, after;
    } cases[] = {{&field, 1, 0, 1}, {&field, 0, 0, 0}, {&label, 1, 1, 1}};
    for (const auto& c : cases) {
        set_keyboard_script(c.keyboard);
        set_palette_focus(c.object);
        EXPECT_EQ(get_palette_focus(), c.object);
        EXPECT_EQ(get_script_setting(keyboard_script_selector), c.while_focused) << c.object->id;
        clear_palette_focus();
        EXPECT_EQ(get_palette_focus(), nullptr);
        EXPECT_EQ(get_script_setting(keyboard_script_selector), c.after) << c.object->id;
        // The remembered script has to be cleared once it is given back, or losing the focus a
        // second time would set the keyboard to an old value.
        EXPECT_EQ(saved_keyboard_script(), 0);
    }
    set_keyboard_script(0);
}

TEST(PaletteBackground, TheTileRepeatsFromItsPhaseAndKeepsTheTopBytes) {
    auto block = [](int16_t h, int16_t w, int32_t extra_bytes_per_pixel) {
        // A block is a Rect followed by the pixels, 4 bytes each for colour and 1 for grey.
        Handle b = NewHandleClear(int32_t(sizeof(Rect)) + h * w * extra_bytes_per_pixel);
        const Rect r{0, 0, h, w};
        std::memcpy(*b, &r, sizeof r);
        return b;
    };
    Handle tile = block(2, 2, 4);
    const uint32_t colours[4] = {0x111111, 0x222222, 0x333333, 0x444444};
    std::memcpy(*tile + sizeof(Rect), colours, sizeof colours);
    Handle out = block(2, 3, 4);
    auto px = [&](int i) {
        uint32_t v = 0;
        std::memcpy(&v, *out + sizeof(Rect) + 4 * i, 4);
        return v;
    };
    // Marks the bytes beforehand. The top byte of each pixel must still be 0xAB afterwards, since
    // the fill may change just the three colour bytes.
    std::memset(*out + sizeof(Rect), 0xAB, 2 * 3 * 4);
    palette_background_tile = tile;
    palette_tile_is_grey = false;
    // The tile's rows are 1, 2 and 3, 4. A phase of -1 wraps round to 1 in a tile of 2, so the
    // first row reads 4, 3, 4 and the second, back on tile row 0, begins with 2. A plain remainder
    // of a negative number would index before the tile.
    fill_palette_background(out, 1, -1); // starts at tile row 1, column 1
    EXPECT_EQ(px(0), 0xAB444444u);
    EXPECT_EQ(px(1), 0xAB333333u);
    EXPECT_EQ(px(2), 0xAB444444u);
    EXPECT_EQ(px(3), 0xAB222222u);

    Handle grey = block(1, 1, 1);
    (*grey)[sizeof(Rect)] = char(0x7F);
    palette_background_tile = grey;
    palette_tile_is_grey = true;
    // A grey tile has one byte a pixel, and 0x7F goes into all three colour bytes. The flag tells
    // the two forms apart, as the block itself does not say how wide its pixels are.
    fill_palette_background(out, 0, 0);
    EXPECT_EQ(px(5), 0xAB7F7F7Fu);

    // A tile whose bytes do not hold its Rect is not read.
    Handle short_tile = NewHandleClear(int32_t(sizeof(Rect)) + 4);
    // Claims 30000 by 30000 pixels in a block with room for one. At 4 bytes each that is 3.6
    // billion bytes, more than a signed 32-bit size holds, so the check must not be made in that
    // width.
    const Rect big{0, 0, 30000, 30000};
    std::memcpy(*short_tile, &big, sizeof big);
    palette_background_tile = short_tile;
    palette_tile_is_grey = false;
    fill_palette_background(out, 0, 0);
    // Still the grey of the fill before: a refused tile leaves the target as it was.
    EXPECT_EQ(px(5), 0xAB7F7F7Fu);
    // The global is cleared before the handles are freed, so that no later background fill reads a
    // freed tile.
    palette_background_tile = nullptr;
    for (Handle h : {tile, out, grey, short_tile})
        free_handle(h);
}

TEST(PaletteObjectCommands, OnlyTheClassesThatRunACommandNameOne) {
    push_btn_object button;
    slider_object slider;
    edit_text_object field;
    rect_program_object program;
    palette_obj bare(1, palette_kind_push_btn, 0, nullptr, nullptr, nullptr, nullptr);
    set_name(button.command_name, "Run Me");
    set_name(slider.command_name, "Slide");
    set_name(field.command_name, "Type");
    // The program area has a command name too, but it is not reported: having the field is not
    // enough, the class must be one that runs a command.
    set_name(program.command_name, "Program");
    const struct {
        const palette_obj* object;
        const char* want;
    } cases[] = {{&button, "Run Me"}, {&slider, "Slide"}, {&field, "Type"},
                 {&program, ""},      {&bare, ""},        {nullptr, ""}};
    for (const auto& c : cases) {
        // Starts as a string of length 9, so an empty answer has to be written. That holds for the
        // null object as well, where the caller would otherwise read whatever was in its buffer.
        Str63 out{9, 'x'};
        get_object_command_name(c.object, out);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out) + 1, out[0]), c.want);
    }
}

namespace {
int g_tooltips_asked = 0;
// Stands in for the procedure that shows a tooltip and counts the requests. Returning null means
// no window came up, so there is nothing to take down.
WindowPtr count_tooltip(palette_record*, const event_record&) {
    ++g_tooltips_asked;
    return nullptr;
}
} // namespace

TEST_F(PaletteWindows, TooltipsWaitForTheMouseToRestMoreThanTenTicks) {
    palette_record* p = hand_made(false);
    ASSERT_NE(p, nullptr);
    window_record* r = palette_window_record(p);
    // Kept to be put back at the end. No assertion after this point ends the test early, so the
    // last line is reached.
    const palette_tooltip_proc shown_by = show_palette_tooltip;
    show_palette_tooltip = count_tooltip;
    // Tooltips are on as the preferences have them by default.
    general_prefs.set_u8(prefs_offset::palette_tooltips, 1);
    auto event = [](int16_t h, uint32_t when, uint16_t kind = 0) {
        event_record e{};
        e.kind = kind;
        e.when = when;
        e.where = Point{200, h};
        return e;
    };
    // Each case uses an h of its own, so its first event counts as a move and drops the timing of
    // the case before. The clock starts with the second event at the same place: 112 - 101 is 11
    // and shows the tooltip, 111 - 101 is 10 and does not.
    const struct {
        std::vector<event_record> events;
        int shown;
        const char* what;
    } cases[] = {
        {{event(300, 100), event(300, 101), event(300, 112)}, 1, "rest, then more than 10 ticks later"},
        {{event(301, 100), event(301, 101), event(301, 111)}, 0, "exactly 10 ticks is not enough"},
        {{event(302, 100), event(302, 101), event(302, 112, mouse_down_event)}, 0, "a mouse-down hides it"},
        {{event(303, 100), event(303, 101), event(304, 112), event(304, 113)},
         0,
         "moved: timing starts again"},
    };
    for (const auto& c : cases) {
        g_tooltips_asked = 0;
        for (const event_record& e : c.events)
            update_palette_tooltip(r, e);
        EXPECT_EQ(g_tooltips_asked, c.shown) << c.what;
    }
    // The call flips the setting, so it is made only when tooltips are on. The one after the check
    // flips it back.
    if (palette_tooltips_on()) toggle_tooltips();
    g_tooltips_asked = 0;
    for (const event_record& e : {event(305, 100), event(305, 101), event(305, 200)})
        update_palette_tooltip(r, e);
    EXPECT_EQ(g_tooltips_asked, 0) << "none while tooltips are off";
    toggle_tooltips();
    show_palette_tooltip = shown_by;
}

TEST_F(PaletteWindows, ThePropertyBarDocksAcrossTheFrameTopWhenItLiesThere) {
    const saved_globals shell{g_shell.frame_window, g_shell.client_window};
    g_shell.frame_window = frame;
    g_shell.client_window = this->client;
    RECT client{};
    GetClientRect(frame, &client);
    POINT origin{0, 0};
    // Turns the corner of the frame's client area into screen coordinates, the ones palette
    // windows are placed in. The positions expected below count from here.
    ClientToScreen(frame, &origin);
    const int f_left = origin.x, f_top = origin.y, f_width = client.right - client.left;
    palette_record* side = hand_made(false);
    palette_record* bar = hand_made(false);
    ASSERT_TRUE(side && bar);
    // Both have id 9 as made. They leave the list while their numbers change and are added again
    // afterwards, so that the arranging code finds the bar as 3 and its neighbour as 2.
    remove_palette_from_list(side);
    remove_palette_from_list(bar);
    side->palette_id = 2;
    bar->palette_id = 3;
    bar->width = 900;
    add_palette_to_list(side);
    add_palette_to_list(bar);
    // Puts the outer frame at the given place. move_window places the content, so the distance
    // from the frame's corner to the content's is added.
    auto place_frame = [](palette_record* p, int h, int v) {
        Rect whole{}, content{};
        get_window_bounds(p->window, window_bounds_with_frame, &whole);
        get_window_bounds(p->window, window_bounds_content, &content);
        move_window(p->window, int16_t(h + content.left - whole.left), int16_t(v + content.top - whole.top),
                    false);
    };
    auto frame_of = [](palette_record* p) {
        Rect r{};
        get_window_bounds(p->window, window_bounds_with_frame, &r);
        return r;
    };
    // The order of the two cases matters: the second starts with a bar that has been docked and
    // narrowed, so the width of 900 expected there shows that undocking undoes it.
    const struct {
        int bar_dv;
        bool docked;
        const char* what;
    } cases[] = {{2, true, "within 2 pixels of the top"}, {3, false, "3 pixels below"}};
    for (const auto& c : cases) {
        // The neighbour starts at the frame's top, 220 from the right edge and so not touching it.
        // Docking then has to move it to the edge, which leaves the bar the width up to its left
        // side.
        place_frame(side, f_left + f_width - 220, f_top);
        place_frame(bar, f_left + 40, f_top + c.bar_dv);
        arrange_docked_palettes();
        const Rect b = frame_of(bar), s = frame_of(side);
        if (c.docked) {
            EXPECT_EQ(b.left, f_left) << c.what;
            EXPECT_EQ(b.top, f_top) << c.what;
            EXPECT_EQ(s.right, f_left + f_width) << "the neighbour docks at the top right";
            EXPECT_EQ(b.right - b.left, f_width - (s.right - s.left)) << "the bar takes the width left";
        } else {
            EXPECT_EQ(bar->width, 900) << c.what;
            EXPECT_EQ(b.top, f_top + 3) << c.what;
        }
        Rect port{};
        get_window_port_rect(bar->window, &port);
        EXPECT_EQ(port.bottom - port.top, 36) << c.what;
        // The document area starts below a docked bar and fills the frame below it; else it fills it all.
        RECT area{};
        GetWindowRect(this->client, &area);
        const int f_height = client.bottom - client.top;
        if (c.docked) {
            // The document area begins 2 pixels above the bar's lower edge and is longer by the
            // same 2, so its bottom still meets the frame's bottom.
            EXPECT_EQ(area.top - f_top, (b.bottom - b.top) - 2) << c.what;
            EXPECT_EQ(area.bottom - area.top, f_height - (b.bottom - b.top) + 2) << c.what;
        } else {
            EXPECT_EQ(area.top, f_top) << c.what;
            // Undocked, the area starts at the frame's top and is one pixel higher than the
            // frame's client area.
            EXPECT_EQ(area.bottom - area.top, f_height + 1) << c.what;
        }
        EXPECT_EQ(area.right - area.left, f_width) << c.what;
    }
}

// The property bar's check boxes show their labels, each with room for the whole of it (a press on it
// toggles), and the shape, bucket and text pages' colour selectors show their drop-down arrows beside their
// swatches.
TEST_F(PaletteWindows, ThePropertyBarsCheckBoxesShowTheirLabelsAndTheColourSelectorsTheirArrows) {
    saved_globals kept{current_tool_kind};
    register_element_procedures(); // as start-up does: the bucket's Fill Selector draws through them
    file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GE(file, 0);
    startup_resource_file = file;
    ASSERT_TRUE(load_all_palettes(file));
    palette_record* bar = palette_by_id(3);
    ASSERT_NE(bar, nullptr);
    set_palette_window_shown(bar, true);
    // Pixels of the rectangle clearly darker than the bar's face: text, marks and arrows.
    auto dark_pixels = [&](const Rect& r) {
        int n = 0;
        for (int16_t v = r.top; v < r.bottom; ++v)
            for (int16_t h = r.left; h < r.right; ++h) {
                const uint32_t c = pixel(bar, h, v);
                // Compares the sum of the three channels with 3 * 0x60, which is 288, so a pixel
                // counts when its average is below 96. The threshold has to stay under the bar's
                // face colour, or the background would count as text.
                if (((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) < 3 * 0x60) ++n;
            }
        return n;
    };
    const struct {
        const char* page;
        int16_t tool;
        std::vector<std::string> check_boxes, color_selectors;
    } pages[] = {
        {"shapes", tool_kind_shape_selection, {"Stroke", "Fill"}, {"Stroke Color", "Fill Color"}},
        {"selections", tool_kind_rectangular_selection, {"Anti-Alias", "Contiguous"}, {}},
        {"paint bucket", tool_kind_paint_bucket, {"Anti-Alias"}, {"Fill Color"}}, // the Fill Selector
        {"text", tool_kind_text, {""}, {"Text Color"}}, // the directional blur box has no label
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        // Choosing the tool is what brings its page into the property bar; the page is then drawn
        // and checked as the current one.
        select_tool(page.tool);
        ASSERT_NE(bar->current_state, nullptr);
        draw_palette_rect(bar, nullptr, 0);
        size_t boxes = 0, selectors = 0;
        for (palette_obj* o : bar->current_state->objects) {
            const std::string name(reinterpret_cast<const char*>(o->name + 1), o->name[0]);
            SCOPED_TRACE(name);
            if (o->kind == palette_kind_check_box) {
                ++boxes;
                if (o->name[0] == 0) continue;
                // The label starts beside the 13-pixel mark and ends at the widget's right edge.
                const Rect label{o->bounds.top, int16_t(o->bounds.left + 17), o->bounds.bottom,
                                 o->bounds.right};
                // The measured width is a fixed-point number with 16 bits of fraction, and the
                // shift gives whole pixels. A widget made narrower than its text fails here even
                // if the part that fits is drawn.
                EXPECT_GE(label.right - label.left, measure_label_text(o->name, kLabelSmall) >> 16)
                    << "the whole label fits";
                EXPECT_GE(dark_pixels(label), 12) << "the label is drawn";
                // The extent is the area that is drawn and clicked. It has to take in the bounds
                // on both sides, or a press on the end of the label would miss the box.
                EXPECT_LE(o->extent.left, o->bounds.left);
                EXPECT_GE(o->extent.right, o->bounds.right);
            } else if (o->kind == palette_kind_quickdraw_rect) {
                ++selectors;
                // The swatch is as wide as it is high; the arrow lies right of it.
                const int16_t side = int16_t(o->bounds.bottom - o->bounds.top);
                const Rect arrow{int16_t(o->bounds.top + 4), int16_t(o->bounds.left + side + 1),
                                 int16_t(o->bounds.bottom - 4), int16_t(o->bounds.right - 1)};
                EXPECT_GE(dark_pixels(arrow), 4) << "the drop-down arrow is drawn";
            }
        }
        // The lists in the table serve by their length, so a check box or selector added to one of
        // these pages needs an entry there as well.
        EXPECT_EQ(boxes, page.check_boxes.size());
        EXPECT_EQ(selectors, page.color_selectors.size());
        const std::string picture = std::string("property_bar_") + page.page + ".png";
        EXPECT_FALSE(dialog_input::write_window_png(bar->window, picture).empty());
    }
}

// Every palette of the program's resource file reads, and each has a number of its own: two palettes of one
// number would show and hide as one.
TEST_F(PaletteWindows, TheProgramsPalettesEachHaveTheirOwnNumber) {
    file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GE(file, 0);
    set_current_resource_file(file);
    const int16_t n = count_current_file_resources(kPaletteDefinitionType);
    // A lower bound, so that a file with few or no definitions does not pass the loop below
    // without checking much.
    ASSERT_GT(n, 10);
    std::map<int16_t, int> seen;
    // Resources are fetched by position, which counts from 1, so the loop runs up to and including
    // n. Going by position also reaches palettes whatever their resource ids are.
    for (int16_t i = 1; i <= n; ++i) {
        Handle h = get_current_file_indexed_resource(kPaletteDefinitionType, i);
        ASSERT_NE(h, nullptr) << i;
        std::string error;
        palette_record* p =
            parse_palette_definition(reinterpret_cast<const uint8_t*>(*h), get_handle_size(h), &error);
        ASSERT_NE(p, nullptr) << "definition " << i << ": " << error;
        // The map gives 0 for a number not yet seen, so the first use makes it 1. A second palette
        // of the same number makes it 2 and fails with that number in the message.
        EXPECT_EQ(++seen[p->palette_id], 1) << "palette number " << p->palette_id << " is used twice";
        // The definitions are parsed without windows and without the palette list, so each one is
        // freed here before the next is read.
        free_palette_record(p);
    }
}
