#include "Commands/menu_item_states.h"

#include <string>

#include "AppShell/floating_windows.h"
#include "AppShell/menu_item_texts.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/text_bytes.h"
#include "Brushes/brush_commands.h"
#include "Brushes/clone_source_use.h"
#include "BrushLab/brush_tracker.h"
#include "Commands/command_conditions.h"
#include "Controls/alerts.h"
#include "Commands/guid_commands.h"
#include "Commands/last_effect.h"
#include "DocumentWindows/ruler_guide_item_texts.h"
#include "Effects/annotation_display.h"
#include "FileFormats/frame_stack_operations.h"
#include "Palettes/palette_toggles.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_recording.h"
#include "Selections/selection_marquee_text.h"
#include "Shapes/shape_marquee.h"

namespace {

// How one term of a rule reads the answer of its group's condition (1 yes, 0 no, 2 no verdict).
enum term_test : uint8_t {
    kHolds,  // not 0: no verdict counts as yes
    kNot,    // 0
    kNotOne, // not 1: no verdict never disables
    kIsOne,  // 1
};

struct rule_term {
    int16_t group;
    term_test test;
};

enum mark_kind : uint8_t {
    kNoMark,              // the mark stays as it is
    kMarkWhen,            // marked when the group's condition holds (not 0)
    kMarkValue,           // the mark flag is the condition's answer itself (0, 1 or 2)
    kMarkUnlessNoVerdict, // set on 1, cleared on 0, left alone on 2
};

struct rule_mark {
    mark_kind kind;
    int16_t group;
};

constexpr int kMostTerms = 8;

// Writes an item's text into a buffer that starts empty, or leaves it empty.
using item_text_producer = void (*)(StringPtr out);

enum text_timing : uint8_t {
    kTextAlways,
    kTextWhenEnabled,
};

struct condition_rule {
    const char* guid;
    rule_mark mark;
    bool also_while_modal;
    int8_t term_count;           // 0: the rule leaves the enabled state to the default frame
    rule_term terms[kMostTerms]; // enabled when all of them hold
    item_text_producer text = nullptr;
    text_timing text_when = kTextAlways;
};

// The lock item's text: the unlock text while the current layer refuses edits, the lock text while it
// does not or no document is open; the canvas itself current has no text.
void floater_lock_text(StringPtr out) {
    if (!current_canvas) {
        get_indexed_pstring63(out, 400, 43);
        return;
    }
    layer_lock_item_text(out);
}

void layer_mask_enable_text(StringPtr out) {
    layer_mask_item_text(out, nullptr);
}

void script_recording_text(StringPtr out) {
    get_indexed_pstring63(out, kMessageList, script_recording ? 338 : 337);
}

void brush_lab_text(StringPtr out) {
    get_indexed_pstring63(out, 166, 56);
}

// The rules of the commands whose state is a conjunction of command conditions (with a mark or a text
// for some), by GUID.
constexpr condition_rule kConditionRules[] = {
    {"04950001-3DFD-4E0C-8855-1AECEEF74FC6",
     {kNoMark, 0},
     false,
     3,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_no_open_group, kHolds}}}, // Delete Floater
    {"DA106E79-F49D-4502-9188-8EA4A832D302",
     {kNoMark, 0},
     false,
     3,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_no_open_group, kHolds}}}, // Drop
    {"A90A07B9-74E1-41F6-B2C9-1E43C01BD0BA",
     {kNoMark, 0},
     false,
     3,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_no_open_group, kHolds}}}, // Drop Floater With Mask
    {"18AC0326-CF82-47BB-801F-C76938EFD828",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Adjust Colors
    {"258DB03B-E285-4BB5-9AF8-ABBFAB39E0FD",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Adjust Selected Colors
    {"16614035-69A6-4C5B-9666-331C8A218E1B",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Video Legal Colors
    {"3CF56320-417E-4B87-92A1-09CAE3BC1D43",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Posterize Using Color Set
    {"EA4C5EC1-4356-40C3-926D-E501C44D691A",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Apply Screen
    {"1D566214-E558-40E3-876E-97F984BCC1D2",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Color Overlay
    {"2A2E7E76-DA19-494B-B63F-E7599C652AEF",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Dye Concentration
    {"FA660904-FB00-4168-AABF-24EC68240E14",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Image Warp
    {"0DD61C94-3C8E-486E-9AAF-7AA2361EA057",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Super Soften
    {"D64024DA-2885-4DA7-9CCC-2668EEEBAF07",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Apply Marbling
    {"48B89F2A-EBE0-418A-9CD1-85681FCA1875",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Grid Paper
    {"C11C4E32-0B0D-47E2-A1A2-D7C89FED8A0B",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Growth
    {"1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Brightness/Contrast
    {"7687D90A-B29D-45C8-8E6D-0DB91F1B899A",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Correct Colors
    {"2513CDF2-85C2-41E4-A750-244EB0C6EA63",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Auto Mask
    {"E6A996C8-34D2-4A7A-A41F-CCAC0610FE9B",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Equalize
    {"7C170287-BEE9-42D4-8276-3925FF383341",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Negative
    {"32EE6F3B-58AC-47D6-AB6D-8FF8E71F74FC",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Express In Image
    {"8941315E-55D5-4D85-A88F-34E4DE28F1B4",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Posterize
    {"7DABCBD0-6B57-401E-8310-40EE4E48BC3A",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Express Texture
    {"41F6A3F6-2145-42D4-9B12-B32583F61A2B",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Camera Motion Blur
    {"0CB1F151-744E-4CCA-8B4E-D2ABA0964B4B",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Depth Of Field
    {"883F49BD-9EFA-4940-AFDE-99ADC30CFAD7",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Glass Distortion
    {"0673C6DB-34CD-4B08-8E22-17F9AA76D234",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Motion Blur
    {"C7999BF9-D249-4F25-B370-8903A82BA18F",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Sharpen
    {"1AEE7DAA-56F2-4B52-94AD-DDB096A74845",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Soften
    {"A5ED8823-E8B7-40CE-BFAD-2C025A581A04",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Zoom Blur
    {"40CD4608-15FC-4F8B-A0B7-1C4C0F2C0435",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Highpass
    {"D7F57C90-0F39-4B37-9419-CF51A04BEA51",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Color Mask
    {"BDE23BF2-2232-48E1-91AA-6F0F8EA4849A",
     {kNoMark, 0},
     false,
     3,
     {{command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_pixel_layer_with_margins, kHolds}}}, // Commit Transform
    {"3D45D4D7-664D-4B3F-ADB4-B2F0276AB5CC",
     {kNoMark, 0},
     false,
     3,
     {{command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_pixel_layer_with_margins, kHolds}}}, // Set Transform
    {"B364BEC8-78A6-423D-B3D9-E276CF981ACF",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_load_selection, kHolds}}}, // Load Selection
    {"7855FC9E-4F0D-4EC6-A7CA-D9DC72369423",
     {kNoMark, 0},
     false,
     1,
     {{command_group_selection, kHolds}}}, // Invert Select
    {"F0F5FE79-97F3-4F06-B15C-B66E48353C71",
     {kNoMark, 0},
     false,
     1,
     {{command_group_selection, kHolds}}}, // Deselect
    {"8ED5E05C-E451-4B76-A2DD-C9ECBA44F255",
     {kNoMark, 0},
     false,
     1,
     {{command_group_selection, kHolds}}}, // Feather Select
    {"B6A8164A-1C1B-4712-B064-9AD39E1C72C8",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kNotOne}}}, // Resize
    {"8EE151E3-99F1-4410-ACCD-5046B2DB64E6",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kNotOne}}}, // Get Info
    {"7E5D27F4-2AE8-4785-884C-E752F4EDF260",
     {kNoMark, 0},
     false,
     1,
     {{command_group_color_set_locked, kNot}}}, // Add Current Color To Color Set
    {"FB5C6F4E-B74A-46C3-B395-330CAF64B9F0",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_mask_channel_current, kHolds}}}, // Clear Mask
    {"7E2A8A8D-7291-4156-9ADB-8DD5C5C033BA",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_mask_channel_current, kHolds}}}, // Duplicate Mask
    {"B6415A48-F033-4F5D-B85E-70BB24D8AC2A",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_mask_channel_current, kHolds}}}, // Invert Mask
    {"27855769-8A5B-45C7-90B3-BBC8776AE72A",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_mask_channel_current, kHolds}}}, // Feather Mask
    {"1DA69568-085F-495C-AD48-02B37980C95F",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_clipboard_picture, kHolds}}}, // Paste Normal
    {"86409475-6707-4307-B69D-F9263ADF06B8",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_clipboard_picture, kHolds}}}, // Paste In Place
    {"E423484C-845A-4F48-BA5A-C7E30148B1C1",
     {kNoMark, 0},
     false,
     4,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_groups_selected, kHolds},
      {command_group_collapsible_group, kHolds}}}, // Collapse Floater Group
    {"A35FE5E2-487E-4B3E-8600-F05F2DA47010",
     {kNoMark, 0},
     false,
     6,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_clone_method_or_colour, kHolds},
      {command_group_stored_dab, kNot}}}, //
    {"7AE7D5E2-0E09-4552-9BCD-20EBBEC5A0E7",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_document_has_layers, kHolds}}}, // Select All Floaters
    {"2AD03FB5-C5FE-4075-8C7E-9FD9E6E6484D",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Zoom In
    {"49DC64B7-22B3-4738-B2F2-B823DC3C4A3F",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Zoom Out
    {"F34B2F72-1ACA-4E6D-8FAA-2EA59B0624CC",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Zoom To Fit Screen
    {"D45DC054-A7C6-4C8A-A907-E0E6214CFE81",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Close
    {"3D91AFD3-7FEE-49FE-9579-8B73A64B15E7",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // New Floater
    {"5DF3F232-F1EB-49E4-86D7-B7F7AAB19483",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Print
    {"9F3CDACF-6F75-40C8-A877-8ABD7C1F7C66",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Save As File
    {"E5A38035-FDDD-479E-B64F-61362962B45B",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Select All
    {"BAD037C3-C3FF-47CB-BF10-5B53D13A60F6",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Wet Paint
    {"AB481F50-6F56-4C7F-A7AF-DC351854F69C",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // New Liquid Ink Layer
    {"48AC9AD3-828A-4D12-BD6C-333B6335D96A",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Lift Canvas To Watercolor Layer
    {"9D116525-7089-4F63-B619-7B8B4D2C21E6",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Grid Options
    {"5B033EC0-15C9-4D89-B168-083710776168",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Ruler Options
    {"D41377A7-AA52-48A3-9B1E-48E81DBC9C74",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Annotate
    {"7A045396-2AA8-4247-BA0E-5C02DDE99DF5",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Place File
    {"8808EDE2-48A1-4410-BC6B-2B0FFF78F4F2",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Impasto Lighting
    {"660122CB-15E0-49C5-ADF0-5056253592DE",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Set Paper Color
    {"ECF3A052-0306-4D0A-B526-1B23395DD203",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Auto Select
    {"92F1D01E-670C-4BEC-B7B7-7AB22CCC160F",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Color Select
    {"2ABC5639-1FC7-43FB-8C34-81AF57764CE4",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // New Mask
    {"ECF308F4-FC97-4C96-A26F-FA169A424691",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Add Nozzle To Library
    {"B966EDE2-A47C-471B-BAE2-BB8E63971CB4",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Capture Pattern
    {"4AC018C6-2DFE-4614-BC8F-6330F62224A0",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Define Pattern
    {"1BD47FEE-A334-416D-8A1A-FC3DF18188EA",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Clone
    {"A928E43E-C52E-40B4-AFBF-522A2327053B", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"DF861A7F-6025-445E-8CF5-C145BA62E952",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Close All
    {"3F5352B7-0CF5-4141-85CF-19A9C9F23374",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // New Swatch Set from Image / Make Image Color Set
    {"448EB668-C567-4185-9AA6-DA86B9939C6C",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // New Swatch Set from Layer / Make Layer Color Set
    {"38FE2AE9-F495-4F82-A7A5-50A32CC9E7A5", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"FFC67D0E-0F46-4A20-BD81-21652EE3C5A5",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Close
    {"EF441548-2888-4583-B852-7B039B6AAF22", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"8DA8ECCB-AF70-4E2E-AED5-4D1EDF2204DA", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"652A22B5-4AD5-4B26-BAE3-7393B0AF313C", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"4F7A59E5-42DB-417E-8026-CB3F1DF6426F", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"173680B5-B61F-4F4C-BE4D-B7A1AC3A7C2D", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"5AE45FFC-0EDB-4175-BE1E-FDE87B68A629", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"A93F9016-99AC-4683-9DAE-52C30BA23E64", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"01DEBDC6-6EE4-46B3-A243-40679BCE22CC", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"BCAA2CE7-2E6A-49C4-B3F8-C92922AE551F",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kIsOne}}}, //
    {"9790C5CD-6FAB-4A40-A506-B31F0ACC1E68",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kIsOne}}}, //
    {"AAA2C822-5552-40C8-ADF8-DFC8CE5DC790",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kIsOne}}}, //
    {"0F039FEF-344D-46BA-A7D7-13FB518A98B5",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kIsOne}}},                            //
    {"3844A935-44C7-47AA-9F99-961A55E42D25", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"196AF044-CFD6-4588-B8F5-4A276DB9029C", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"C3EF93AE-0361-43E2-8EAD-694437FA8C56", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"3F403424-9F9A-4134-BEB8-F99EFE2814A0", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"F8C53B3A-38F7-4508-86AE-95B6EA5A55B0", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"0BF5273B-D48A-498A-A509-F576868A0FF6", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"D64F7085-046F-4AFF-BD04-390D4A49C6DC", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"26929BA0-FC33-4EAD-B602-4EA40BCE7AC6", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"7E1F623E-961D-4F38-9ADE-6D73C44D9076", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"2D39A979-05CE-4533-A13C-6BC671CF7A6F", {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {"E2754388-5FF2-4346-8889-81826425EBCB",
     {kMarkWhen, command_group_snap_to_guides},
     false,
     1,
     {{command_group_guides_made, kHolds}}}, // Toggle Snap To Guides
    {"0A716E37-5A74-4588-965A-6FF1463196C6",
     {kNoMark, 0},
     false,
     1,
     {{command_group_join_endpoints, kHolds}}}, // Join Endpoints
    {"8C3D6F56-0742-48B4-951F-B526B836D29B",
     {kNoMark, 0},
     false,
     1,
     {{command_group_brush_built, kNot}}}, // Build Brush
    {"226CE589-CCAD-40A3-8319-C80C9CDA654C",
     {kNoMark, 0},
     false,
     2,
     {{command_group_several_selected, kNot}, {command_group_selection_or_layer, kHolds}}}, // Copy
    {"7E191F47-54A0-474A-BA49-E95840286F3C",
     {kNoMark, 0},
     false,
     3,
     {{command_group_several_selected, kNot},
      {command_group_selection_or_layer, kHolds},
      {command_group_one_pixel_layer_unselected, kNotOne}}}, // Cut
    {"E690FC85-436F-46BD-BDD0-B6E5DF98F2D5",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_wet_paint, kHolds}}}, // Dry Canvas
    {"70C2A3A4-8409-450E-8F9D-16378CC81CE4",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_wet_paint, kHolds}}}, // Diffuse Digital Watercolor
    {"9B5DE4D3-5DD1-4606-AE84-8A8FC74B7929",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_any_shape, kHolds},
      {command_group_shapes_only, kHolds}}}, // Duplicate Shape
    {"7A197650-A332-4F46-A1FC-8AE11BE0114E",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds}, {command_group_undo, kHolds}, {command_group_fade, kHolds}}}, // Fade
    {"DD0B0CCB-A75B-4D9A-9742-A4639E10CA68",
     {kNoMark, 0},
     false,
     3,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne}}}, // Fill
    {"5B6F9D69-FEAB-44B1-A5E2-323606AABC24",
     {kNoMark, 0},
     false,
     4,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_pixel_layer_in_pixel_layer, kNot},
      {command_group_current_layer, kHolds},
      {command_group_no_open_group, kHolds}}}, // Group Floaters
    {"4141284A-7E72-4295-A348-47CA105E1936",
     {kNoMark, 0},
     false,
     4,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_groups_selected, kHolds},
      {command_group_no_open_group, kHolds}}}, // Ungroup Floaters
    {"6A344866-C061-4C2B-A232-F67B8BDE8027",
     {kNoMark, 0},
     false,
     2,
     {{command_group_layer_editable, kHolds}, {command_group_redo, kHolds}}}, // Redo
    {"B69BA3BA-23B8-441A-AC58-853918C17AFA",
     {kNoMark, 0},
     false,
     2,
     {{command_group_layer_editable, kHolds}, {command_group_undo, kHolds}}}, // Undo
    {"E9D7426D-0479-4774-84C9-F042522FB079",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_reselect_possible, kHolds}}}, // Reselect
    {"E0312941-4118-4313-B2A0-9869B6F152A3",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document_changed, kHolds}}}, // Save File
    {"F1937822-3CDB-4CBE-90FA-A50246371642",
     {kMarkWhen, command_group_screen_mode},
     true,
     1,
     {{command_group_document, kHolds}}}, // Toggle Screen Mode
    {"1E8CA19B-233D-40A5-9152-0E62EA0148D7",
     {kNoMark, 0},
     true,
     1,
     {{command_group_average_points, kHolds}}}, // Average Points
    {"AC3E4351-5515-4EEC-9AAB-B2BCAE16EC05",
     {kNoMark, 0},
     true,
     1,
     {{command_group_make_compound, kHolds}}}, // Make Compound
    {"E5C02C80-133D-4AC3-8ED9-2BFF17007760",
     {kNoMark, 0},
     true,
     1,
     {{command_group_release_compound, kHolds}}}, // Release Compound
    {"8E3E4976-A4B2-4488-8B90-038A9D5879D6",
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_any_shape, kHolds},
      {command_group_shapes_only, kHolds}}}, // Convert To Floater
    {"3E9E22A3-789D-475F-9869-C208C4F99DE3",
     {kNoMark, 0},
     true,
     1,
     {{command_group_convert_to_selection, kHolds}}}, // Convert To Selection
    {"D04A030C-7FAF-4643-B96B-DBE2632B5181", {kNoMark, 0}, true, 1, {{command_group_blend, kHolds}}}, // Blend
    {"2DF3DDFF-3A88-4134-8FBF-6A101DAE1888",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selection, kHolds},
      {command_group_rectangular_selection, kHolds}}}, // Capture Texture
    {"8FB034D6-A689-4EC0-8F86-BCB868EE197A",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selection, kHolds},
      {command_group_rectangular_selection, kHolds}}}, // Capture Grad
    {"D6671EDB-8F00-48E2-8A3C-76972C212410",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selection, kHolds},
      {command_group_rectangular_selection, kHolds}}}, // Capture Brush
    {"C0D468EC-E1D4-4CB5-875B-F87CD76BF1BB",
     {kNoMark, 0},
     false,
     1,
     {{command_group_always, kHolds}}}, // Save Grad
    {"DADBCA59-0421-4BE7-AFED-854592F143B9",
     {kNoMark, 0},
     false,
     1,
     {{command_group_weave_made, kHolds}}}, // Save Weave
    {"1DFE8734-E940-4A9A-8543-C0252A06DDD5",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_document_unlocked, kHolds},
      {command_group_document_has_layers, kHolds}}}, // Drop All Floaters
    {"4DE53F58-7B3B-4E8B-B137-2655CB75E970",
     {kNoMark, 0},
     false,
     1,
     {{command_group_current_layer, kHolds}}}, // Deselect All Floaters
    {"FB78D72D-3EF9-486B-A31F-8C6C3B1953FC",
     {kNoMark, 0},
     false,
     1,
     {{command_group_current_layer, kHolds}}}, // Duplicate Layer
    {"588821F3-395F-4131-B160-61EE49DB8132",
     {kNoMark, 0},
     false,
     3,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_current_layer, kHolds}}}, // Floater Attributes
    {"4706E80A-AFDD-49E4-85D3-1A40C0424D1C",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_plugin_floater_option, kHolds}}}, // Plugin Floater Option
    {"67150DFF-0245-4F79-B193-978F644F2837",
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_convertible_to_default_layer, kHolds}}}, // Convert To Default Layer
    {"0E315B97-D2CA-4332-9FF7-5E4AB5C00FC1",
     {kNoMark, 0},
     false,
     5,
     {{command_group_document, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_plugin_layer, kHolds},
      {command_group_plugin_layer_revertible, kHolds},
      {command_group_current_plugin_loaded, kHolds}}}, // Revert To Original
    {"48D78363-DCA3-4284-BA39-E425619BA228",
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_watercolor_layer, kHolds}}}, // Wet Entire Watercolor Layer
    {"A6925A65-529F-4D6F-AE8C-71AFC8D25E31",
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_watercolor_layer, kHolds}}}, // Dry Watercolor Layer
    {"8E63043E-018B-4265-99F2-2621078CDFC0",
     {kNoMark, 0},
     false,
     5,
     {{command_group_document, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_text_layer, kHolds},
      {command_group_text_attributes, kNotOne}}}, // Convert Text To Shapes
    {"7A3C5AF2-0D1D-499C-BB0C-1CF3E4DB70A4",
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_list_open, kNot}}}, // Open Script
    {"C6D51ECE-C012-40A5-B08E-963F36959AD9",
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_list_open, kHolds}}}, // Close Script
    {"81E957E0-9A58-4A02-8C7D-E927C099DEA0",
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_list_open, kHolds}}}, // Select All Script List Items
    {"2BF4FAB3-873C-4F00-82E2-1E1C6957F45D",
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_item_selected, kHolds}}}, // Cut Script List Item
    {"D58DF0DB-EB02-4EC5-ADA0-093EB32DC356",
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_item_selected, kHolds}}}, // Copy Script List Item
    {"50A46897-9C59-44B6-A084-9EBDBDE3AEEF",
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_item_selected, kHolds}}}, // Clear Script List Item
    {"5E5B4B4A-F3A2-4A54-8E16-CEC6B49579C1",
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_item_selected, kHolds}}}, // Deselect Script List Item
    {"5B41A8D3-0E9F-4BAE-A8BB-745AFACA600B",
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_clipboard, kHolds}}}, // Paste Script List Item
    {"9CF8C2EE-9A53-4C35-9EBD-056CA04EF622",
     {kNoMark, 0},
     false,
     1,
     {{command_group_layer_editable, kHolds}}}, // Record Stroke
    {"39FC8789-9770-4389-A90B-F978F35765DE",
     {kMarkWhen, command_group_stroke_playback},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_kept_stroke, kHolds}}}, // Toggle Playback Stroke
    {"757665F4-D1F3-4AA7-AF92-A74595A3D150",
     {kNoMark, 0},
     false,
     2,
     {{command_group_layer_editable, kHolds}, {command_group_kept_stroke, kHolds}}}, // Auto Playback
    {"B6E84067-4848-4FDC-AECC-176BBFD7EDB2",
     {kNoMark, 0},
     false,
     1,
     {{command_group_kept_stroke, kHolds}}}, // Save Stroke
    {"6490C16E-DD63-4A4A-B33C-50AE649980A0",
     {kMarkWhen, command_group_snap_to_grid},
     false,
     1,
     {{command_group_grid_shown, kHolds}}}, // Toggle Snap To Grid
    {"FDD44DF4-864B-4516-A8FA-41277CFF91D9",
     {kMarkWhen, command_group_snap_to_rulers},
     false,
     1,
     {{command_group_rulers_made, kHolds}}}, // Toggle Snap To Rulers
    {"DD3C7857-7DCF-495A-9C2B-42074D7109B0",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document_changed, kHolds}, {command_group_saved_to_file, kHolds}}}, // Revert
    {"948637D7-125E-48C3-9705-3244D8B138C5",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frisket_selected, kHolds}}}, // Widen Selection
    {"9EDCF4A7-4D63-4DEF-B52B-7B78611DBB98",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frisket_selected, kHolds}}}, // Contract Selection
    {"026BD052-06D5-422B-A415-E5C7CBBAABAF",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frisket_selected, kHolds}}}, // Smooth Selection
    {"624CA561-8DB2-4E50-A5D0-8FD0AAE939E3",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frisket_selected, kHolds}}}, // Border Selection
    {"D9838B23-3ABD-43F7-A7E8-D0CB69A6BD20",
     {kNoMark, 0},
     false,
     1,
     {{command_group_clipboard_picture, kHolds}}}, // Paste In New Image
    {"35E506E1-1BB6-4F93-B852-5DD8EE053FE4",
     {kNoMark, 0},
     false,
     7,
     {{command_group_several_selected, kNot},
      {command_group_selection_or_layer, kHolds},
      {command_group_one_pixel_layer_unselected, kNotOne},
      {command_group_pixel_layer_with_margins, kNot},
      {command_group_plugin_layer, kNotOne},
      {command_group_text_layer, kNotOne},
      {command_group_any_shape, kNotOne}}}, // Clear
    {"0A774F6D-9CC3-4EDB-B24F-9CAA9FF84CD5",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_in_session, kHolds},
      {command_group_groups_selected, kHolds},
      {command_group_current_plugin_invocable, kHolds},
      {command_group_current_plugin_loaded, kHolds}}}, // Invoke Current Plugin Floater
    {"320F4676-96BB-4EE7-9B13-DF96709CBB09",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_plugin_layer, kHolds},
      {command_group_current_plugin_loaded, kHolds}}}, // Commit Plugin Floater
    {"CCDACDB8-53E5-4228-9A9D-8A955F3E38DC",
     {kNoMark, 0},
     false,
     2,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds}}}, // Move Floater To Back
    {"B9230A9D-8A19-4613-AF7C-9E62813A7E73",
     {kNoMark, 0},
     false,
     2,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds}}}, // Move Floater To Front
    {"0699C5E0-420D-4F9C-AB29-37B6660BC8EE",
     {kNoMark, 0},
     false,
     2,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds}}}, // Move Floater Back One Layer
    {"A456FC53-C035-403C-8113-03028A53E567",
     {kNoMark, 0},
     false,
     2,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds}}}, // Move Floater Forwards One Layer
    {"CD40C0EC-86DD-4C83-B92C-3E98E9347100",
     {kNoMark, 0},
     false,
     1,
     {{command_group_layer_mask_new, kNot}}}, // Layer Mask New
    {"27A5A513-6B32-4737-B6AC-6D2B67675301",
     {kNoMark, 0},
     false,
     1,
     {{command_group_layer_mask_from_transparency, kNot}}}, // Layer Mask New From Transparency
    {"22B9E659-FF59-4744-BA2B-5385AF17CDEA",
     {kNoMark, 0},
     false,
     1,
     {{command_group_no_layer_mask, kNot}}}, // Layer Mask Apply
    {"2E029D22-AB4D-4ACC-ABE2-73D2065B5318",
     {kNoMark, 0},
     false,
     1,
     {{command_group_no_layer_mask, kNot}}}, // Layer Mask Delete
    {"F7906CCF-0089-43E1-A15A-C0C184670CC5",
     {kNoMark, 0},
     false,
     1,
     {{command_group_no_layer_mask, kNot}}}, // Layer Mask Attributes
    {"0E079F1D-EB3B-4DB5-89CE-C9ECFF67F816",
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_mask_channel_current, kNotOne},
      {command_group_selected_of_one_kind, kHolds}}}, // Rotate
    {"98EE46D3-79A3-48DC-AEB3-9C25810D1DB7",
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_mask_channel_current, kNotOne},
      {command_group_selected_of_one_kind, kHolds}}}, // Scale
    {"34AD31F9-3D51-44E3-B618-CD5424031EEA",
     {kNoMark, 0},
     false,
     5,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_mask_channel_current, kNotOne},
      {command_group_selected_of_one_kind, kHolds},
      {command_group_shapes_only, kHolds}}}, // Distort
    {"B538EC5D-0196-40A2-842C-61A2C440C7E2",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_selected_of_one_kind, kHolds}}}, // Flip Horizontal
    {"AC126DB3-448F-4362-9EA0-93D67D265524",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_selected_of_one_kind, kHolds}}}, // Flip Vertical
    {"E40C8CBF-730B-4D24-B13D-EA0B3C0CBF1B",
     {kNoMark, 0},
     false,
     8,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_current_layer, kHolds},
      {command_group_groups_selected, kNotOne},
      {command_group_pixel_layer_with_margins, kNot},
      {command_group_plugin_layer, kNotOne},
      {command_group_text_layer, kNotOne},
      {command_group_any_shape, kNotOne}}}, // Free Transform
    {"009A56C0-4625-44FE-83AD-246B34AB91AA",
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Apply Lighting
    {"B86FF1C4-9DCB-4353-BAE5-D74908566F64",
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Apply Surface
                                                             // Texture
    {"C95884E1-1A4C-4FC2-A0F5-1AAB4F993AD6",
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Quick Warp
    {"386099BE-0D55-4165-B96E-635414299CAE",
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Woodcut
    {"D3F12569-D6C2-4207-98F5-44DE05FACEAA",
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Distress
    {"F672E4BA-3ACA-4122-8375-94EF0CBDCE74",
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Spot Color
    {"13A8D3C2-3BC2-40DE-943A-AFB8974CA430",
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Sketch
    {"F7424B00-2532-44E9-AEC1-DC789611FB89",
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Blobs
    {"7D4F9D9F-AD60-4738-A8FB-CEED1226D61A",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_mask_channel_current, kNotOne},
      {command_group_current_layer, kNot},
      {command_group_clone_method_or_colour, kHolds},
      {command_group_stored_dab, kNot}}}, // Auto Brushwork
    {"066599AC-3201-4A63-8891-2E42A8DA7B28",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne}}}, // Custom Tile
    {"5BAD48D3-17C0-4E2F-AA12-2A8FC71E4DCB",
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne}}}, // Pop Art Fill
    {"65E49C58-AD24-43F9-9C7E-DFDB8B9C86EF",
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_irregular_selection, kNotOne},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne}}}, // Maze
    {"ED4D3D34-74CC-47B7-99F6-DA6BEBCB8EBF",
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_stored_dab, kNotOne}}}, // Place Elements
    {"D8C12F5E-AFF9-4C71-BD22-638D5B51ED34",
     {kNoMark, 0},
     false,
     6,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_pixel_layer_in_pixel_layer, kNot},
      {command_group_pixel_layer_with_children, kNot},
      {command_group_current_layer, kHolds},
      {command_group_text_layer, kNotOne}}}, // Create Drop Shadow
    {"2A2456BD-7428-40D1-92DC-8D8FD6602F6C",
     {kNoMark, 0},
     false,
     1,
     {{command_group_several_selected, kHolds}}}, // Align
    {"9C2DCD6C-02D0-4560-8644-7AB1F3BD265D",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kNotOne},
      {command_group_current_layer, kNot}}}, // Canvas Size
    {"B154A77A-E2FD-426A-A0DD-6C76560433EC",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_current_layer, kNot}}}, // Make Mosaic
    {"517A9A05-6D52-44DD-B062-B08F049C5D3C",
     {kNoMark, 0},
     false,
     2,
     {{command_group_layer_editable, kHolds}, {command_group_current_layer, kNot}}}, // Make Tesselation
    {"B8ED089B-590E-4242-8C6A-70559008F3BA",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_impasto_depth, kHolds}}}, // Clear Impasto
    {"6112FF0A-C739-4F44-8E40-034AD6F51781",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds},
      {command_group_output_preview_plugin, kHolds}}}, // Output Preview Options
    {"D67BAC80-6878-47DC-8074-CCFD9C94DEDC",
     {kNoMark, 0},
     false,
     3,
     {{command_group_layer_editable, kHolds},
      {command_group_frisket_selected, kHolds},
      {command_group_selection_on_one_pixel_layer, kHolds}}}, // Stroke Selection
    {"12DC7530-EE95-4662-8704-EA183201F596",
     {kNoMark, 0},
     false,
     2,
     {{command_group_selection, kHolds},
      {command_group_no_frisket_selected, kHolds}}}, // Convert Selection to Path
    {"67D8E344-29C0-4DE7-9218-4C21CCD00C88",
     {kNoMark, 0},
     false,
     2,
     {{command_group_selection, kHolds},
      {command_group_new_document_mode, kNotOne}}}, // Convert Selection to Shape
    {"88CF0C86-E91D-4273-AEBA-7092F647FF5B",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_selection, kHolds}}}, // Save Selection
    {"DFF1A363-5EAB-4324-96EE-F6E26B6CEB7A",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_mask_channel_current, kHolds},
      {command_group_transparency_channel_current, kNotOne}}}, // Delete Mask
    {"2E48A0C3-3EC4-44C9-834E-2C0A60CC8ECE",
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_in_session, kNot},
      {command_group_document_has_layers, kHolds},
      {command_group_groups_selected, kNotOne}}}, // Make Nozzle From Group
    {"9FB5C471-7EC9-4B42-97EE-7862D5082C4B",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Make Nozzle From Movie
    {"BBD0E6B2-CBCA-4317-B3CA-DDBD7C8D6078",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Add Frames
    {"007980E0-547B-4BCB-9F43-4A6EE52C7F72",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Delete Frames
    {"26B5CBDC-7556-443B-B2A4-3868ADEC7050",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Erase Frames
    {"0CA72C19-EF7F-4B55-977F-5F12F569554D",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Go To Frame
    {"80EC589D-CF1D-4A70-AD5E-5DD78C7B87B8",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Insert Movie
    {"FF9BA0CE-6876-4EF6-B2F1-397B429965F4",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Apply Script To Movie
    {"22C9AAF7-D803-46CA-8F72-A229FDD3B482",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Set Grain Position
    {"CC954C26-ADCF-4FCB-A895-6415572CA20D",
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Set Movie Clone Source
    {"97FB469D-723B-4654-BF5A-03B9C44D23E4",
     {kNoMark, 0},
     false,
     1,
     {{command_group_new_document_mode, kNot}}}, // Make Fractal Pattern
    {"58206BF6-D225-404C-90AB-08068277136E",
     {kNoMark, 0},
     false,
     1,
     {{command_group_new_document_mode, kNot}}}, // Check Out Pattern
    {"214031EF-64A8-44E4-857E-B5E0D29E9A40",
     {kNoMark, 0},
     false,
     1,
     {{command_group_wrap_around, kHolds}}}, // Add Image To Library
    {"5EBF11CC-B6A4-4CF4-9644-0B873E809629",
     {kMarkUnlessNoVerdict, command_group_clear_new_frames},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Toggle Clear New Frames
    {"AEF9A21D-223D-49C0-9E91-DAECE255E6D8",
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot},
      {command_group_kept_stroke, kHolds}}}, // Apply Brush Stroke To Movie
    {"0B890E17-416C-4CFD-B0A3-BDEE4C33A08B",
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_mask_channels, kHolds},
      {command_group_mask_channel_current, kHolds},
      {command_group_transparency_channel_current, kNotOne}}}, // Mask Attributes
    {"7F7CC136-131C-4215-96E8-18062E7F8F9C",
     {kMarkWhen, command_group_use_clone_color},
     false,
     0,
     {}}, // Toggle Use Clone Color
    {"C4D78CC4-D34B-4A28-B9D9-AB26C033BE00",
     {kMarkWhen, command_group_auto_build_brush},
     false,
     0,
     {}}, // Toggle Auto Build Brush
    {"12C6D14A-5EAF-494F-A913-B2646ED4BF81",
     {kMarkWhen, command_group_use_stroke_data},
     false,
     0,
     {}}, // Toggle Use Stroke Data
    {"E864D2DE-DA32-4EA7-A07E-C608CED472D6",
     {kMarkValue, command_group_info_actual},
     true,
     0,
     {}}, // Info Actual
    {"4D047668-3ED6-434D-913E-3B1E7B677434",
     {kMarkValue, command_group_info_percentage},
     true,
     0,
     {}}, // Info Percentage
    {"E5B6D5D6-0F46-4127-A56D-077B444B62C7", {kMarkValue, command_group_info_hex}, true, 0, {}}, // Info Hex
    {"EACC478F-0349-497F-915A-EC5DEF44DF8C",
     {kMarkValue, command_group_info_canvas_preview},
     true,
     0,
     {}}, // Info Canvas Preview
    {"4D4AF741-9AD0-41C8-B139-CF3FC59E0CCB",
     {kMarkValue, command_group_info_layout_preview},
     true,
     0,
     {}}, // Info Layout Preview
    {"218E20B7-64CE-4F9A-997E-CA4B0EE42AD2",
     {kMarkValue, command_group_color_set_grid},
     true,
     0,
     {}}, // Show Grid
    {"41409789-693F-4DEF-B798-9501DAA8827A",
     {kMarkValue, command_group_color_set_names},
     true,
     0,
     {}}, // Display Name
    // Rules that also give the item a text.
    {"4CF9E62E-A70B-4BA4-9CAC-1543D0375BBE",
     {kNoMark, 0},
     false,
     1,
     {{command_group_current_layer, kHolds}},
     display_floater_marquee_item_text}, // Toggle Display Floater Marquee
    {"D48B73F0-1091-4AFC-8F7C-733756207A95",
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_any_shape, kHolds}},
     shape_marquee_item_text}, // Toggle Shape Marquee
    {"A5BD2B8D-D262-4F07-B814-B19E932188DB",
     {kNoMark, 0},
     true,
     1,
     {{command_group_tracing_paper, kHolds}},
     tracing_paper_item_text}, // Canvas Toggle Tracing Paper
    {"FC376F3E-F23D-41E1-B70E-445321D2985C",
     {kNoMark, 0},
     true,
     1,
     {{command_group_document, kHolds}},
     grid_item_text}, // Toggle
                      // Grid
    {"A97BC781-715E-4181-AAE7-6ADBA93767B8",
     {kNoMark, 0},
     true,
     1,
     {{command_group_guides_made, kHolds}},
     guides_item_text}, // Toggle Guides
    {"DBD466CB-72A8-4936-AC04-51CC3C5B86AF",
     {kNoMark, 0},
     true,
     1,
     {{command_group_document, kHolds}},
     rulers_item_text}, // Toggle Rulers
    {"B685F302-D6E5-46B7-8F8E-3BB3517FEEC9",
     {kNoMark, 0},
     true,
     1,
     {{command_group_document, kHolds}},
     selection_marquee_item_text}, // Toggle Selection Marquee
    {"9796A320-FFCF-4796-901C-D18DBFB471DE",
     {kNoMark, 0},
     true,
     1,
     {{command_group_document, kHolds}},
     perspective_grid_item_text}, // Toggle Perspective Grid
    {"56296200-063E-4221-A774-3733EB0056C6",
     {kNoMark, 0},
     false,
     1,
     {{command_group_current_layer, kHolds}},
     floater_lock_text,
     kTextWhenEnabled}, // Toggle Floater Lock
    {"6128D73F-35A5-4794-B70D-ADE415909AC4",
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}},
     annotations_item_text}, // Toggle Annotations
    {"6FD819AA-6D03-41BC-8CAC-CBF687E35C51",
     {kNoMark, 0},
     false,
     1,
     {{command_group_no_layer_mask, kNot}},
     layer_mask_enable_text}, // Layer Mask Enable
    {"6FC03B15-1D7E-490A-BC0C-7634AD987E5A",
     {kNoMark, 0},
     true,
     0,
     {},
     floating_windows_menu_text}, // Toggle Palettes
    {"DD4E135A-7B51-4CE5-9424-D116BE9F5392",
     {kNoMark, 0},
     true,
     0,
     {},
     tools_palette_item_text}, // Toggle Tools Palette
    {"9016D700-9DA9-45A9-9CFA-B56FD6B70461",
     {kNoMark, 0},
     true,
     0,
     {},
     controls_palette_item_text}, // Toggle Controls Palette
    {"31F04F27-0C12-4677-996C-F79DA1316658",
     {kNoMark, 0},
     true,
     0,
     {},
     brushes_palette_item_text}, // Toggle Brushes Palette
    {"9DE110ED-46FA-4A6F-A379-1A8EE4EB4BF2", {kNoMark, 0}, true, 0, {}, hsv_square_item_text}, // Toggle HSV
                                                                                               // RGB Square
    {"C4A6D537-6A71-44FA-B017-26EFBEB052B9", {kNoMark, 0}, true, 0, {}, impasto_item_text}, // Canvas Toggle
                                                                                            // Impasto
    {"4B571972-8F23-4958-B009-33A7BD21286F", {kNoMark, 0}, true, 0, {}, color_info_item_text}, // Toggle Color
                                                                                               // Info HSV
    {"7AE420A9-F452-430C-BA54-65B6FBAD2DB1", {kNoMark, 0}, true, 0, {}, brush_lab_text},       // Brush Lab
    {"3F1FB8E6-A69B-404B-933C-775512427260", {kNoMark, 0}, true, 0, {}, script_recording_text},
    // The program has no selection or image list views, and the tracker list's control gives no item
    // text: these items take only the common frame.
    {"7C097C80-A248-42ED-A84E-EEDBB36E207B", {kNoMark, 0}, true, 0, {}}, // Selection List Mode
    {"B6B98AD4-A3D4-49F0-8606-FFEE218600F4", {kNoMark, 0}, true, 0, {}}, // Selection Thumb Mode
    {"92BE8D6E-3AA5-49BB-8123-89B1880827E7", {kNoMark, 0}, true, 0, {}}, // Image List Mode
    {"BDDB72DD-3ED8-4DF0-A224-24365A1CD3E8", {kNoMark, 0}, true, 0, {}}, // Image Thumb Mode
    {"24FD980F-E6CA-46BB-A800-9E53DB04BBE4", {kNoMark, 0}, true, 0, {}}, // Tracker Lock Selected
};

struct palette_toggle_row {
    const char* guid;
    int16_t palette_number;
};

// The palette each show/hide item names.
constexpr palette_toggle_row kPaletteToggles[] = {
    {"DC3323DA-AD0C-446F-AE34-979159E9CB15", 124}, // Toggle Color Wheel
    {"E8B6FDF5-C62A-435B-A963-4EF420824EBE", 125}, // Toggle Mixer
    {"CBC57CA6-CC7F-485E-8496-BFBBA52C3AD0", 126}, // Toggle Swatches
    {"04DEDB89-9E41-425C-BBBE-C85359136802", 127}, // Toggle Color Info
    {"A47E5526-900E-4926-9DA9-CDA08A405C62", 128}, //
    {"2EA2233B-6247-4582-9905-9439903C052C", 129}, //
    {"F790EDF5-FE16-4875-9D9A-D073C314C358", 130}, //
    {"514F9EDF-9C8C-47D2-A527-ABF118C67E6E", 131}, //
    {"B11D676F-FFA1-4FA2-9FDB-57170D143ABE", 132}, //
    {"D23CDFB3-1C9F-4F91-AC50-1B745A0578E3", 133}, //
    {"68ED70A3-6E48-45B1-95C6-5988E2F0986A", 134}, //
    {"053E09F6-F709-416D-9304-A38E72A7D940", 135}, //
    {"CF1D0FDC-8862-4573-825C-8B9AC1C97D80", 136}, //
    {"12D18BA0-741B-4479-B18A-DEB347540D67", 137}, //
    {"C40E892C-3E78-4E75-988A-663911BDD721", 138}, //
    {"3956EB9F-758D-48B5-8FDB-C5BCD50BACBE", 139}, //
    {"7F7A9995-AF0E-4756-99A1-CD5B1F71081D", 140}, //
    {"250909D9-89C5-4FCC-A229-06A5E4682A97", 141}, //
    {"8B5FAEC5-326D-4F64-B931-603002D65676", 142}, //
    {"A5B77490-F98E-4EF3-B6C8-A87CA92972B7", 143}, //
    {"B90DA318-C9B6-4E50-918A-58330FB22A5C", 144}, //
    {"30D3C7D5-4853-49B0-AB02-901500A9DD37", 145}, // Toggle Color Variability
    {"9A126AA1-5AE6-4C99-BE9F-1CAA78A78763", 146}, // Toggle Color Expression
    {"B9A4FB14-2823-4639-922F-D1D35CE791CD", 147}, // Toggle Layers
    {"3CF6DC84-0F59-4E08-BD29-5ED36439090C", 148}, // Toggle Channels
    {"640C5FD5-C7A4-4FFE-9A2E-86C6264F398D", 149}, // Toggle Info
    {"7773C078-C0A8-44CF-A175-18A9E71C5FD6", 150}, // Toggle Tracker Palette
    {"4F528AAE-71FC-48BB-9705-0C49D2DCB32C", 151}, // Toggle Papers
    {"05EE7648-E010-4563-BEF0-DAE9A5933DA8", 152}, // Toggle Gradients
    {"F0DCC77C-5833-473A-BD0F-8AB12545918E", 153}, // Toggle Patterns
    {"E62E79F9-B874-4E02-B987-C889CBA556F2", 154}, // Toggle Weaves
    {"50135EBD-9F40-4860-86E7-36009BC0580A", 155}, // Toggle Image Portfolio
    {"1DAA8586-DB4D-4113-A7C6-7EC9E2ADAF4D", 156}, // Toggle Selection Portfolio
    {"150448EC-9B3B-4DDC-A223-1E56322CDD6B", 157}, // Toggle Text
    {"398A5E2F-704E-4B4C-B5E4-0FD9AAFA9909", 158}, // Toggle Scripts
    {"79B8DF78-6241-4851-A378-C1C8D6AA425A", 159}, // Toggle Underpainting
    {"A1994E39-A522-42D2-AF35-0DA9D407FE31", 160}, //
    {"56EFD3BB-30DD-43B1-867C-8890BCF497A9", 161}, // Toggle Quick Guide
    {"2C07B7D0-DF3E-11D9-8CD5-0800200C9A66", 162}, // Toggle Auto-Painting
};

bool term_holds(rule_term term, int16_t answer) {
    switch (term.test) {
    case kHolds:
        return answer != 0;
    case kNot:
        return answer == 0;
    case kNotOne:
        return answer != 1;
    case kIsOne:
        return answer == 1;
    }
    return false;
}

const condition_rule* rule_of(const std::string& guid) {
    for (const condition_rule& rule : kConditionRules)
        if (guid == rule.guid) return &rule;
    return nullptr;
}

// Steps shared by every procedure: the default state, then whether the rule goes on (an inactive record
// stops, and so does the modal state unless the rule applies then too).
bool common_frame(menu_item_record* record, bool also_while_modal) {
    apply_menu_item_state(record);
    if (!record || !record->active) return false;
    return also_while_modal || !g_app.menus_modal;
}

void run_remembered_effect_state(menu_item_record* record, const std::string& remembered) {
    apply_menu_item_state(record);
    if (!record || !record->active) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    const command_text_entry* text_entry = find_command_entry_by_guid(remembered);
    if (!text_entry) return;
    // A GUID the shortcut manager does not know has no record to hand on: the item keeps the default
    // state and its own text.
    const uint32_t reference = command_item_reference(find_command_by_guid(remembered));
    if (reference == 0) return;
    menu_item_record effect{record->active, record->menu_id, record->item, reference};
    update_command_by_guid(&effect);
    Str255 text{};
    get_indexed_pstring(text, static_cast<int16_t>(text_entry->string_list_id),
                        static_cast<int16_t>(text_entry->string_index));
    if (text[0] > 63) text[0] = 63; // the item's text buffer holds 63 characters
    if (text[0]) set_menu_item_text(menu, record->item, text);
    show_menu_item_shortcut(menu, record->item, guid_of_record(record));
}

} // namespace

