#include "Color/colour_formula_apply.h"

#include "Base/user_abort.h"

namespace formula_application {

formula_document_steps document_steps;

} // namespace formula_application

using namespace formula_application;

void set_formula_document_steps(const formula_document_steps& steps) {
    document_steps = steps;
}

bool apply_formula_code(canvas* c, const formula_instruction* code, int16_t count) {
    if (!c || !code || count <= 0 || !document_steps.begin || !document_steps.end) return false;
    set_user_abort_latched(false);
    formula_area target, second;
    if (!document_steps.begin(c, true, &target, &second)) return false;
    const bool done = run_formula(&target, second.picture ? &second : nullptr, code, count);
    const bool aborted = user_abort_latched();
    if (aborted) set_user_abort_latched(false);
    document_steps.end(c, done && !aborted);
    return done && !aborted;
}
