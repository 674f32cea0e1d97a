// The script tokens named commands leave in a recording: sliders record their value under their setting's
// long-value slot when they commit (twice where the setter commits as well), choices and switches their
// short value; a control the case does not read records nothing.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_variant.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Libraries/material_choices.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_session.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"
#include "WetMedia/script_library_refnum.h"
#include "command_test_support.h"
#include "support/pstring.h"

namespace {

using namespace commandtest;

// Runs named commands through the dispatcher while a recording session is open and compares the
// tokens they add with the expected ones. The fixture makes a scratch resource file the script
// library and flags a new session as the active recorder; recorded() then decodes that session's
// buffer. A one_value control stands in for the palette control, and its kind decides which
// reading a command can take from it. The brush and mixer globals are copied when the fixture is
// built and put back in TearDown.
class one_value : public palette_obj {
  public:
    enum holds { value32, index, state };
    one_value(holds what, int32_t v) : palette_obj(palette_kind_slider), what(what), v(v) {}
    bool HasValue32() const override { return what == value32; }
    bool HasIndex() const override { return what == index; }
    bool HasState() const override { return what == state; }
    // The same v answers all three getters, so a command that skipped the Has... question would
    // still get a plausible number and record a token the rows do not expect.
    int32_t GetValue32() const override { return v; }
    int16_t GetIndex() const override { return static_cast<int16_t>(v); }
    int16_t GetState() const override { return static_cast<int16_t>(v); }
    holds what;
    int32_t v;
};

struct token {
    uint16_t opcode, slot;
    // Holds both token sizes: a short value is widened with its sign, so 0xFFFF in the buffer
    // becomes -1 here.
    int32_t value;
    bool operator==(const token&) const = default;
};

class NamedCommandTokens : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/named_tokens_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const std::string file = dir_ + "/Scripts.rsr";
        ASSERT_EQ(create_resource_file_path(file, four_cc("rsrc"), four_cc("RUVI")), noErr);
        ref_ = open_resource_file_path(file, 3);
        ASSERT_GE(ref_, 0);
        set_script_library_refnum(ref_);
        session_ = create_session(session_kind_resource_chain, chain_kind_script);
        ASSERT_NE(session_, nullptr);
        session_->flags |= session_active_recorder;
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, hence the tests on session_ and
        // ref_. The session goes first, then the library number is cleared, and only then is the
        // file closed and its directory removed.
        if (session_) static_cast<void>(dispose_session(session_));
        set_script_library_refnum(-1);
        if (ref_ >= 0) close_resource_file(ref_);
        std::filesystem::remove_all(dir_);
        current_variant = variant_;
        mixer_brush_size = mixer_size_;
        g_mixer_pad.tool_kind = mixer_kind_;
        g_material_scales = scales_;
        set_size_shown(size_log_, 0);
        // Assigned a second time because set_size_shown ran in between; whatever it does to the
        // variant must not reach the next test.
        current_variant = variant_;
        CommandTest::TearDown();
    }

    // The long- and short-value tokens recorded so far, from the session's unsaved chunk.
    std::vector<token> recorded() const {
        std::vector<token> out;
        const auto* p = reinterpret_cast<const uint8_t*>(*session_->data);
        // The used part of the chunk is its capacity less the room left; bytes past n are not
        // tokens.
        const int32_t n = session_->capacity - session_->room;
        auto u16 = [p](int32_t at) { return static_cast<uint16_t>(p[at] << 8 | p[at + 1]); };
        auto u32 = [p](int32_t at) {
            return static_cast<uint32_t>(p[at] << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3]);
        };
        for (int32_t at = 0; at + 8 <= n;) {
            const uint16_t opcode = u16(at), slot = u16(at + 2);
            const uint32_t length = u32(at + 4);
            // The length counts the 8 header bytes. A smaller one could leave the walk standing
            // still, and one that runs past n would read outside the recorded bytes, so either
            // ends it.
            if (length < 8 || at + static_cast<int32_t>(length) > n) break;
            // Numbers are stored high byte first: 00 05 00 61 00 00 00 0C 00 00 80 00 reads as {5,
            // 97, 0x8000}.
            if (opcode == 5 && length == 12) out.push_back({opcode, slot, static_cast<int32_t>(u32(at + 8))});
            if (opcode == 6 && length == 10) out.push_back({opcode, slot, static_cast<int16_t>(u16(at + 8))});
            // Tokens of other opcodes are stepped over by their length.
            at += static_cast<int32_t>(length);
        }
        return out;
    }

    std::string dir_;
    int16_t ref_ = -1;
    script_session* session_ = nullptr;
    // These initializers run when the fixture is constructed, before SetUp, so they hold the
    // values from before the test.
    BrushVariant variant_ = current_variant;
    int32_t mixer_size_ = mixer_brush_size;
    int32_t mixer_kind_ = g_mixer_pad.tool_kind;
    material_scales scales_ = g_material_scales;
    int32_t size_log_ = displayed_brush_size_log();
};