void condition_rule_state(menu_item_record* record) {
    const condition_rule* rule = rule_of(guid_of_record(record));
    if (!common_frame(record, rule && rule->also_while_modal) || !rule) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    // Every condition of the rule is asked once, whatever the earlier answers.
    bool enabled = true;
    for (int i = 0; i < rule->term_count; ++i)
        enabled = term_holds(rule->terms[i], command_condition(rule->terms[i].group)) && enabled;
    const int16_t mark_answer = rule->mark.kind == kNoMark ? 0 : command_condition(rule->mark.group);
    if (rule->term_count > 0) {
        if (enabled)
            enable_menu_item(menu, record->item);
        else
            disable_menu_item(menu, record->item);
    }
    switch (rule->mark.kind) {
    case kNoMark:
        break;
    case kMarkWhen:
        check_menu_item(menu, record->item, mark_answer != 0 ? 1 : 0);
        break;
    case kMarkValue:
        check_menu_item(menu, record->item, static_cast<uint8_t>(mark_answer));
        break;
    case kMarkUnlessNoVerdict:
        if (mark_answer != kNoVerdict) check_menu_item(menu, record->item, mark_answer == 1 ? 1 : 0);
        break;
    }
    if (rule->text && (rule->text_when == kTextAlways || enabled)) {
        // The producer may write nothing: then the item keeps its text.
        Str255 text{};
        rule->text(text);
        if (text[0] > 63) text[0] = 63;
        if (text[0]) set_menu_item_text(menu, record->item, text);
    }
}

