#pragma once
// The hand-off of the program's state to the brush engine: two records filled once at start-up and kept by
// the engine for the whole run (every global they name stays at its address), and the engine's start on
// the picture database.

struct BrushVariant;
struct GessaryGlobalContext;
struct GessaryGlobalFunctions;
struct EngineDabTarget;
struct picture;
struct canvas;

// The engine's own copy of the current variant, the one its context names: what it builds dabs from and
// paints with. The brush code hands the current variant over, a copy of the whole record, when a stroke
// starts and before each call that gives the engine the variant to work with, so a control changing the
// current variant field by field never shows the engine a variant half changed.
extern BrushVariant engine_variant;
void hand_variant_to_engine();

// Fills both records and hands them to DYInit. Called once at start-up, before any brush is built; a
// second call fills the same records again.
void build_engine_context();
// Starts the engine on the picture database and allocates the kept stroke's point list (false ends
// start-up); then the strokes menu lists the saved strokes and the next one is named "Untitled".
bool start_brush_engine();
// What the brush code tells the brush lab, which lies above this folder: the lab links itself at start-up
// (init_brush_lab_palette); nothing is told before.
struct brush_lab_link {
    void (*variant_changed)() = nullptr;
    void (*refresh_tab)(bool refill) = nullptr;
};
void set_brush_lab_link(const brush_lab_link& link);
// Tells the brush lab that the variant changed.
void notify_brush_lab_variant_changed();
// The open brush lab's selectors follow the brush library (its categories refilled when refill is set).
void refresh_brush_lab_tab_if_open(bool refill);
// The engine's view of the pictures a dab paints into (its only way to them): the target's image plane,
// size, position and kind, where the stroke picture places the paper grain, and doc's image plane when
// doc's drawing is limited to its selection. False, out untouched, when target is null or has no valid
// image plane.
bool describe_dab_target(picture* target, picture* stroke_picture, canvas* doc, EngineDabTarget* out);

// The records as handed to the engine (for tests and for the engine's callers).
const GessaryGlobalContext& handed_off_context();
const GessaryGlobalFunctions& handed_off_functions();
