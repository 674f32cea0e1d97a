// The formula compiler: an operator-precedence parse over pre-made tokens. Each nesting level is a frame
// with its own operand and operator stacks; closing a frame emits what waits in it and hands its value to
// the frame below. Every push and emit is checked against the fixed arrays, so a hostile token list gets
// errors, never a write out of bounds, and the walk stays linear in the list's length.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/text_bytes.h"
#include "Color/colour_formula.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace formula_compiling {

enum FrameKind : int16_t {
    frame_function = 1,
    frame_parenthesis = 8,
    frame_statement = 47,
    frame_argument = 48,
};

struct formula_frame {
    int16_t operand_count;
    int16_t operator_count;
    int16_t kind;
    bool returns_value;
    int16_t argument_count;
    int16_t function_opcode;
    int16_t operators[kFormulaMaxOperators];
    formula_operand operands[kFormulaMaxOperands];
};

// A function token: its opcode, its argument count and whether it returns a value.
struct formula_function {
    int16_t code, opcode, arguments;
    bool returns_value;
};
constexpr formula_function kFunctions[] = {
    {formula_minimum, 8, 2, true},      {formula_maximum, 9, 2, true},
    {formula_power, 12, 2, true},       {formula_logarithm, 13, 1, true},
    {formula_exponential, 14, 1, true}, {formula_sine, 15, 1, true},
    {formula_cosine, 16, 1, true},      {formula_mix, 7, 3, true},
    {formula_swap, 2, 2, false},        {formula_square_root, 11, 1, true},
    {formula_sine_wave, 18, 1, true},   {formula_cosine_wave, 19, 1, true},
    {formula_step, 25, 2, true},        {formula_arc_tangent, 17, 2, true},
    {formula_clamp, 26, 1, true},       {formula_turn_angle, 20, 2, true},
    {formula_row_remap, 27, 2, true},   {formula_absolute, 28, 1, true},
    {formula_fraction, 29, 1, true},
};

// The loads of the second palette that are not picture channels.
struct formula_value_load {
    int16_t code;
    uint8_t kind;
};
constexpr formula_value_load kValueLoads[] = {
    {formula_column_position, 17}, {formula_row_position, 18}, {formula_pixel_noise, 19},
    {formula_column_noise, 20},    {formula_row_noise, 21},    {formula_paper_grain, 42},
    {formula_centre_distance, 43}, {formula_centre_angle, 44},
};

// The load kinds of a picture's 14 channels in code order.
constexpr uint8_t kChannelKinds[14] = {1, 2, 3, 4, 7, 6, 5, 8, 9, 10, 11, 12, 13, 14};

// Operator codes of the operator tokens 7..15 and the precedence of every operator code.
constexpr int16_t kOperatorOfToken[9] = {1, 3, 4, 5, 6, 21, 22, 23, 24};
int16_t precedence(int16_t op) {
    switch (op) {
    case 3:
    case 4:
        return 1;
    case 5:
    case 6:
        return 2;
    case 0:
        return -1;
    default:
        return 0; // assign and the compound assignments
    }
}

struct user_variable {
    int16_t reg;
    std::string name;
};

// The compiler's one state: kept between compilations, as the arrays are.
struct compiler_state {
    std::array<formula_instruction, kFormulaMaxInstructions> code;
    std::array<formula_frame, kFormulaMaxFrames> frames;
    int16_t frame_top = -1;
    int16_t emitted = 0;
    // Frames that could not be opened (too deep): their closing tokens close them first.
    int32_t unopened_frames = 0;
    int32_t next_register = 0;
    int16_t errors = 0;
    std::array<formula_error_record, kFormulaErrorsKept> kept{};
    int32_t token_index = -1;
    int16_t token_x = 0;
    int16_t alerts_shown = 0;
    const formula_dialog_mode* dialog = nullptr;
    std::vector<user_variable> variables;
};
compiler_state state;

// A compilation shows at most this many alerts with the dialog closed; every error is still counted.
constexpr int16_t kAlertsPerCompilation = 4;

void count_error(int16_t n) {
    if (state.errors < kFormulaErrorsKept) state.kept[size_t(state.errors)] = {n, state.token_index};
    if (state.errors < INT16_MAX) ++state.errors;
}