void tracker_mode_state(menu_item_record* record) {
    if (!common_frame(record, true)) return;
    const std::string guid = guid_of_record(record);
    static constexpr struct {
        const char* guid;
        int16_t mode;
    } kModes[] = {
        {"571662E0-6656-42A2-B7BB-B5B8771790BF", 1}, // Tracker List Mode
        {"7604E724-B2F9-484D-83F6-93AB9153F50C", 2}, // Tracker Thumb Mode
        {"A9D5709B-7E45-408D-BAEF-5A3C84253CB6", 3}, // Tracker Stroke Mode
    };
    for (const auto& m : kModes)
        if (guid == m.guid)
            check_menu_item(get_menu_by_id(record->menu_id), record->item,
                            tracker_display_mode() == m.mode ? 1 : 0);
}

void function_keys_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (current_canvas && current_canvas->is_brush_lab)
        disable_menu_item(menu, record->item);
    else
        enable_menu_item(menu, record->item);
}

void tracing_paper_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    const int16_t document = command_condition(command_group_document);
    const int16_t tracing = command_condition(command_group_document_tracing_paper);
    const bool usable = clone_source_usable(nullptr);
    if (usable)
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
    check_menu_item(menu, record->item, usable && (document == 0 || tracing == 1) ? 1 : 0);
}

