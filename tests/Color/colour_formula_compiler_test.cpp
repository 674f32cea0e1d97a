// The formula compiler: token lists compile to the expected instructions (precedence, association,
// function calls, compound assignments), errors carry their number and token index, the fixed arrays are
// never passed, and hostile lists (random codes, long lists, deep nesting, unbalanced parentheses) end in
// success or an error with its token.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Color/colour_formula.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/alert_templates.h"
#include "formula_token_lists.h"

namespace {

using namespace formula_test;

// One compile's outcome, copied into vectors so that a test can run compile() again and still hold
// the earlier result. The code and the errors are independent: a failed compile may still carry
// instructions.
struct compiled {
    bool ok = false;
    std::vector<formula_instruction> code;
    std::vector<formula_error_record> errors;
};

// Runs the compiler and checks the bounds of what it hands back before copying it. The checks are
// EXPECT rather than ASSERT because a fatal assertion can only stand in a function returning void.
compiled compile(token_list& list) {
    compiled out;
    const formula_instruction* code = nullptr;
    // Starting at -1 makes a compiler that never writes the count fail the range check below.
    int16_t count = -1;
    out.ok = compile_formula(list.head(), &code, &count);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, kFormulaMaxInstructions);
    if (count > 0) {
        EXPECT_NE(code, nullptr);
    }
    for (int16_t i = 0; i < count; ++i)
        out.code.push_back(code[i]);
    // The error count goes on rising after the record array is full, so the copy is limited to the
    // records that exist.
    const int16_t kept = std::min<int16_t>(formula_error_count(), kFormulaErrorsKept);
    for (int16_t i = 0; i < kept; ++i)
        out.errors.push_back(formula_errors()[i]);
    return out;
}

// Silences alerts around each test and puts the former setting back. TearDown also runs after a
// fatal assertion, so a test may turn alerts on and leave them on.
class FormulaCompiler : public ::testing::Test {
  protected:
    void SetUp() override {
        was_silenced_ = alerts_silenced();
        set_alerts_silenced(true);
    }
    void TearDown() override { set_alerts_silenced(was_silenced_); }
    bool was_silenced_ = false;
};

// An operand as the expectations write it: kind and, for constants, the value; registers by slot.
std::string describe(const formula_operand& op) {
    // Constants print their value instead of their slot; the slots they take show only as gaps in
    // the register numbers.
    if (op.kind == kOperandConstant) return "c" + std::to_string(op.constant);
    if (op.kind == kOperandRegister) return "r" + std::to_string(op.slot);
    std::string s = "k" + std::to_string(op.kind);
    // The suffix tells the two pictures apart: red of the target prints as "k1t", red of the
    // second picture as "k1s". Other kinds get no suffix, such as the "k0" destination of an
    // instruction without a result.
    if (op.source == kSourceTarget) s += "t";
    if (op.source == kSourceSecond) s += "s";
    return s;
}
// Prints each instruction as opcode:destination=operands; so that "5:r2=c2,c3;" is opcode 5
// writing register 2 from the constants 2 and 3. A whole program then compares as one string, and
// a mismatch shows both programs in full.
std::string describe(const std::vector<formula_instruction>& code) {
    std::string s;
    for (const formula_instruction& in : code) {
        s += std::to_string(in.opcode) + ":" + describe(in.destination) + "=";
        for (int i = 0; i < in.operand_count; ++i)
            s += (i ? "," : "") + describe(in.operands[i]);
        s += ";";
    }
    return s;
}

TEST_F(FormulaCompiler, EmptyFormulaCompilesToNoCode) {
    token_list empty;
    // Neither start value is one the compiler should return, so the test proves that both outputs
    // are written for an empty formula. The made-up pointer is compared but never read through.
    const formula_instruction* code = reinterpret_cast<const formula_instruction*>(1);
    int16_t count = 5;
    EXPECT_TRUE(compile_formula(empty.head(), &code, &count));
    EXPECT_EQ(code, nullptr);
    EXPECT_EQ(count, 0);
}

struct CompileCase {
    const char* name;
    std::vector<tok> tokens;
    const char* code; // as describe() prints it
};

