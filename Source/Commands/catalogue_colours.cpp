// GUID command handlers of colours, libraries, scripts, nozzles and the mixer.
#include "Base/current_document.h"
#include "Brushes/colour_layout.h"
#include "Color/color_set_commands.h"
#include "Color/colour_command_services.h"
#include "Color/current_colors.h"
#include "ColorManagement/gradient_print_commands.h"
#include "Commands/guid_catalogue.h"
#include "Commands/guid_commands.h"
#include "Commands/menu_item_states.h"
#include "Effects/effect_dialogs.h"
#include "FileFormats/frame_stack_commands.h"
#include "Libraries/library_commands.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_player.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_command_services.h"
#include "Strokes/nozzle_commands.h"
#include "WetMedia/mixer_commands.h"

namespace {

bool active(const menu_item_record* record) {
    return record && record->active != 0;
}

// The default state, then a check mark from the mixer while the record is active.
void mixer_mark_state(menu_item_record* record, uint8_t (*state)()) {
    apply_menu_item_state(record);
    if (!active(record)) return;
    check_menu_item(get_menu_by_id(record->menu_id), record->item, state());
}

void pickup_color_state(menu_item_record* record) {
    mixer_mark_state(record, mixer_pickup_state);
}

void mixer_tool_option_mark_state(menu_item_record* record) {
    mixer_mark_state(record, mixer_tool_option_state);
}

void pickup_color_command(menu_item_record* record) {
    if (active(record)) toggle_mixer_pickup();
}

void swap_colors_command(menu_item_record* record) {
    if (active(record)) swap_main_colors(0, 0);
}

void standard_colors_command(menu_item_record*) {
    set_standard_colors();
}

void compact_colors_command(menu_item_record*) {
    set_compact_colors();
}

void capture_texture_command(menu_item_record*) {
    capture_texture();
}

void make_paper_texture_menu_command(menu_item_record*) {
    make_paper_texture_command();
}

void paper_invert_command(menu_item_record*) {
    toggle_paper_invert();
}

void open_paper_library_menu_command(menu_item_record*) {
    open_paper_library_command();
}

void capture_gradient_command(menu_item_record*) {
    capture_gradient();
}

void express_in_image_command(menu_item_record*) {
    express_in_image_dialog(0);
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

void edit_weave_command(menu_item_record*) {
    edit_weave();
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
    if (!current_canvas) return;
    const uint32_t color = primary_color();
    current_canvas->paper_color = color;
    record_paper_color(color);
}

void nozzle_from_group_command(menu_item_record*) {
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

void fractal_pattern_command(menu_item_record*) {
    make_fractal_pattern_dialog(0);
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

void open_color_set_menu_command(menu_item_record*) {
    open_color_set_command();
}

void append_color_set_command(menu_item_record*) {
    append_color_set();
}

void save_color_set_command(menu_item_record*) {
    save_color_set(0);
}

void open_nozzle_library_menu_command(menu_item_record*) {
    open_nozzle_library_command();
}

void add_mixer_color_command(menu_item_record*) {
    add_mixer_color_to_set();
}

void load_mixer_colors_command(menu_item_record*) {
    load_mixer_colors(0, 0, 0);
}

void save_mixer_colors_command(menu_item_record*) {
    save_mixer_colors();
}

void mixer_tool_option_command(menu_item_record*) {
    toggle_mixer_tool_option();
}

void reset_mixer_colors_command(menu_item_record*) {
    reset_mixer_colors();
}

void open_mixer_pad_command(menu_item_record*) {
    open_mixer_pad(0, 0, 0);
}

void save_mixer_pad_command(menu_item_record*) {
    save_mixer_pad();
}

void clear_mixer_pad_command(menu_item_record*) {
    clear_mixer_pad();
}

void mixer_background_command(menu_item_record*) {
    change_mixer_background();
}

void color_set_grid_command(menu_item_record*) {
    toggle_color_set_grid();
}

void color_set_names_command(menu_item_record*) {
    toggle_color_set_names();
}

void find_color_command(menu_item_record*) {
    find_color_dialog();
}

// Sort orders 0 saved, 1 HLS, 2 LHS, 3 SHL.
template <int16_t Order> void sort_color_set_command(menu_item_record*) {
    set_color_set_sort_type(Order);
}

template <int16_t Width, int16_t Height> void swatch_size_command(menu_item_record*) {
    set_swatch_size(Width, Height);
}

void custom_swatch_size_command(menu_item_record*) {
    swatch_size_dialog();
}

constexpr catalogue_row kRows[] = {
    {33, {"C5BF6324-3134-419c-887F-4138AB2FBDB7", 724, pickup_color_command, pickup_color_state}},
    {67, {"5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8", 517, swap_colors_command}},
    {129, {"97C71DC1-EB09-45E6-8E0D-A9BD5E6AA19A", 510, standard_colors_command, standard_colors_state}},
    {130, {"14863C76-4B29-4494-A58B-121A396174D0", 72, compact_colors_command, compact_colors_state}},
    {131, {"2DF3DDFF-3A88-4134-8FBF-6A101DAE1888", 49, capture_texture_command, condition_rule_state}},
    {132, {"DA3E80C8-53F2-4B12-B30A-D0C3FF619DEE", 193, make_paper_texture_menu_command}},
    {133, {"264BFBC3-5CB4-4091-B181-C00D9FDB1CD3", 563, paper_invert_command}},
    {135, {"89C92039-EE45-4156-9F8A-B1DFB2791D56", 231, open_paper_library_menu_command}},
    {136, {"8FB034D6-A689-4EC0-8F86-BCB868EE197A", 47, capture_gradient_command, condition_rule_state}},
    {137, {"32EE6F3B-58AC-47D6-AB6D-8FF8E71F74FC", 129, express_in_image_command, condition_rule_state}},
    {140, {"0E3FD053-E67B-44EC-B4A2-B3DD99DD4FF5", 229, open_gradient_library_menu_command}},
    {142, {"1547EF70-EB45-4FAB-9D8F-94E29E7DF5F5", 144, get_weave_color_set_command}},
    {143, {"7ECFABBD-1E3B-4F90-94B9-4ED0F3A56406", 260, put_color_set_in_weave_command}},
    {144, {"CDC4E3CB-D77F-4010-993A-BE730E02FAED", 125, edit_weave_command}},
    {145, {"DADBCA59-0421-4BE7-AFED-854592F143B9", 292, save_weave_command, condition_rule_state}},
    {147, {"A17236AE-4E7C-4E59-82B3-7515E218A88A", 236, open_weave_library_menu_command}},
    {172, {"B1AA771A-E211-4A8A-8002-E255A2CEBA89", 249, playback_script_command}},
    {173, {"BD77517B-AE45-46BF-BF6A-0A6E540E151C", 295, script_options_command}},
    {174, {"B0452389-5B0E-451B-927B-E7F04285FBA9", 223, new_script_menu_command}},
    {175, {"7A3C5AF2-0D1D-499C-BB0C-1CF3E4DB70A4", 234, open_script_menu_command, condition_rule_state}},
    {176, {"C6D51ECE-C012-40A5-B08E-963F36959AD9", 65, close_script_command, condition_rule_state}},
    {177, {"2BF4FAB3-873C-4F00-82E2-1E1C6957F45D", 91, cut_script_command, condition_rule_state}},
    {178, {"D58DF0DB-EB02-4EC5-ADA0-093EB32DC356", 81, copy_script_command, condition_rule_state}},
    {179, {"5B41A8D3-0E9F-4BAE-A8BB-745AFACA600B", 243, paste_script_command, condition_rule_state}},
    {180, {"50A46897-9C59-44B6-A084-9EBDBDE3AEEF", 60, clear_script_command, condition_rule_state}},
    {181, {"81E957E0-9A58-4A02-8C7D-E927C099DEA0", 298, select_all_script_command, condition_rule_state}},
    {182, {"5E5B4B4A-F3A2-4A54-8E16-CEC6B49579C1", 105, deselect_script_command, condition_rule_state}},
    {282, {"660122CB-15E0-49C5-ADF0-5056253592DE", 446, set_paper_color_command, condition_rule_state}},
    {303, {"2E48A0C3-3EC4-44C9-834E-2C0A60CC8ECE", 191, nozzle_from_group_command, condition_rule_state}},
    {304, {"9FB5C471-7EC9-4B42-97EE-7862D5082C4B", 192, nozzle_from_movie_command, condition_rule_state}},
    {305, {"ECF308F4-FC97-4C96-A26F-FA169A424691", 8, add_nozzle_command, condition_rule_state}},
    {306, {"0D88751A-75EE-4F7D-80F9-2472823B9F16", 51, check_out_nozzle_command}},
    {308, {"4F273396-071C-409c-B023-8BD18633F284", 433, nozzle_scale_command}},
    {309, {"B966EDE2-A47C-471B-BAE2-BB8E63971CB4", 48, capture_pattern_command, condition_rule_state}},
    {310, {"4AC018C6-2DFE-4614-BC8F-6330F62224A0", 96, define_pattern_command, condition_rule_state}},
    {311, {"97FB469D-723B-4654-BF5A-03B9C44D23E4", 186, fractal_pattern_command, condition_rule_state}},
    {312, {"214031EF-64A8-44E4-857E-B5E0D29E9A40", 7, add_image_command, condition_rule_state}},
    {313, {"58206BF6-D225-404C-90AB-08068277136E", 52, check_out_pattern_command, condition_rule_state}},
    {315, {"952DE7B6-E0F7-4396-93A8-9AD4B6856296", 232, open_pattern_library_menu_command}},
    {366, {"22BE0C69-288F-40E4-A805-D07DE761C8E6", 235, open_script_library_command}},
    {368, {"A4729A0D-11FD-400c-BA9C-67399DB3294E", 709, open_selection_library_menu_command}},
    {374, {"D63121DD-C0BE-4964-BCFB-5016267077B2", 710, open_image_library_menu_command}},
    {382, {"C707F59A-4705-4137-93DB-184DB8AC05BC", 189, color_set_from_mixer_command}},
    {383, {"E9A1527D-89B9-4E93-9D2B-DA74AAC0B7CE", 227, open_color_set_menu_command}},
    {384, {"6D87D8FC-26C4-417D-BDA5-5C4353256742", 722, append_color_set_command}},
    {385, {"2A327B9D-93CF-413B-965E-C4F6E99AECD2", 290, save_color_set_command}},
    {391, {"5AA3D23D-3307-42CE-B86F-ED7C52B64145", 230, open_nozzle_library_menu_command}},
    {401, {"76A46A4C-A3A4-4E62-90E5-109E2519DD23", 9, add_mixer_color_command}},
    {402, {"3F2503F9-2929-4042-9136-4FAE4327CB80", 180, load_mixer_colors_command}},
    {403, {"94625E7E-3295-4DDE-BD17-1E9E66C2D018", 285, save_mixer_colors_command}},
    {404,
     {"1C27A304-81AD-4EC3-9B20-CF237FA1F0C7", 515, mixer_tool_option_command, mixer_tool_option_mark_state}},
    {405, {"B0C407B2-AFB5-4B09-8DAE-281834DEB686", 270, reset_mixer_colors_command}},
    {406, {"AE967B74-6714-4233-86AF-24DFF44418CE", 181, open_mixer_pad_command}},
    {407, {"BB0F6D00-AA59-4944-9777-0BA9BDB15418", 286, save_mixer_pad_command}},
    {408, {"B3FC3C60-F73E-4ED1-AB4F-E5BE2725FB7A", 199, clear_mixer_pad_command}},
    {409, {"C5F3114E-2465-477A-8EBD-5AB59E7B943E", 50, mixer_background_command}},
    {410, {"218E20B7-64CE-4F9A-997E-CA4B0EE42AD2", 53, color_set_grid_command, condition_rule_state}},
    {411, {"41409789-693F-4DEF-B798-9501DAA8827A", 106, color_set_names_command, condition_rule_state}},
    {412, {"1A580641-BEEB-4243-91AB-3AB35F1C2A4E", 135, find_color_command}},
    {413, {"40ABF635-0EAE-4237-AC65-1F530CBB470E", 356, sort_color_set_command<0>}},
    {414, {"415BAF37-65E0-4C69-BE96-ADC1D4D810FC", 354, sort_color_set_command<1>}},
    {415, {"AD8248DD-76EE-42F2-B2D2-FA23F9A81579", 355, sort_color_set_command<2>}},
    {416, {"C25FD21C-81E8-4B27-ACB3-B8D6E46FF9E6", 357, sort_color_set_command<3>}},
    {417, {"A4406BE3-D8C3-4B62-A867-5469768401EF", 3, swatch_size_command<8, 8>}},
    {418, {"9D2DC6C8-9DAD-46F7-902F-1534F4DCF87B", 4, swatch_size_command<8, 16>}},
    {419, {"A4B72F15-D581-473D-B181-296559F5CDB6", 0, swatch_size_command<16, 16>}},
    {420, {"2E55E196-801D-4415-B558-1FB61A653E6C", 1, swatch_size_command<24, 24>}},
    {421, {"8D294B37-060D-4499-8FF7-0A5E5AD3D656", 88, custom_swatch_size_command}},
};

} // namespace

std::span<const catalogue_row> colour_library_catalogue() {
    return kRows;
}