void float_selection_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    const bool selection = command_condition(command_group_selection_on_one_pixel_layer) != 0;
    const picture* layer = current_canvas ? current_canvas->current_layer : nullptr;
    const bool wet =
        layer && (layer->kind == picture_kind_water_color || layer->kind == picture_kind_liquid_ink);
    if (selection && !wet)
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
}

void select_parent_group_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    const picture* parent = layer ? find_layer_parent(c, layer) : nullptr;
    if (parent && parent != c)
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
}

void iterative_save_state(menu_item_record* record) {
    if (record && record->active && !g_app.menus_modal && is_frame_stack_current()) {
        disable_menu_item(get_menu_by_id(record->menu_id), record->item);
        return;
    }
    // Otherwise as Save File: enabled when the document may be saved.
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (command_condition(command_group_document_changed) != 0)
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
}

void document_submenu_state(menu_item_record* record) {
    if (!record || !record->active || g_app.menus_modal) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (current_tool_kind == tool_kind_rubber_stamp)
        disable_menu_item(menu, record->item);
    else
        enable_menu_item(menu, record->item);
}

void palette_toggle_state(menu_item_record* record) {
    if (!common_frame(record, true)) return;
    const std::string guid = guid_of_record(record);
    for (const palette_toggle_row& row : kPaletteToggles) {
        if (guid != row.guid) continue;
        // The producer may write nothing: then the item keeps its text.
        unsigned char text[64] = {0};
        palette_toggle_item_text(row.palette_number, text);
        if (text[0] > 63) text[0] = 63;
        if (text[0]) set_menu_item_text(get_menu_by_id(record->menu_id), record->item, text);
        return;
    }
}

void last_effect_state(menu_item_record* record) {
    run_remembered_effect_state(record, last_effect_guid());
}

void second_last_effect_state(menu_item_record* record) {
    run_remembered_effect_state(record, second_last_effect_guid());
}

void delete_variant_state(menu_item_record* record) {
    if (!common_frame(record, true)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (variant_file_missing())
        disable_menu_item(menu, record->item);
    else
        enable_menu_item(menu, record->item);
}

namespace {
void mark_colours_layout(menu_item_record* record, int16_t layout) {
    if (!common_frame(record, true)) return;
    check_menu_item(get_menu_by_id(record->menu_id), record->item, colours_layout() == layout ? 1 : 0);
}
} // namespace

void standard_colors_state(menu_item_record* record) {
    mark_colours_layout(record, 0);
}

void compact_colors_state(menu_item_record* record) {
    mark_colours_layout(record, 1);
}