// Operand slots are handed out in order: each non-register operand of an instruction gets the next number
// (lower operand first), then the result register.
const CompileCase kCompileCases[] = {
    {"assign red from green", {{kRed}, {formula_assign}, {kGreen}}, "1:k1t=k2t;"},
    {"chained assignments assign to the first",
     {{kRed}, {formula_assign}, {kGreen}, {formula_assign}, {kBlue}},
     "1:k1t=k2t;1:k1t=k3t;"},
    {"multiply before add (P + Q * R)",
     {num(1), {formula_add}, num(2), {formula_multiply}, num(3)},
     "5:r2=c2,c3;3:r4=c1,r2;"},
    {"multiply first (P * Q + R)",
     {num(1), {formula_multiply}, num(2), {formula_add}, num(3)},
     "5:r2=c1,c2;3:r4=r2,c3;"},
    {"subtraction associates to the left",
     {num(1), {formula_subtract}, num(2), {formula_subtract}, num(3)},
     "4:r2=c1,c2;4:r4=r2,c3;"},
    {"parentheses first",
     {{formula_open_paren}, num(1), {formula_add}, num(2), {formula_close_paren}, {formula_multiply}, num(3)},
     "3:r2=c1,c2;5:r4=r2,c3;"},
    {"a two-argument call",
     {{formula_minimum},
      {formula_open_paren},
      {kRed},
      {formula_argument_separator},
      num(4096),
      {formula_close_paren}},
     "8:r2=k1t,c4096;"},
    {"mix takes its three arguments in order",
     {{formula_mix},
      {formula_open_paren},
      num(1),
      {formula_argument_separator},
      num(2),
      {formula_argument_separator},
      num(3),
      {formula_close_paren}},
     "7:r3=c1,c2,c3;"},
    {"swap returns no value",
     {{formula_swap},
      {formula_open_paren},
      {kRed},
      {formula_argument_separator},
      {kBlue},
      {formula_close_paren}},
     "2:k0=k1t,k3t;"},
    {"compound assignment", {{kRed}, {formula_add_assign}, num(2048)}, "3:r2=k1t,c2048;1:k1t=r2;"},
    {"same name, same register",
     {var("a"),
      {formula_assign},
      num(7),
      {formula_statement_separator},
      {kRed},
      {formula_assign},
      var("a"),
      {formula_add},
      var("b")},
     "1:r0=c7;3:r3=r0,r2;1:k1t=r3;"},
    {"second picture and colour components",
     {{kSecondRed}, {formula_assign}, {formula_color_components}},
     "1:k1s=k22;"},
    {"codes past the table are skipped",
     {{kRed}, {91}, {formula_assign}, {-3}, {kGreen}, {30000}},
     "1:k1t=k2t;"},
    {"an end token ends the walk",
     {{kRed}, {formula_assign}, {kGreen}, {formula_end}, {formula_close_paren}},
     "1:k1t=k2t;"},
};

// Register numbers in the expected text follow from the slot order. For 1 + 2 * 3 the multiply
// comes out first: 2 takes slot 0, 3 slot 1 and the result slot 2; then 1 takes slot 3 and the sum
// slot 4, giving "5:r2=c2,c3;3:r4=c1,r2;". A change in slot allocation therefore breaks these
// strings even where the arithmetic stays the same.
TEST_F(FormulaCompiler, TokenListsCompileToTheirCode) {
    for (const CompileCase& c : kCompileCases) {
        token_list list;
        for (const tok& t : c.tokens)
            list.add(t);
        const compiled out = compile(list);
        EXPECT_TRUE(out.ok) << c.name;
        EXPECT_EQ(describe(out.code), c.code) << c.name;
    }
}

// One list and the first error it must raise. An error of 0 means that the list must compile, and
// the index is then not looked at.
struct ErrorCase {
    const char* name;
    std::vector<tok> tokens;
    int16_t error;
    // Counted from zero. An error found only when the formula ends carries the number of tokens:
    // "1 +" has two tokens and reports index 2.
    int32_t token_index;
};

// Gives n copies of t followed by the tail, so that calls can nest to build lists such as many
// openings before many closings.
std::vector<tok> repeated(tok t, int n, std::vector<tok> tail = {}) {
    std::vector<tok> v(size_t(n), t);
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
}

std::vector<tok> nested_parens(int depth) {
    // Round brackets pick the constructor that takes a count and a value; the result is 2 * depth
    // + 1 tokens. At depth 32 the opening at index 31 is the one that finds no frame left.
    std::vector<tok> v(size_t(depth), tok{formula_open_paren});
    v.push_back(num(1));
    v.insert(v.end(), size_t(depth), tok{formula_close_paren});
    return v;
}

