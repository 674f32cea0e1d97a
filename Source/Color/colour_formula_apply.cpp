/*
 * Runs a compiled formula over the current picture or a movie's frames, through document callbacks
 * kept in one shared record. The picture path brackets the run between begin and end; the movie
 * path hands the code to a single callback. The callbacks must be installed before either path can
 * run.
 */
#include "Color/colour_formula_apply.h"

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Color/colour_formula_dialog.h"
#include "Color/colour_formula_history.h"
#include "Controls/cursor_manager.h"

namespace formula_application {

formula_document_steps document_steps;

} // namespace formula_application

using namespace formula_application;

void set_formula_document_steps(const formula_document_steps& steps) {
    document_steps = steps;
}

const formula_document_steps& installed_formula_document_steps() {
    return document_steps;
}

bool apply_formula_code(canvas* c, const formula_instruction* code, int16_t count) {
    // A formula that emits no instructions arrives as null code with count 0 and is refused before
    // an undo step opens.
    if (!c || !code || count <= 0 || !document_steps.begin || !document_steps.end) return false;
    // A latch left set earlier would make a finished run count as aborted.
    set_user_abort_latched(false);
    formula_area target, second;
    if (!document_steps.begin(c, true, &target, &second)) return false;
    const bool done = run_formula(&target, second.picture ? &second : nullptr, code, count);
    const bool aborted = user_abort_latched();
    if (aborted) set_user_abort_latched(false);
    document_steps.end(c, done && !aborted);
    return done && !aborted;
}

void apply_formula_to_picture() {
    canvas* c = current_canvas;
    if (!c || !run_formula_dialog()) return;
    set_cursor_by_id(cursor_watch, false);
    const formula_instruction* code = nullptr;
    int16_t count = 0;
    // A failed compilation keeps the busy cursor until the next cursor update.
    if (!compile_formula(current_formula(), &code, &count)) return;
    push_formula_history();
    // The code lies in the compiler's own array, not in the tokens, so it survives this until the
    // next compilation.
    clear_formula();
    if (apply_formula_code(c, code, count)) set_cursor_by_id(-1, false);
}

void apply_formula_to_movie() {
    // Tested in this order so that the dialog opens only for a movie.
    if (!current_canvas || !document_steps.movie_current || !document_steps.run_over_frames ||
        !document_steps.movie_current() || !run_formula_dialog())
        return;
    set_cursor_by_id(cursor_watch, false);
    const formula_instruction* code = nullptr;
    int16_t count = 0;
    if (!compile_formula(current_formula(), &code, &count)) return;
    push_formula_history();
    clear_formula();
    document_steps.run_over_frames(code, count);
    set_cursor_by_id(-1, false);
}