formula_frame* current_frame() {
    return state.frame_top >= 0 ? &state.frames[size_t(state.frame_top)] : nullptr;
}

uint8_t new_slot() {
    if (state.next_register >= kFormulaMaxSlots) {
        // Report the overflow once; the code is refused anyway, so the slot given back does not matter.
        if (state.next_register == kFormulaMaxSlots) report_formula_error(formula_error_too_many_slots);
        state.next_register = kFormulaMaxSlots + 1;
        return 0;
    }
    return uint8_t(state.next_register++);
}

void give_slot(formula_operand* operand) {
    if (operand->kind != kOperandRegister) operand->slot = new_slot();
}

formula_instruction* next_instruction() {
    if (state.emitted >= kFormulaMaxInstructions) {
        report_formula_error(formula_error_too_many_instructions);
        return nullptr;
    }
    formula_instruction* in = &state.code[size_t(state.emitted++)];
    *in = formula_instruction{};
    return in;
}

void push_operand(const formula_operand& operand) {
    formula_frame* f = current_frame();
    if (!f) return;
    if (f->operand_count >= kFormulaMaxOperands) {
        report_formula_error(formula_error_operands_full);
        return;
    }
    f->operands[f->operand_count++] = operand;
}

void push_constant_operand(int16_t value) {
    push_operand({kOperandConstant, 0, 0, value});
}
void push_variable_operand(int16_t reg) {
    push_operand({kOperandRegister, uint8_t(reg), 0, 0});
}
void push_load_operand(uint8_t kind, int16_t source) {
    push_operand({kind, 0, source, 0});
}

// An arithmetic instruction over the frame's two top operands; its result register replaces both.
void emit_arithmetic(formula_frame* f, int16_t opcode) {
    formula_instruction* in = next_instruction();
    formula_operand lower = f->operands[f->operand_count - 2];
    formula_operand top = f->operands[f->operand_count - 1];
    give_slot(&lower);
    give_slot(&top);
    const formula_operand result{kOperandRegister, new_slot(), 0, 0};
    if (in) {
        in->opcode = opcode;
        in->operand_count = 2;
        in->operands[0] = lower;
        in->operands[1] = top;
        in->destination = result;
    }
    f->operand_count -= 2;
    f->operands[f->operand_count++] = result;
}

void emit_assign(formula_frame* f) {
    formula_instruction* in = next_instruction();
    formula_operand value = f->operands[f->operand_count - 1];
    give_slot(&value);
    if (in) {
        in->opcode = 1;
        in->operand_count = 1;
        in->operands[0] = value;
        in->destination = f->operands[f->operand_count - 2];
    }
    --f->operand_count; // the target stays as the assignment's value
}

void emit_operator(formula_frame* f, int16_t op) {
    if (op == 1) {
        if (f->operand_count < 2) return report_formula_error(formula_error_assign_operands);
        emit_assign(f);
    } else if (op >= 3 && op <= 6) {
        if (f->operand_count < 2) return report_formula_error(formula_error_arith_operands);
        emit_arithmetic(f, op);
    } else if (op >= 21 && op <= 24) {
        if (f->operand_count < 2) return report_formula_error(formula_error_compound_operands);
        // The arithmetic's result register stands where the value was, above the target.
        const formula_operand target = f->operands[f->operand_count - 2];
        emit_arithmetic(f, int16_t(op - 18));
        const formula_operand result = f->operands[f->operand_count - 1];
        f->operands[f->operand_count - 1] = target;
        f->operands[f->operand_count++] = result;
        emit_assign(f);
    }
}

void push_operator(int16_t op) {
    formula_frame* f = current_frame();
    if (!f) return;
    while (f->operator_count > 0 && precedence(f->operators[f->operator_count - 1]) >= precedence(op))
        emit_operator(f, f->operators[--f->operator_count]);
    if (op == 0) return;
    if (f->operator_count >= kFormulaMaxOperators) return report_formula_error(formula_error_operators_full);
    f->operators[f->operator_count++] = op;
}

void open_formula_frame(int16_t kind) {
    if (state.unopened_frames > 0 || state.frame_top + 1 >= kFormulaMaxFrames) {
        if (state.unopened_frames == 0) report_formula_error(formula_error_nested_too_deeply);
        ++state.unopened_frames;
        return;
    }
    formula_frame* f = &state.frames[size_t(++state.frame_top)];
    f->operand_count = 0;
    f->operator_count = 0;
    f->kind = kind;
    f->returns_value = false;
    f->argument_count = 0;
    f->function_opcode = 0;
}