// A statement of n additions (1 + 1 + ... ): n instructions and two slots each.
std::vector<tok> additions(int n) {
    // The list has 2n + 1 tokens. Each add is emitted when the next one arrives and the last at
    // the end of the formula, so for n = 65 the extra instruction fails at index 131, just past
    // the last token. Slots also come to 2n + 1, which is 129 for n = 64, so the 256 slots are not
    // what stops these lists.
    std::vector<tok> v{num(1)};
    for (int i = 0; i < n; ++i) {
        v.push_back({formula_add});
        v.push_back(num(1));
    }
    return v;
}

const ErrorCase kErrorCases[] = {
    {"eleven operands in a frame", repeated(num(1), 11), formula_error_operands_full, 10},
    {"assign with one operand", {{formula_assign}, {kRed}}, formula_error_assign_operands, 2},
    {"add with one operand", {num(1), {formula_add}}, formula_error_arith_operands, 2},
    {"compound assign with one operand", {{formula_add_assign}, num(1)}, formula_error_compound_operands, 2},
    {"one argument for two",
     {{formula_minimum}, {formula_open_paren}, num(1), {formula_close_paren}},
     formula_error_argument_count,
     3},
    {"swap as an operand",
     {num(1),
      {formula_add},
      {formula_swap},
      {formula_open_paren},
      {kRed},
      {formula_argument_separator},
      {kGreen},
      {formula_close_paren}},
     formula_error_arith_operands,
     8},
    {"a closing parenthesis at the outer level",
     {{kRed}, {formula_close_paren}, {formula_assign}, {kGreen}},
     formula_error_frame_value,
     1},
    {"an empty parenthesis", {{formula_open_paren}, {formula_close_paren}}, formula_error_frame_value, 1},
    {"two values in a parenthesis",
     {{formula_open_paren}, num(1), num(2), {formula_close_paren}},
     formula_error_frame_value,
     3},
    {"a function at the outer level gets its result a frame",
     {{formula_argument_separator}, {formula_sine}, num(1)},
     0,
     0},
    {"sixty-five instructions", additions(65), formula_error_too_many_instructions, 131},
    {"thirty-two nested parentheses", nested_parens(32), formula_error_nested_too_deeply, 31},
};

TEST_F(FormulaCompiler, ErrorsNameTheirToken) {
    for (const ErrorCase& c : kErrorCases) {
        token_list list;
        for (const tok& t : c.tokens)
            list.add(t);
        const compiled out = compile(list);
        if (c.error == 0) {
            EXPECT_TRUE(out.ok) << c.name;
            continue;
        }
        EXPECT_FALSE(out.ok) << c.name;
        // Fatal, because the next lines read the first record. A failure here also ends the loop,
        // leaving the later cases unchecked.
        ASSERT_FALSE(out.errors.empty()) << c.name;
        // Only the first error is compared; one mistake can lead to others further on, and those
        // are not part of the expectation.
        EXPECT_EQ(out.errors[0].error, c.error) << c.name;
        EXPECT_EQ(out.errors[0].token_index, c.token_index) << c.name;
    }
}

TEST_F(FormulaCompiler, OuterClosingParenthesisKeepsTheStatement) {
    // The stray parenthesis is reported and the statement goes on: red still receives green.
    token_list list{{kRed}, {formula_close_paren}, {formula_assign}, {kGreen}};
    const compiled out = compile(list);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(describe(out.code), "1:k1t=k2t;");
}

TEST_F(FormulaCompiler, NestingUpToTheLimitCompiles) {
    // The outermost statement frame and 31 parentheses fill the 32 frames.
    token_list list;
    for (const tok& t : nested_parens(31))
        list.add(t);
    EXPECT_TRUE(compile(list).ok);
}

