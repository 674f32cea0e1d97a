/*
 * Checks the tables in which script commands register their opcodes, value slots and names, and
 * the runner that carries out a command described by a script_command record. The tables are
 * global, so each registry fixture first calls register_script_commands and then withdraws
 * whatever entries its tests want to claim. Refused registrations show up as alert boxes, counted
 * before and after a call. The runner tests need no registration: they call run_script_command
 * directly and read from fixture_calls() which procedure was reached.
 */
#include <cstring>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_alerts.h"
#include "Scripts/script_command.h"
#include "support/alert_templates.h"
#include "script_test_support.h"

namespace {

// Two handlers that do the same but are separate functions, so that a test can tell by the pointer
// whether a refused registration replaced the first one.
bool noop_handler(int16_t, script_session*, script_token*, void*, int32_t) {
    return true;
}
bool other_handler(int16_t, script_session*, script_token*, void*, int32_t) {
    return true;
}

class ScriptRegistry : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(register_script_commands());
        // Read after the registration, because the program's own names are part of the count.
        base_ = script_name_count();
    }
    // A running total, so tests compare it before and after a call and never with a fixed number.
    int boxes() const { return layer_alerts_shown(nullptr); }
    // As a member it is in place before SetUp registers anything and stays until after TearDown.
    const alert_templates::scoped_file alerts_{{6}};
    // Names the program's own commands took at registration; the tests' names follow them.
    int32_t base_ = 0;
};

TEST_F(ScriptRegistry, ReservedOpcodesAndSlotsCannotBeTaken) {
    const int16_t reserved[] = {5, 6, 82, 85, 137, 239, 245, 252, 64, 300, 131, 147, 283};
    for (int16_t opcode : reserved) {
        // Reserved opcodes do have an entry in the table; it is the flag in that entry that keeps
        // them from being taken.
        ASSERT_NE(script_opcode_entry_of(opcode), nullptr);
        EXPECT_EQ(script_opcode_entry_of(opcode)->flags, opcode_reserved) << opcode;
    }
    for (int16_t slot : {5, 6, 40})
        EXPECT_EQ(script_value_entry_of(slot)->flags, value_slot_reserved) << slot;
    // The contrast: opcode 7 is not reserved, so its flags are empty.
    EXPECT_EQ(script_opcode_entry_of(7)->flags, 0);
}

TEST_F(ScriptRegistry, RefusalsAreReportedAndChangeNothing) {
    struct row {
        const char* what;
        void (*call)();
    };
    // The program's own commands hold slot 20, so it is freed first. base_ is then read again, so
    // that the final count covers only what this test adds.
    withdraw_program_commands({}, {20}, {});
    base_ = script_name_count();
    // These three registrations are accepted and give the "twice" and "name taken" rows something
    // to collide with.
    register_script_opcode(0, noop_handler, 0x2); // opcode 0 is neither a command nor reserved
    register_script_value(20, noop_handler, true);
    register_script_name("plain", noop_handler);
    // Both ends of each range are tried: 340 and -1 for opcodes, 179 and -1 for slots. The
    // repeated registrations bring another handler and other flags than the first ones, so an
    // overwrite would show in the checks below. The lambdas capture nothing, which is what lets
    // them convert to plain function pointers.
    const row rows[] = {
        {"opcode 340", [] { register_script_opcode(340, other_handler, 0); }},
        {"opcode -1", [] { register_script_opcode(-1, other_handler, 0); }},
        {"reserved opcode 82", [] { register_script_opcode(82, other_handler, 0); }},
        {"opcode twice", [] { register_script_opcode(0, other_handler, 0x4); }},
        {"flags on opcode 340", [] { set_script_opcode_flags(340, 1); }},
        {"slot 179", [] { register_script_value(179, other_handler, false); }},
        {"slot -1", [] { register_script_value(-1, other_handler, false); }},
        {"reserved slot 40", [] { register_script_value(40, other_handler, false); }},
        {"slot twice", [] { register_script_value(20, other_handler, false); }},
        {"unique name taken", [] { register_script_name_unique("plain", other_handler, true); }},
    };
    for (const row& r : rows) {
        int before = boxes();
        r.call();
        // Exactly one box for each refusal: a refusal that is silent, or is reported twice, fails
        // here.
        EXPECT_EQ(boxes(), before + 1) << r.what;
    }
    // The first registration still stands: opcode 0 keeps noop_handler and 0x2 rather than 0x4,
    // and slot 20 stays long although the second call asked for a short one.
    EXPECT_EQ(script_opcode_entry_of(0)->handler, noop_handler);
    EXPECT_EQ(script_opcode_entry_of(0)->flags, 0x2);
    EXPECT_EQ(script_opcode_entry_of(82)->handler, nullptr);
    EXPECT_EQ(script_value_entry_of(20)->flags, value_slot_long);
    EXPECT_EQ(script_value_entry_of(40)->handler, nullptr);
    // Only "plain" was added; the refused unique registration of the same name left no entry.
    EXPECT_EQ(script_name_count(), base_ + 1);
}