TEST_F(NamedCommandTokens, EachCommandRecordsItsSlot) {
    struct row {
        const char* name;
        one_value::holds kind;
        int32_t value;
        std::vector<token> tokens;
    };
    // The recorded number is not always the control's: index 2 of the expression size records 3
    // and nozzle rank 0 records 1, while ink type 3 stays 3 and clone type 9 records 0.
    const row rows[] = {
        {"Set Flow", one_value::value32, 0x8000, {{5, 97, 0x8000}}},
        {"Set Brush Smoothness", one_value::value32, 0x4000, {{5, 130, 0x4000}}},
        {"Set Bristle Clumpiness", one_value::value32, 0x4000, {{5, 60, 0x4000}, {5, 60, 0x4000}}},
        {"Set Brush Volume", one_value::value32, 0x3000, {{5, 131, 0x3000}}},
        {"Set Oil Wetness", one_value::value32, 0x2000, {{5, 174, 0x2000}}},
        {"Set Weave H Scale", one_value::value32, 0x20000, {{5, 67, 0x20000}}},
        {"Set Paper Scale", one_value::value32, 0x20000, {{5, 7, 0x20000}}},
        {"Set Mixer Brush Size", one_value::value32, 0x50000, {{5, 165, 0x50000}}},
        {"Set Expression Size", one_value::index, 2, {{6, 19, 3}}},
        {"Set Nozzle Rank 1", one_value::index, 0, {{6, 52, 1}}},
        {"Set Brush Liquid Ink Type", one_value::index, 3, {{6, 133, 3}}},
        {"Set Clone Type", one_value::index, 9, {{6, 78, 0}}},
        {"Toggle Expression Jitter Invert", one_value::state, 1, {{6, 86, 1}}},
        {"Toggle Obey Source Selection", one_value::state, 0, {{6, 79, 0}}},
        {"Toggle Continuous Time Deposition", one_value::state, 1, {{6, 109, 1}}},
        // A check box sending a slider's command records nothing.
        {"Set Flow", one_value::state, 1, {}},
        {"Set Expression Size", one_value::value32, 0x10000, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // All rows record into one session, so a row's own tokens are those past this count.
        const size_t before = recorded().size();
        one_value control(r.kind, r.value);
        dispatch_named_command(P(r.name), &control, 0, 0);
        const std::vector<token> all = recorded();
        const std::vector<token> added(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        EXPECT_EQ(added, r.tokens);
    }
}

// The brush size records the variant's size, not the slider's logarithm.
TEST_F(NamedCommandTokens, BrushSizeRecordsTheSize) {
    // ln 4 in 16.16 is 90852 after rounding, and the token should hold 4 << 16 = 262144. Rounding
    // the logarithm shifts the size by about one unit, which the tolerance of 4 covers.
    one_value control(one_value::value32, static_cast<int32_t>(std::lround(std::log(4.0) * 65536)));
    dispatch_named_command(P("Set Brush Size"), &control, 0, 0);
    const std::vector<token> all = recorded();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].slot, 105);
    EXPECT_NEAR(all[0].value, 4 << 16, 4);
}

} // namespace
