// GUID command handlers of colours, libraries, scripts, nozzles and the mixer.
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Brushes/colour_layout.h"
#include "Color/color_set_commands.h"
#include "Color/color_set_edit.h"
#include "Color/color_set_file.h"
#include "Color/color_set_square_size_dialog.h"
#include "Color/color_set_window.h"
#include "Color/colour_command_services.h"
#include "Color/printable_colors.h"
#include "Color/current_colors.h"
#include "Libraries/gradient_script_commands.h"
#include "CommandRegistry/guid_commands.h"
#include "Commands/guid_catalogue.h"
#include "Commands/menu_item_states.h"
#include "Effects/paper_texture.h"
#include "FileFormats/frame_stack_commands.h"
#include "Libraries/library_commands.h"
#include "Libraries/paper_library.h"
#include "Libraries/weave_library.h"
#include "Palettes/palette_commands.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_player.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_command_services.h"
#include "Strokes/nozzle_commands.h"
#include "WetMedia/mixer_file.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"
#include "WetMedia/mixer_pickup.h"

namespace {

// Accepts a null record, so callers can test it before reading any field. A handler guarded by it
// does nothing for a null record or one whose active byte is 0.
bool active(const menu_item_record* record) {
    return record && record->active != 0;
}

// The default state, then a check mark from the mixer while the record is active.
void mixer_mark_state(menu_item_record* record, uint8_t (*state)()) {
    // The default state comes first and runs for inactive records too, so shortcut and enabling
    // are handled whatever follows. The check mark needs the record's menu id and item, which are
    // read only after active() has ruled out a null record.
    apply_menu_item_state(record);
    if (!active(record)) return;
    check_menu_item(get_menu_by_id(record->menu_id), record->item, state());
}

// Passes use_pickup_enabled itself, not its result, so the value is read each time the item's
// state is brought up to date and the mark follows the current setting.
void pickup_color_state(menu_item_record* record) {
    mixer_mark_state(record, use_pickup_enabled);
}

// The lambda captures nothing, which is what lets it convert to the plain function pointer
// mixer_mark_state takes. Capturing a local would stop that conversion; the pad is reachable
// because it is a global.
void mixer_tool_option_mark_state(menu_item_record* record) {
    mixer_mark_state(record, [] { return g_mixer_pad.oil_paint_tool.GetOption(); });
}

// Unlike most handlers here, this one and swap_colors_command need an active record. Running the
// command by GUID or by id with a null argument therefore changes nothing.
void pickup_color_command(menu_item_record* record) {
    if (active(record)) toggle_use_pickup_command();
}

void swap_colors_command(menu_item_record* record) {
    if (active(record)) swap_main_colors(0, 0);
}

// The record is unnamed because nothing in it is needed: the command acts the same for a null,
// inactive or active record. The parameter must stay, as command_handler fixes the signature. The
// same holds for the other handlers that leave it unnamed.
void standard_colors_command(menu_item_record*) {
    set_standard_colors();
}

void compact_colors_command(menu_item_record*) {
    set_compact_colors();
}

void capture_texture_command(menu_item_record*) {
    capture_paper();
}

void make_paper_texture_menu_command(menu_item_record*) {
    make_paper_command();
}

void paper_invert_command(menu_item_record*) {
    toggle_paper_invert();
}

// The "menu" in the name matters: a handler called open_paper_library_command in this unnamed
// namespace would hide the library function of that name, and the call without arguments would no
// longer compile. The other handlers named this way differ from their library functions for the
// same reason.
void open_paper_library_menu_command(menu_item_record*) {
    open_paper_library_command();
}

void capture_gradient_menu_command(menu_item_record*) {
    capture_gradient_command();
}

void open_gradient_library_menu_command(menu_item_record*) {
    open_gradient_library_command();
}

void get_weave_color_set_command(menu_item_record*) {
    get_weave_color_set();
}

void put_color_set_in_weave_command(menu_item_record*) {
    put_color_set_in_weave();
}

// The weave made editable is shown in front on the Weaves palette.
void edit_weave_command(menu_item_record*) {
    // Editing must come before the test, because the test asks about the weave that is current
    // afterwards. If that weave is still not editable, the palette is not brought up.
    edit_weave();
    if (current_weave_editable()) show_weaves_palette();
}

void save_weave_command(menu_item_record*) {
    save_weave();
}

void open_weave_library_menu_command(menu_item_record*) {
    open_weave_library_command();
}

void playback_script_command(menu_item_record*) {
    play_script_command();
}

void script_options_command(menu_item_record*) {
    script_options_dialog();
}

void new_script_menu_command(menu_item_record*) {
    new_script_command();
}

void open_script_menu_command(menu_item_record*) {
    open_script_command();
}

void close_script_command(menu_item_record*) {
    close_script_list();
}

// None of the list editing handlers, from cut to deselect, checks whether there is something to
// act on. Their rows name condition_rule_state, which run_command_by_guid consults before running
// them; run_command_by_id makes no such check, so the called functions are then reached directly.
void cut_script_command(menu_item_record*) {
    cut_script_items();
}

void copy_script_command(menu_item_record*) {
    copy_script_items();
}

void paste_script_command(menu_item_record*) {
    paste_script_items();
}

void clear_script_command(menu_item_record*) {
    clear_script_items();
}

void select_all_script_command(menu_item_record*) {
    select_all_script_items();
}

void deselect_script_command(menu_item_record*) {
    deselect_script_items();
}

// The canvas takes the main colour as its paper colour, the colour Clear Current Canvas fills with.
void set_paper_color_command(menu_item_record*) {
    // Without a current canvas the command ends before anything is recorded, so record_paper_color
    // is never told of a colour that no canvas took.
    if (!current_canvas) return;
    // Read once into a local, so that the canvas and the record receive the same value even if the
    // main colour were to change in between.
    const uint32_t color = primary_color();
    current_canvas->paper_color = color;
    record_paper_color(color);
}

void nozzle_from_group_command(menu_item_record*) {
    // The order of the two tests matters: canvas_has_current_layer is asked only about a canvas
    // that is not null, and current_layer is read only when the canvas has one. If either test
    // fails, no nozzle is made.
    if (!current_canvas || !canvas_has_current_layer(current_canvas)) return;
    make_nozzle_from_group(current_canvas->current_layer);
}

void nozzle_from_movie_command(menu_item_record*) {
    make_nozzle_from_movie();
}

void add_nozzle_command(menu_item_record*) {
    add_nozzle_to_library();
}

void check_out_nozzle_command(menu_item_record*) {
    check_out_nozzle();
}

void nozzle_scale_command(menu_item_record*) {
    nozzle_scale_dialog();
}

void capture_pattern_command(menu_item_record*) {
    capture_pattern_dialog(0);
}

void define_pattern_command(menu_item_record*) {
    define_pattern(0);
}

void add_image_command(menu_item_record*) {
    add_image_to_library();
}

void check_out_pattern_command(menu_item_record*) {
    check_out_pattern();
}

void open_pattern_library_menu_command(menu_item_record*) {
    open_pattern_library_command();
}

void open_script_library_command(menu_item_record*) {
    choose_script_library();
}

void open_selection_library_menu_command(menu_item_record*) {
    open_selection_library_command();
}

void open_image_library_menu_command(menu_item_record*) {
    open_image_library_command();
}

void color_set_from_mixer_command(menu_item_record*) {
    new_color_set_from_mixer();
}

// A handler returns void, so the result of the dialog is dropped and the code that ran the command
// cannot learn it from here. The cast to void marks this as intended, as in the other handlers
// that load, save or choose something.
void open_color_set_menu_command(menu_item_record*) {
    (void)open_color_set_with_dialog();
}

void append_color_set_command(menu_item_record*) {
    (void)append_color_set_from_dialog();
}

// The false is fixed here, so a different value for that argument would need a handler of its own:
// the record offers no field for it.
void save_color_set_command(menu_item_record*) {
    (void)write_color_set(false);
}

void open_nozzle_library_menu_command(menu_item_record*) {
    open_nozzle_library_command();
}

void add_mixer_color_command(menu_item_record*) {
    add_swatch_to_color_set();
}

void load_mixer_colors_command(menu_item_record*) {
    (void)load_mixer_swatches(nullptr, 0, 0);
}

void save_mixer_colors_command(menu_item_record*) {
    (void)save_mixer_swatches_as();
}

void mixer_tool_option_command(menu_item_record*) {
    // The flag is raised before the call and whatever the call does. The handlers that reset the
    // mixer colours and clear the pad do the same, while those that load or save leave the flag to
    // the functions they call.
    mixer_modified = 1;
    toggle_mixer_tools_option();
}

void reset_mixer_colors_command(menu_item_record*) {
    mixer_modified = 1;
    reset_mixer_swatches();
}

void open_mixer_pad_command(menu_item_record*) {
    (void)read_mixer_file(nullptr, 0, 0);
}

void save_mixer_pad_command(menu_item_record*) {
    (void)save_mixer_pad_as();
}

void clear_mixer_pad_command(menu_item_record*) {
    mixer_modified = 1;
    clear_mixer_pad(1);
}

void mixer_background_command(menu_item_record*) {
    (void)choose_mixer_background();
}

void color_set_grid_command(menu_item_record*) {
    toggle_color_set_grid();
}

void color_set_names_command(menu_item_record*) {
    toggle_color_set_text();
}

void find_color_command(menu_item_record*) {
    find_swatch_dialog();
}

// Sort orders 0 saved, 1 HLS, 2 LHS, 3 SHL.
template <int16_t Order> void sort_color_set_command(menu_item_record*) {
    // The order is a template argument because a handler receives nothing but the record. Each
    // order thus becomes a function of its own with the right signature: the HLS row names
    // sort_color_set_command<1>, which calls sort_color_set(1).
    sort_color_set(Order);
}

// Width comes first, then height, as in the GUID names: the 8X16 row uses swatch_size_command<8,
// 16>, so squares are 8 wide and 16 high. Swapping the arguments would still compile. A new fixed
// size needs only another row, not another handler.
template <int16_t Width, int16_t Height> void swatch_size_command(menu_item_record*) {
    set_color_set_square_size(Width, Height);
}

void custom_swatch_size_command(menu_item_record*) {
    square_size_dialog();
}

// The number outside the inner braces is not the command id: in the first row it is 33 and the id
// is 724. Rows stand in ascending order of that outer number, with gaps. Inside come GUID, command
// id, handler and state procedure; a row that omits the last leaves it null and gets
// apply_menu_item_state. Id 0 is a real command here, the 16X16 size, so 0 cannot stand for "no
// command". Lookups stop at the first match, so a repeated GUID or id would leave the later row
// unreachable through them.
constexpr catalogue_row kRows[] = {
    {33, {kGuidBrushesUsePickUpColor, 724, pickup_color_command, pickup_color_state}},
    {67, {kGuidColorSwapColors, 517, swap_colors_command}},
    {129, {kGuidColorStandardColors, 510, standard_colors_command, condition_rule_state}},
    {130, {kGuidColorCompactColors, 72, compact_colors_command, condition_rule_state}},
    {131, {kGuidPapersCaptureTexture, 49, capture_texture_command, condition_rule_state}},
    {132, {kGuidPapersMakePaperTexture, 193, make_paper_texture_menu_command}},
    {133, {kGuidPapersInvertPaper, 563, paper_invert_command}},
    {135, {kGuidPapersOpenLibrary, 231, open_paper_library_menu_command}},
    {136, {kGuidGradientsCaptureGrad, 47, capture_gradient_menu_command, condition_rule_state}},
    {140, {kGuidGradientsOpenLibrary, 229, open_gradient_library_menu_command}},
    {142, {kGuidWeavesGetWeaveColorSet, 144, get_weave_color_set_command}},
    {143, {kGuidWeavesPutColorSetInWeave, 260, put_color_set_in_weave_command}},
    {144, {kGuidWeavesEditWeave, 125, edit_weave_command}},
    {145, {kGuidWeavesSaveWeave, 292, save_weave_command, condition_rule_state}},
    {147, {kGuidWeavesOpenLibrary, 236, open_weave_library_menu_command}},
    {172, {kGuidScriptsPlaybackScript, 249, playback_script_command}},
    {173, {kGuidScriptsScriptOptions, 295, script_options_command}},
    {174, {kGuidScriptsNewScript, 223, new_script_menu_command}},
    {175, {kGuidScriptsOpenScript, 234, open_script_menu_command, condition_rule_state}},
    {176, {kGuidScriptsCloseScript, 65, close_script_command, condition_rule_state}},
    {177, {kGuidScriptsCutScriptListItem, 91, cut_script_command, condition_rule_state}},
    {178, {kGuidScriptsCopyScriptListItem, 81, copy_script_command, condition_rule_state}},
    {179, {kGuidScriptsPasteScriptListItem, 243, paste_script_command, condition_rule_state}},
    {180, {kGuidScriptsClearScriptListItem, 60, clear_script_command, condition_rule_state}},
    {181, {kGuidScriptsSelectAllScriptListItems, 298, select_all_script_command, condition_rule_state}},
    {182, {kGuidScriptsDeselectScriptListItem, 105, deselect_script_command, condition_rule_state}},
    {282, {kGuidCanvasSetPaperColor, 446, set_paper_color_command, condition_rule_state}},
    {303, {kGuidNozzlesMakeNozzleFromGroup, 191, nozzle_from_group_command, condition_rule_state}},
    {304, {kGuidNozzlesMakeNozzleFromMovie, 192, nozzle_from_movie_command, condition_rule_state}},
    {305, {kGuidNozzlesAddNozzleToLibrary, 8, add_nozzle_command, condition_rule_state}},
    {306, {kGuidNozzlesCheckOutNozzle, 51, check_out_nozzle_command}},
    {308, {kGuidNozzlesSetNozzleScale, 433, nozzle_scale_command}},
    {309, {kGuidPatternsCapturePattern, 48, capture_pattern_command, condition_rule_state}},
    {310, {kGuidPatternsDefinePattern, 96, define_pattern_command, condition_rule_state}},
    {312, {kGuidPatternsAddImageToLibrary, 7, add_image_command, condition_rule_state}},
    {313, {kGuidPatternsCheckOutPattern, 52, check_out_pattern_command, condition_rule_state}},
    {315, {kGuidPatternsOpenLibrary, 232, open_pattern_library_menu_command}},
    {366, {kGuidOpenScriptLibrary, 235, open_script_library_command}},
    {368, {kGuidSelectionsOpenLibrary, 709, open_selection_library_menu_command}},
    {374, {kGuidImagesOpenLibrary, 710, open_image_library_menu_command}},
    {382, {kGuidMixerNewSwatchSetFromMixer, 189, color_set_from_mixer_command}},
    {383, {kGuidColorSetsOpenSwatchSet, 227, open_color_set_menu_command}},
    {384, {kGuidColorSetsAppendSwatchSet, 722, append_color_set_command}},
    {385, {kGuidColorSetsSaveSwatchSet, 290, save_color_set_command}},
    {391, {kGuidOpenNozzleLibrary, 230, open_nozzle_library_menu_command}},
    {401, {kGuidMixerAddSwatchToColorSet, 9, add_mixer_color_command}},
    {402, {kGuidMixerLoadMixerColors, 180, load_mixer_colors_command}},
    {403, {kGuidMixerSaveMixerColors, 285, save_mixer_colors_command}},
    {404, {kGuidMixerToolOption, 515, mixer_tool_option_command, mixer_tool_option_mark_state}},
    {405, {kGuidMixerResetMixerColors, 270, reset_mixer_colors_command}},
    {406, {kGuidMixerOpenScratchPad, 181, open_mixer_pad_command}},
    {407, {kGuidMixerSaveScratchPad, 286, save_mixer_pad_command}},
    {408, {kGuidMixerClearScratchPad, 199, clear_mixer_pad_command}},
    {409, {kGuidMixerChangeMixerBackground, 50, mixer_background_command}},
    {410, {kGuidColorSetsShowGrid, 53, color_set_grid_command, condition_rule_state}},
    {411, {kGuidColorSetsDisplayName, 106, color_set_names_command, condition_rule_state}},
    {412, {kGuidColorSetsFindSwatch, 135, find_color_command}},
    {413, {kGuidColorSetsSaved, 356, sort_color_set_command<0>}},
    {414, {kGuidColorSetsHLS, 354, sort_color_set_command<1>}},
    {415, {kGuidColorSetsLHS, 355, sort_color_set_command<2>}},
    {416, {kGuidColorSetsSHL, 357, sort_color_set_command<3>}},
    {417, {kGuidColorSets8X8Pixels, 3, swatch_size_command<8, 8>}},
    {418, {kGuidColorSets8X16Pixels, 4, swatch_size_command<8, 16>}},
    {419, {kGuidColorSets16X16Pixels, 0, swatch_size_command<16, 16>}},
    {420, {kGuidColorSets24X24Pixels, 1, swatch_size_command<24, 24>}},
    {421, {kGuidColorSetsCustomize, 88, custom_swatch_size_command}},
};

} // namespace

// The handlers and the table are local to this source file, so this span is how the rest of the
// program reaches them.
std::span<const catalogue_row> colour_library_catalogue() {
    // The span refers to the array without copying it, and stays valid because the array lives as
    // long as the program. Being constexpr, the rows need no start-up code, so they can already be
    // read while the program's command tables are built before its entry.
    return kRows;
}