TEST_F(ScriptRegistry, FlagsMayBeAddedToAnOpcodeWithoutHandler) {
    int before = boxes();
    set_script_opcode_flags(7, opcode_changes_documents);
    // The second call adds its bit to the first one's instead of replacing it. Both land in
    // extra_flags, which is kept apart from flags.
    set_script_opcode_flags(7, opcode_makes_new_document);
    EXPECT_EQ(boxes(), before);
    EXPECT_EQ(script_opcode_entry_of(7)->extra_flags, opcode_changes_documents | opcode_makes_new_document);
}

TEST_F(ScriptRegistry, TheNameTableHoldsFiveHundredNames) {
    std::vector<std::string> names;
    // The program's names already fill the first base_ entries, so the test adds only as many as
    // are left.
    const int free_entries = kScriptNameCapacity - base_;
    // All names are built before the first c_str() is taken, because the vector may move its
    // strings as it grows and that would invalidate earlier pointers.
    for (int i = 0; i < free_entries; ++i)
        names.push_back("name" + std::to_string(i));
    for (int i = 0; i < free_entries; ++i)
        register_script_name_unique(names[size_t(i)].c_str(), noop_handler, (i & 1) != 0);
    EXPECT_EQ(script_name_count(), kScriptNameCapacity);
    int before = boxes();
    register_script_name("one_more", noop_handler);
    register_script_name_unique("another", noop_handler, false);
    // A full table refuses both ways of registering a name, with one box each, and the count stays
    // put.
    EXPECT_EQ(boxes(), before + 2);
    EXPECT_EQ(script_name_count(), kScriptNameCapacity);
    EXPECT_STREQ(script_name_text(script_name_entry_at(499)), names.back().c_str());
    EXPECT_EQ(script_name_entry_at(499)->flag, (free_entries - 1) & 1);
    // Names are stored in the order of registration, so the first one added sits right behind the
    // program's own.
    EXPECT_STREQ(script_name_text(script_name_entry_at(base_)), "name0");
}

TEST_F(ScriptRegistry, PrintedLinesGoUnchangedToTheTextOutput) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    script_text_output = f;
    print_script_line("a line\n");
    print_script_line("50 percent\n");
    // Cleared before the file is closed, so nothing later prints to a closed stream. Without an
    // output the next line is dropped, and it must not turn up in the text read back.
    script_text_output = nullptr;
    print_script_line("nowhere\n");
    // Goes back to the start; C also requires a repositioning between writing to a stream and
    // reading from it.
    rewind(f);
    char buffer[64] = {};
    size_t n = fread(buffer, 1, sizeof buffer - 1, f);
    fclose(f);
    EXPECT_EQ(std::string(buffer, n), "a line\n50 percent\n");
}

// The one runner of script command records: which procedure each mode reaches, which tokens the layout lets
// through, and how a record registers its row of the vocabulary.

// The procedures a mode reached, in order.
std::vector<std::string>& fixture_calls() {
    // The procedures are plain functions without state of their own, so they share this list. A
    // test clears it before each run, or the calls of earlier rows would be compared too.
    static std::vector<std::string> calls;
    return calls;
}

bool fixture_compile(const script_call& call) {
    // The alias is noted to show that the runner hands it on to the procedure.
    fixture_calls().push_back("compile " + std::to_string(call.alias));
    return true;
}
bool fixture_print(const script_call&) {
    fixture_calls().push_back("print");
    return true;
}
bool fixture_execute(const script_call& call) {
    // Tells apart an execution within a playback from one without a node.
    fixture_calls().push_back(call.node() ? "execute node" : "execute");
    return true;
}
bool fixture_describe(const script_call&) {
    fixture_calls().push_back("describe");
    return true;
}

// The program may use this opcode itself, so the registration fixture withdraws it first. The
// runner tests do not look it up in the table.
constexpr int16_t kFixtureOpcode = 200;