void open_function_frame(int16_t opcode, int16_t arguments, bool returns_value) {
    const int16_t before = state.frame_top;
    open_formula_frame(frame_function);
    if (state.frame_top == before) return;
    formula_frame* f = current_frame();
    f->function_opcode = opcode;
    f->argument_count = arguments;
    f->returns_value = returns_value;
}

void close_function_frame(formula_frame* f) {
    if (f->operand_count != f->argument_count) report_formula_error(formula_error_argument_count);
    formula_instruction* in = next_instruction();
    // The arguments are the top operands in stack order; missing ones (error 10 counted) read as 0.
    const int16_t taken = f->operand_count < f->argument_count ? f->operand_count : f->argument_count;
    formula_operand args[3]{};
    for (int16_t i = 0; i < f->argument_count && i < 3; ++i) {
        const int16_t from_top = int16_t(f->argument_count - 1 - i); // 0 is the top operand
        if (from_top < taken)
            args[i] = f->operands[f->operand_count - 1 - from_top];
        else
            args[i] = {kOperandConstant, 0, 0, 0};
        give_slot(&args[i]);
    }
    if (in) {
        in->opcode = f->function_opcode;
        in->operand_count = f->argument_count;
        for (int i = 0; i < 3; ++i)
            in->operands[i] = args[i];
    }
    f->operand_count = int16_t(f->operand_count - taken);
    if (!f->returns_value) {
        --state.frame_top;
        return;
    }
    const formula_operand result{kOperandRegister, new_slot(), 0, 0};
    --state.frame_top;
    if (state.frame_top < 0)
        report_formula_error(formula_error_result_homeless);
    else
        push_operand(result);
    if (in) in->destination = result;
}

void close_formula_frame() {
    if (state.unopened_frames > 0) {
        --state.unopened_frames;
        return;
    }
    formula_frame* f = current_frame();
    if (!f) return;
    push_operator(0);
    if (f->kind == frame_function) return close_function_frame(f);
    if (f->operand_count != 1 && state.frame_top > 0) report_formula_error(formula_error_frame_value);
    const bool passes = f->operand_count > 0;
    const formula_operand bottom = f->operands[0];
    --state.frame_top;
    if (state.frame_top >= 0 && passes) push_operand(bottom);
}

void close_parenthesis() {
    // At the outer level there is nothing to close: the outermost frame is never popped by a parenthesis.
    if (state.unopened_frames == 0 && state.frame_top <= 0)
        return report_formula_error(formula_error_frame_value);
    const bool was_unopened = state.unopened_frames > 0;
    close_formula_frame();
    if (was_unopened) return;
    formula_frame* f = current_frame();
    if (f && f->kind == frame_function) close_formula_frame();
}

// False when the walk must end at once (out of memory).
bool push_user_variable(const formula_token* token) {
    const std::string name = pstring_text(token->name);
    for (const user_variable& v : state.variables)
        if (v.name == name) {
            push_variable_operand(v.reg);
            return true;
        }
    try {
        state.variables.push_back({int16_t(new_slot()), name});
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    push_variable_operand(state.variables.back().reg);
    return true;
}

// Handles one token; false ends the walk (an end token or out of memory).
bool compile_token(const formula_token* token) {
    const int16_t code = token->code;
    switch (code) {
    case formula_end:
        close_formula_frame();
        return false;
    case formula_statement_separator:
    case formula_argument_separator:
        close_formula_frame();
        open_formula_frame(code == formula_statement_separator ? frame_statement : frame_argument);
        return true;
    case formula_open_paren:
        open_formula_frame(frame_parenthesis);
        return true;
    case formula_close_paren:
        close_parenthesis();
        return true;
    case formula_user_variable:
        return push_user_variable(token);
    case formula_number:
        push_constant_operand(token->value);
        return true;
    default:
        break;
    }
    if (code >= formula_assign && code <= formula_divide_assign) {
        push_operator(kOperatorOfToken[code - formula_assign]);
    } else if (code >= formula_target_channels && code < formula_color_components) {
        const bool second = code >= formula_second_channels;
        const int16_t channel = int16_t(code - (second ? formula_second_channels : formula_target_channels));
        push_load_operand(kChannelKinds[channel], second ? kSourceSecond : kSourceTarget);
    } else if (code >= formula_color_components && code < formula_column_position) {
        push_load_operand(uint8_t(code - 22), 0);
    } else {
        for (const formula_value_load& load : kValueLoads)
            if (load.code == code) push_load_operand(load.kind, 0);
        for (const formula_function& fn : kFunctions)
            if (fn.code == code) open_function_frame(fn.opcode, fn.arguments, fn.returns_value);
    }
    return true; // codes outside the table are skipped
}

void to_pstring(const char* text, unsigned char* out, size_t size) {
    const size_t n = std::min(std::strlen(text), size - 1);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text, n);
}

} // namespace formula_compiling