TEST_F(FormulaCompiler, SixtyFourInstructionsFitAndSlotsRunOut) {
    token_list fits;
    for (const tok& t : additions(64))
        fits.add(t);
    const compiled out = compile(fits);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.code.size(), 64u);

    // Every new variable takes a slot: 300 of them pass the 256.
    token_list slots;
    // The separator after each name ends the statement, so operands do not pile up to the limit of
    // ten in a frame. A lone variable emits no instruction either, which leaves the slots as the
    // first limit to be reached.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "v" + std::to_string(i);
        slots.add({formula_user_variable, 0, name.c_str()});
        slots.add({formula_statement_separator});
    }
    const compiled many = compile(slots);
    EXPECT_FALSE(many.ok);
    ASSERT_FALSE(many.errors.empty());
    EXPECT_EQ(many.errors[0].error, formula_error_too_many_slots);
}

TEST_F(FormulaCompiler, OperatorsWaitOnePerPrecedenceLevel) {
    // An operator pushes out every waiting one of its own precedence or higher, so at most three wait in a
    // frame (assignment, addition, multiplication) and the stack of ten never fills.
    token_list list;
    list.add(num(1));
    // Sixty operators with rising precedence inside each group of three: the next assignment
    // pushes out the multiply, the add and the assignment before it. With a single number in the
    // list they lack operands, so the compile fails, but for that reason and not for a full stack.
    for (int i = 0; i < 20; ++i) {
        list.add({formula_assign});
        list.add({formula_add});
        list.add({formula_multiply});
    }
    const compiled out = compile(list);
    EXPECT_FALSE(out.ok);
    for (const formula_error_record& e : out.errors)
        EXPECT_NE(e.error, formula_error_operators_full);
}

// A resource file of the test's own holds string list 12: "error <n>", and the token's place as it ships.
void add_formula_message_list() {
    // The layout of a string list: a two-byte count, high byte first, then each string as a length
    // byte and its characters. The count must match the loop below, and each text must stay under
    // 256 bytes to fit its length byte.
    std::vector<uint8_t> list{0, 36};
    for (int n = 1; n <= 36; ++n) {
        const std::string text =
            n == kFormulaTokenNumberItem ? "(at token ^0)" : "error " + std::to_string(n);
        list.push_back(uint8_t(text.size()));
        list.insert(list.end(), text.begin(), text.end());
    }
    Handle h = NewHandle(int32_t(list.size()));
    std::memcpy(*h, list.data(), list.size());
    // Goes into the current resource file, so the caller has to open its own file first. The
    // handle belongs to that file from here on and is not disposed of.
    AddResource(h, four_cc("STR#"), kFormulaMessageList, nullptr);
    alert_templates::add_to_current_file({6});
}

TEST_F(FormulaCompiler, ErrorsWithTheDialogClosedShowAlertSixNamingTheToken) {
    const std::string path = ::testing::TempDir() + "formula_messages.rsrc";
    // Clears away a file left by an earlier run, so that the create below starts from nothing.
    std::filesystem::remove(path);
    const int16_t saved = get_current_resource_file();
    ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t ref = open_resource_file_path(path, fsRdWrPerm);
    ASSERT_NE(ref, -1);
    add_formula_message_list();

    set_alerts_silenced(false);
    // The counter runs on across tests, so the expectations are written relative to its value
    // here.
    const int shown = layer_alerts_shown(nullptr);
    token_list list{num(1), {formula_add}};
    EXPECT_FALSE(compile(list).ok);
    layer_alert_record last;
    EXPECT_EQ(layer_alerts_shown(&last), shown + 1);
    EXPECT_EQ(last.id, kMessageAlert);
    // The add finds one operand when the formula ends, just past its second token.
    EXPECT_STREQ(last.text, "error 6 (at token 3)");

    // A hostile list counts every error but shows only the first few.
    token_list stray(std::initializer_list<tok>{{formula_close_paren},
                                                {formula_close_paren},
                                                {formula_close_paren},
                                                {formula_close_paren},
                                                {formula_close_paren},
                                                {formula_close_paren}});
    EXPECT_FALSE(compile(stray).ok);
    // Six and not seven: the count starts afresh with each compile, so the error of the first list
    // is not in it.
    EXPECT_EQ(formula_error_count(), 6);
    // One alert from the first list and four from this one; the other two errors are counted
    // without an alert.
    EXPECT_EQ(layer_alerts_shown(nullptr), shown + 1 + 4);
    close_resource_file(ref);
    set_current_resource_file(saved);
}