// alias_name is an index into names counted from 0, so 1 marks "fixture_down". The layout asks for
// exactly 4 bytes of payload, not counting the token header.
constexpr script_command kFixtureCommand{.number = kFixtureOpcode,
                                         .flags = opcode_needs_document,
                                         .extra = opcode_changes_documents,
                                         .names = {"fixture_up", "fixture_down"},
                                         .alias_name = 1,
                                         .layout = {token_exactly, 4},
                                         .compile = fixture_compile,
                                         .print = fixture_print,
                                         .execute = fixture_execute,
                                         .describe = fixture_describe};
// The same without a describe procedure: describing it shows no parameters.
constexpr script_command kFixtureWithoutDescribe{.number = kFixtureOpcode,
                                                 .names = {"fixture_up"},
                                                 .layout = {token_exactly, 4},
                                                 .compile = fixture_compile,
                                                 .print = fixture_print,
                                                 .execute = fixture_execute};

// Binds the record to the signature that the tables store. It passes itself along because the
// register mode has to enter a handler, and the runner cannot tell from the record which function
// wraps it.
bool fixture_handler(int16_t mode, script_session* session, script_token* token, void* context,
                     int32_t alias) {
    return run_script_command(kFixtureCommand, mode, session, token, context, alias, fixture_handler);
}

TEST(ScriptCommandRunner, EachModeReachesItsOwnProcedureAfterTheTokenFits) {
    // Payloads of 4, 0 and 6 bytes against a layout of exactly 4, so only the first token fits.
    script_token fits{kFixtureOpcode, 0, kScriptTokenHeaderSize + 4};
    script_token too_short{kFixtureOpcode, 0, kScriptTokenHeaderSize};
    script_token too_long{kFixtureOpcode, 0, kScriptTokenHeaderSize + 6};
    char text[] = "\r";
    char* cursor = text;
    // Just an address that is not null. It points at two characters, not at a node, so no
    // procedure used here may read through it.
    playback_node* const node = reinterpret_cast<playback_node*>(text);
    struct row {
        const char* what;
        const script_command& command;
        int16_t mode;
        script_token* token;
        void* context;
        int32_t alias;
        bool answer;
        std::vector<std::string> calls;
    };
    // The context depends on the mode: the address of the text cursor for compiling, the playback
    // node for executing. Compiling needs no token but fails without a cursor. A record without a
    // describe procedure answers true and calls nothing, yet the token is still checked first, so
    // the long one is refused. An unknown mode such as 9 answers true and calls nothing.
    const row rows[] = {
        {"compile", kFixtureCommand, script_mode_compile, nullptr, &cursor, 1, true, {"compile 1"}},
        {"compile without a cursor", kFixtureCommand, script_mode_compile, nullptr, nullptr, 0, false, {}},
        {"print", kFixtureCommand, script_mode_print, &fits, nullptr, 0, true, {"print"}},
        {"print of a short token", kFixtureCommand, script_mode_print, &too_short, nullptr, 0, false, {}},
        {"print without a token", kFixtureCommand, script_mode_print, nullptr, nullptr, 0, false, {}},
        {"execute", kFixtureCommand, script_mode_execute, &fits, node, 0, true, {"execute node"}},
        {"execute of a long token", kFixtureCommand, script_mode_execute, &too_long, node, 0, false, {}},
        {"describe", kFixtureCommand, script_mode_describe, &fits, nullptr, 0, true, {"describe"}},
        {"describe of a short token",
         kFixtureCommand,
         script_mode_describe,
         &too_short,
         nullptr,
         0,
         false,
         {}},
        {"describe without a procedure",
         kFixtureWithoutDescribe,
         script_mode_describe,
         &fits,
         nullptr,
         0,
         true,
         {}},
        {"describe without a procedure, long token",
         kFixtureWithoutDescribe,
         script_mode_describe,
         &too_long,
         nullptr,
         0,
         false,
         {}},
        {"a mode no command answers", kFixtureCommand, 9, &fits, nullptr, 0, true, {}},
    };
    for (const row& r : rows) {
        fixture_calls().clear();
        EXPECT_EQ(
            run_script_command(r.command, r.mode, nullptr, r.token, r.context, r.alias, fixture_handler),
            r.answer)
            << r.what;
        // The answer alone is not enough: an unknown mode answers true without reaching a
        // procedure.
        EXPECT_EQ(fixture_calls(), r.calls) << r.what;
    }
}