using namespace formula_compiling;

int16_t formula_opcode_writes(int16_t opcode) {
    if (opcode == 1) return 1;
    if ((opcode >= 3 && opcode <= 9) || (opcode >= 11 && opcode <= 20) || (opcode >= 25 && opcode <= 29))
        return 2;
    return 0;
}

void set_formula_dialog_mode(const formula_dialog_mode* mode) {
    state.dialog = mode;
}
bool formula_in_dialog_mode() {
    return state.dialog != nullptr;
}

int16_t formula_error_count() {
    return state.errors;
}
const formula_error_record* formula_errors() {
    return state.kept.data();
}

void report_formula_error(int16_t n) {
    char text[256];
    string_list_text(text, sizeof text, kFormulaMessageList, n);
    if (state.dialog && state.dialog->draw_message) {
        unsigned char message[256];
        to_pstring(text, message, sizeof message);
        state.dialog->draw_message(message, state.token_x);
    } else if (state.alerts_shown < kAlertsPerCompilation && !alerts_silenced()) {
        ++state.alerts_shown;
        // The text names the token that the error was found at, counting from 1.
        if (state.token_index >= 0) {
            char where[128];
            string_list_text(where, sizeof where, kFormulaMessageList, kFormulaTokenNumberItem);
            std::string line = text;
            std::string place = where;
            const size_t at = place.find("^0");
            if (at != std::string::npos) place.replace(at, 2, std::to_string(state.token_index + 1));
            if (!place.empty()) line += " " + place;
            show_text_alert(line.c_str());
        } else {
            show_text_alert(text);
        }
    }
    count_error(n);
}

void draw_formula_hint(int16_t n, int16_t x) {
    if (state.dialog && state.dialog->draw_message) {
        char text[256];
        string_list_text(text, sizeof text, kFormulaMessageList, n);
        unsigned char message[256];
        to_pstring(text, message, sizeof message);
        state.dialog->draw_message(message, x);
    }
    count_error(n);
}

bool compile_formula(list_node* formula, const formula_instruction** code, int16_t* count) {
    state.errors = 0;
    state.alerts_shown = 0;
    state.token_index = -1;
    *code = nullptr;
    *count = 0;
    if (!formula || list_is_empty(formula)) return true;

    state.frame_top = -1;
    state.emitted = 0;
    state.unopened_frames = 0;
    state.next_register = 0;
    state.variables.clear();
    open_formula_frame(frame_statement);

    int16_t x = state.dialog ? state.dialog->first_left : 0;
    int32_t index = 0;
    bool ended = false;
    for (list_node* node = formula->next; node != formula; node = node->next, ++index) {
        const formula_token* token = reinterpret_cast<const formula_token*>(node);
        state.token_index = index;
        state.token_x = x;
        if (state.dialog && state.dialog->name_width)
            x = int16_t(x + state.dialog->name_width(token->name) + 1);
        if (!compile_token(token)) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        state.token_index = index; // just past the last token
        state.token_x = x;
        close_formula_frame();
    }
    state.variables.clear();
    // Errors of the runs that follow (13, 14) belong to no token; in the dialog they stand at the line's
    // start.
    state.token_index = -1;
    state.token_x = state.dialog ? state.dialog->first_left : int16_t(0);
    *code = state.emitted > 0 ? state.code.data() : nullptr;
    *count = state.emitted;
    return state.errors == 0;
}