TEST_F(FormulaCompiler, DialogModeDrawsAtTheTokensPosition) {
    // Static, because a lambda that converts to a plain function pointer cannot capture a local.
    // It outlives the test, hence the clear before use.
    static std::vector<int16_t> drawn_at;
    drawn_at.clear();
    formula_dialog_mode mode;
    mode.first_left = 14;
    mode.name_width = [](const unsigned char*) -> int16_t { return 9; };
    mode.draw_message = [](const unsigned char*, int16_t x) { drawn_at.push_back(x); };
    set_formula_dialog_mode(&mode);
    // The add uses up both numbers, so the stray parenthesis is the only error and exactly one
    // message is drawn.
    token_list list{num(1), num(2), {formula_add}, {formula_close_paren}};
    EXPECT_FALSE(compile(list).ok);
    // The compiler was given the address of a local, so the mode must be taken back before the
    // test returns. No fatal assertion stands between setting and clearing it that could skip this
    // line.
    set_formula_dialog_mode(nullptr);
    // The closing parenthesis is the fourth token: 14 + 3 * (9 + 1).
    ASSERT_EQ(drawn_at.size(), 1u);
    EXPECT_EQ(drawn_at[0], 44);
}

// Hostile token lists: whatever the codes, the compiler stays in its arrays, ends, and either succeeds or
// names an error at a token of the list (or just past it).
TEST_F(FormulaCompiler, HostileTokenListsEndInSuccessOrANamedError) {
    // A fixed seed, and plain remainders in place of library distributions, whose results differ
    // between implementations, keep the lists the same on every run; the round number in a failure
    // is enough to find its list again.
    std::mt19937 random(63);
    const int16_t interesting[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,     10,    11,
                                   12, 13, 14, 15, 16, 29, 30, 43, 44, 63,    64,    66,
                                   68, 73, 74, 79, 83, 88, 90, 91, -1, 32767, -32768};
    for (int round = 0; round < 200; ++round) {
        token_list list;
        // Ten very long lists first, then lengths from 0 to 299. An empty list may turn up and
        // must simply compile.
        const int length = round < 10 ? 10000 : int(random() % 300);
        for (int i = 0; i < length; ++i) {
            // Odd rounds draw from the chosen codes, which include both ends of the 16-bit range;
            // even rounds draw evenly from -5 to 94, so codes on either side of the table turn up
            // among the valid ones.
            const int16_t code =
                round % 2 ? interesting[random() % std::size(interesting)] : int16_t(int(random() % 100) - 5);
            list.add({code, int16_t(random()), round % 3 ? "x" : "y"});
        }
        const compiled out = compile(list);
        if (!out.ok) {
            ASSERT_FALSE(out.errors.empty()) << "round " << round;
            for (const formula_error_record& e : out.errors) {
                EXPECT_GE(e.token_index, 0) << "round " << round;
                // The length itself is allowed, since an error found at the end of the formula
                // points just past the last token.
                EXPECT_LE(e.token_index, length) << "round " << round;
            }
        }
        // Checked after failures as well, as instructions emitted before or after an error are
        // still returned. Three is the most operands a call takes, as mix does.
        for (const formula_instruction& in : out.code) {
            EXPECT_GE(in.operand_count, 0);
            EXPECT_LE(in.operand_count, 3);
        }
    }
}

TEST_F(FormulaCompiler, DeepAndUnbalancedNesting) {
    struct shape {
        const char* name;
        std::vector<tok> tokens;
    };
    const shape shapes[] = {
        {"ten thousand opening", repeated({formula_open_paren}, 10000)},
        {"ten thousand closing", repeated({formula_close_paren}, 10000)},
        {"deep calls", repeated({formula_sine}, 5000, repeated({formula_close_paren}, 6000))},
        {"deep then shallow", repeated({formula_open_paren}, 40, repeated({formula_close_paren}, 100))},
        {"separators", repeated({formula_argument_separator}, 10000)},
    };
    for (const shape& s : shapes) {
        token_list list;
        for (const tok& t : s.tokens)
            list.add(t);
        const compiled out = compile(list);
        // Every shape must fail except the separators, which may end either way: for them the
        // second half is false and the check passes whatever the result.
        EXPECT_FALSE(out.ok && s.tokens[0].code != formula_argument_separator) << s.name;
        for (const formula_error_record& e : out.errors) {
            EXPECT_GE(e.token_index, 0) << s.name;
            EXPECT_LE(e.token_index, int32_t(s.tokens.size())) << s.name;
        }
    }
}

} // namespace
