#pragma once
// Formulas for the tests: a ring list of tokens built from codes, owned by the object.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Color/colour_formula.h"

namespace formula_test {

// A token as the tests write it: a code, a number's value, a variable's name.
struct tok {
    int16_t code;
    int16_t value = 0;
    const char* name = "";
};

inline tok num(int16_t value) {
    return {formula_number, value, ""};
}
inline tok var(const char* name) {
    return {formula_user_variable, 0, name};
}
constexpr int16_t kRed = formula_target_channels, kGreen = formula_target_channels + 1,
                  kBlue = formula_target_channels + 2, kTop = formula_target_channels + 3,
                  kHue = formula_target_channels + 7, kSat = formula_target_channels + 8,
                  kSecondRed = formula_second_channels;

class token_list {
  public:
    token_list() { list_init(&head_); }
    token_list(std::initializer_list<tok> tokens) : token_list() {
        for (const tok& t : tokens)
            add(t);
    }
    token_list(const token_list&) = delete;
    token_list& operator=(const token_list&) = delete;
    void add(const tok& t) {
        auto token = std::make_unique<formula_token>();
        std::memset(token.get(), 0, sizeof(formula_token));
        token->code = t.code;
        token->value = t.value;
        const size_t n = std::min<size_t>(std::strlen(t.name), kFormulaNameBytes - 1);
        token->name[0] = uint8_t(n);
        std::memcpy(token->name + 1, t.name, n);
        list_insert_after(head_.prev, as_node(token.get()));
        owned_.push_back(std::move(token));
    }
    list_node* head() { return &head_; }

  private:
    list_node head_;
    std::vector<std::unique_ptr<formula_token>> owned_;
};

} // namespace formula_test