TEST(ScriptCommandRunner, TheLayoutLetsThroughOnlyTheTokensItDescribes) {
    struct row {
        const char* what;
        token_layout layout;
        bool with_token;
        uint16_t opcode;
        int32_t payload;
        bool fits;
    };
    // token_any passes even without a token; the other layouts refuse a null one. Exactly 2
    // refuses 3 bytes, while at least 2 accepts 40 and refuses 1. A short value is checked by
    // opcode as well as size: it needs opcode_short_value and 2 bytes, whatever number the layout
    // carries.
    const row rows[] = {
        {"any, no token", {token_any, 0}, false, 7, 0, true},
        {"any, some token", {token_any, 0}, true, 7, 99, true},
        {"exactly, no token", {token_exactly, 2}, false, 7, 2, false},
        {"exactly, that size", {token_exactly, 2}, true, 7, 2, true},
        {"exactly, one byte more", {token_exactly, 2}, true, 7, 3, false},
        {"at least, that size", {token_at_least, 2}, true, 7, 2, true},
        {"at least, more", {token_at_least, 2}, true, 7, 40, true},
        {"at least, less", {token_at_least, 2}, true, 7, 1, false},
        {"short value", {token_short_value, 0}, true, opcode_short_value, 2, true},
        {"short value, long value token", {token_short_value, 0}, true, opcode_long_value, 2, false},
        {"short value, four bytes", {token_short_value, 0}, true, opcode_short_value, 4, false},
        {"short value, no token", {token_short_value, 0}, false, opcode_short_value, 2, false},
    };
    for (const row& r : rows) {
        // Only the layout differs from row to row. Executing works without a playback node, so the
        // answer depends on the token alone.
        const script_command command{.number = kFixtureOpcode,
                                     .layout = r.layout,
                                     .compile = fixture_compile,
                                     .print = fixture_print,
                                     .execute = fixture_execute};
        // The token carries the row's opcode, not the command's: opcode 7 passes for a command
        // numbered 200, so these size checks do not compare the two.
        script_token token{r.opcode, 0, kScriptTokenHeaderSize + r.payload};
        fixture_calls().clear();
        EXPECT_EQ(run_script_command(command, script_mode_execute, nullptr, r.with_token ? &token : nullptr,
                                     nullptr, 0, fixture_handler),
                  r.fits)
            << r.what;
        // A token that fits reaches the execute procedure once; one that does not fit reaches
        // nothing.
        EXPECT_EQ(fixture_calls().size(), r.fits ? 1u : 0u) << r.what;
    }
}

class ScriptCommandRegistration : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(register_script_commands());
        // Frees the fixture's opcode and both names, so that registering them is not refused as a
        // duplicate. The boxes are counted only afterwards, which keeps anything shown during the
        // setup out of the comparison.
        withdraw_program_commands({kFixtureOpcode}, {}, {"fixture_up", "fixture_down"});
        boxes_ = layer_alerts_shown(nullptr);
    }
    // Registers the program's own commands again after SetUp withdrew some and the test put the
    // fixture's in their place.
    void TearDown() override { register_script_commands(); }
    // The name entry of that text, or null.
    static const script_name_entry* name_entry(const char* name) {
        for (int32_t i = 0; i < script_name_count(); ++i)
            if (std::strcmp(script_name_text(script_name_entry_at(i)), name) == 0)
                return script_name_entry_at(i);
        return nullptr;
    }
    const alert_templates::scoped_file alerts_{{6}};
    int boxes_ = 0;
};

// The record's names, the alias flag of its second spelling, its opcode and both sets of flags.
TEST_F(ScriptCommandRegistration, ARecordRegistersItsRowOfTheVocabulary) {
    // Registering needs only the record and its handler, so session, token and context are null.
    EXPECT_TRUE(fixture_handler(script_mode_register, nullptr, nullptr, nullptr, 0));
    const script_name_entry* up = name_entry("fixture_up");
    const script_name_entry* down = name_entry("fixture_down");
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(up->handler, fixture_handler);
    EXPECT_EQ(up->flag, 0);
    EXPECT_EQ(down->flag, 1);
    const script_opcode_entry* entry = script_opcode_entry_of(kFixtureOpcode);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->handler, fixture_handler);
    // The record's flags and extra go to separate fields of the entry, flags and extra_flags.
    EXPECT_EQ(entry->flags, opcode_needs_document);
    EXPECT_EQ(entry->extra_flags, opcode_changes_documents);
    // No new box means that neither the opcode nor a name was refused.
    EXPECT_EQ(layer_alerts_shown(nullptr), boxes_);
}

} // namespace
