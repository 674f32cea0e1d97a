// The GUID command catalogue, a row per entry of the program's GUID command table in table order: the
// test fails when rows and table differ. Each row says what choosing the command does with no document
// open and no tool in hand: it runs (with its change), its guard stops it, its handler does nothing, or it
// is refused because the subsystem that owns its work is not built yet (nothing changes). The closing note
// counts the outcomes.
#include <array>
#include <iostream>
#include <map>
#include <optional>

#include "AppShell/brush_engine_options.h"
#include "AppShell/preferences.h"
#include "Base/current_document.h"
#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Commands/catalogue_tools_brushes.h"
#include "Commands/guid_commands.h"
#include "Commands/last_effect.h"
#include "Color/color_set_options.h"
#include "Color/colour_command_services.h"
#include "Color/current_colors.h"
#include "Effects/effect_dialogs.h"
#include "Palettes/info_palette_modes.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/thumbnails.h"
#include "command_test_support.h"
#include "support/saved_globals.h"

namespace {

using namespace commandtest;

// runs: the command does its work; guarded: its guard stops it in this state; inert: an entry whose
// handler does nothing; refused: the owner of its work is not built yet.
enum class outcome { runs, guarded, inert, refused };

struct catalogue_row {
    const char* guid;
    int32_t command_id;
    outcome expected;
    // A run that ends the program is checked in a process of its own (startup_menus_test.cpp); one that
    // waits in a modal dialog or a file chooser for the user is left to the tests that answer it.
    bool in_own_process;
};

const catalogue_row kCatalogue[] = {
    {"25287EC2-94B6-4703-B13F-2E098428E118", kNoNamedCommand, outcome::runs, false},    // 0
    {"EA996750-417D-453D-8B2B-29F749940D01", kNoNamedCommand, outcome::runs, false},    // 1
    {"7336B669-2820-45E2-9453-D9188812C46C", kNoNamedCommand, outcome::runs, false},    // 2
    {"E47C2E0E-7461-4BC2-B046-3103B686C021", kNoNamedCommand, outcome::runs, false},    // 3
    {"8A25F7CC-5D5A-4BFF-8C87-B38BDC879B66", kNoNamedCommand, outcome::refused, false}, // 4
    {"F2648A09-7AEE-4257-B539-662DE9CE05D8", kNoNamedCommand, outcome::refused, false}, // 5
    {"229C4105-FA53-421F-BE6F-3913104FB484", kNoNamedCommand, outcome::guarded, false}, // 6
    {"04950001-3DFD-4E0C-8855-1AECEEF74FC6", 98, outcome::refused, false},              // 7 Delete Floater
    {"6FC03B15-1D7E-490A-BC0C-7634AD987E5A", 574, outcome::runs, false},                // 8 Toggle Palettes
    {"8B7B0FED-E608-44AF-B775-36F34FA0F2DD", kNoNamedCommand, outcome::guarded, false}, // 9
    {"2C6795D1-6EAA-4A39-B510-07A4C65D872A", 725, outcome::runs, false},  // 10 Toggle Align to Path
    {"5FC5446C-F0C7-4E98-A91F-FB4AE52A1998", 123, outcome::inert, false}, // 11 Edit Grad
    {"18AC0326-CF82-47BB-801F-C76938EFD828", 10, outcome::inert, false},  // 12 Adjust Colors
    {"258DB03B-E285-4BB5-9AF8-ABBFAB39E0FD", 13, outcome::inert, false},  // 13 Adjust Selected Colors
    {"1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA", 32, outcome::runs, false},   // 14 Brightness/Contrast
    {"BDE23BF2-2232-48E1-91AA-6F0F8EA4849A", 71, outcome::inert, false},  // 15 Commit Transform
    {"B364BEC8-78A6-423D-B3D9-E276CF981ACF", 184, outcome::inert, false}, // 16 Load Selection
    {"4CF9E62E-A70B-4BA4-9CAC-1543D0375BBE", 540, outcome::runs, false},  // 17 Toggle Display Floater Marquee
    {"7855FC9E-4F0D-4EC6-A7CA-D9DC72369423", 170, outcome::refused, false},             // 18 Invert Select
    {"7687D90A-B29D-45C8-8E6D-0DB91F1B899A", 84, outcome::inert, false},                // 19 Correct Colors
    {"A739E85A-38CC-466F-B21B-D21F18115D09", kNoNamedCommand, outcome::inert, false},   // 20
    {"2513CDF2-85C2-41E4-A750-244EB0C6EA63", 24, outcome::inert, false},                // 21 Auto Mask
    {"8477569E-BDE3-406F-83CB-BFC8DF05651E", kNoNamedCommand, outcome::guarded, false}, // 22
    {"36729565-93CC-4713-BF58-7460D5AFAB8D", kNoNamedCommand, outcome::guarded, false}, // 23
    {"B6A8164A-1C1B-4712-B064-9AD39E1C72C8", 271, outcome::guarded, false},             // 24 Resize
    {"D48B73F0-1091-4AFC-8F7C-733756207A95", 585, outcome::inert, false}, // 25 Toggle Shape Marquee
    {"7E5D27F4-2AE8-4785-884C-E752F4EDF260", 5, outcome::inert, false},   // 26 Add Current Color To Color Set
    {"FB5C6F4E-B74A-46C3-B395-330CAF64B9F0", 58, outcome::inert, false},  // 27 Clear Mask
    {"1DA69568-085F-495C-AD48-02B37980C95F", 241, outcome::refused, false},             // 28 Paste Normal
    {"86409475-6707-4307-B69D-F9263ADF06B8", 698, outcome::inert, false},               // 29 Paste In Place
    {"DF861A7F-6025-445E-8CF5-C145BA62E952", kNoNamedCommand, outcome::guarded, false}, // 30
    {"E423484C-845A-4F48-BA5A-C7E30148B1C1", 66, outcome::guarded, false},  // 31 Collapse Floater Group
    {"7F7CC136-131C-4215-96E8-18062E7F8F9C", 597, outcome::runs, false},    // 32 Toggle Use Clone Color
    {"C5BF6324-3134-419c-887F-4138AB2FBDB7", 724, outcome::refused, false}, // 33 Toggle Use Pick-up Color
    {"A35FE5E2-487E-4B3E-8600-F05F2DA47010", 23, outcome::runs, false},     // 34
    {"7AE7D5E2-0E09-4552-9BCD-20EBBEC5A0E7", 297, outcome::guarded, false}, // 35 Select All Floaters
    {"EF44CCE9-E0FE-419B-80E4-F7C5D82F177B", kNoNamedCommand, outcome::guarded, false}, // 36
    {"2AD03FB5-C5FE-4075-8C7E-9FD9E6E6484D", 622, outcome::guarded, false},             // 37 Zoom In
    {"49DC64B7-22B3-4738-B2F2-B823DC3C4A3F", 623, outcome::guarded, false},             // 38 Zoom Out
    {"F34B2F72-1ACA-4E6D-8FAA-2EA59B0624CC", 624, outcome::guarded, false}, // 39 Zoom To Fit Screen
    {"E2754388-5FF2-4346-8889-81826425EBCB", 588, outcome::guarded, false}, // 40 Toggle Snap To Guides
    {"D18C74F2-0020-466A-843B-302A6DB44B54", 178, outcome::runs, false},    // 41 Last Effect
    {"FFD673D2-3CF9-4727-ACF7-EA012D9BDB75", kNoNamedCommand, outcome::inert, false},   // 42
    {"12C9D452-111A-473F-BAA3-7E797A4B779C", kNoNamedCommand, outcome::refused, false}, // 43
    {"BD98A29E-926F-48D7-8CC8-5B568CE2796D", kNoNamedCommand, outcome::refused, false}, // 44
    {"49E11DB4-7B50-48ED-B2BE-27C248C0747B", kNoNamedCommand, outcome::refused, false}, // 45
    {"66CE4D2E-6094-4DAA-9B87-278646A3A82F", kNoNamedCommand, outcome::refused, false}, // 46
    {"4A89C385-4FA0-4BC7-BFC0-257BB3AF04E0", kNoNamedCommand, outcome::refused, false}, // 47
    {"533214C7-34FA-486B-B8A6-18E0ED0A3849", kNoNamedCommand, outcome::inert, false},   // 48
    {"7C946B70-391B-4EDE-8B57-7613D22DA59D", kNoNamedCommand, outcome::runs, false},    // 49
    {"613A6C9F-0211-4388-8017-97D8142ED6AD", kNoNamedCommand, outcome::inert, false},   // 50
    {"0A716E37-5A74-4588-965A-6FF1463196C6", 177, outcome::inert, false},               // 51 Join Endpoints
    {"4B4580E5-72B6-415C-8141-0184BD5BDD49", kNoNamedCommand, outcome::refused, false}, // 52
    {"AE69A598-BE4D-43A0-825F-CCA8C8A141DF", kNoNamedCommand, outcome::refused, false}, // 53
    {"668FAEA7-9B61-438F-BD4B-C7564D48F209", kNoNamedCommand, outcome::refused, false}, // 54
    {"C2532A6F-E190-4E01-A20C-C1E4AE93C2AA", kNoNamedCommand, outcome::inert, false},   // 55
    {"25B16E0D-91C6-4C58-814A-7BBE9C59BDF6", kNoNamedCommand, outcome::inert, false},   // 56
    {"A8EDB16D-69EA-4819-A0CA-2C276DB4A1F7", kNoNamedCommand, outcome::refused, false}, // 57
    {"6E7B6CAA-294D-4443-8A2B-1462636B1976", kNoNamedCommand, outcome::inert, false},   // 58
    {"A02DC1B1-95C5-4445-AB58-88458C8F8BCF", kNoNamedCommand, outcome::inert, false},   // 59
    {"EF249566-959B-4820-B096-A25B94F0AE60", kNoNamedCommand, outcome::refused, false}, // 60
    {"A9828CE3-F380-4A70-ACBC-570FC6A70D8C", kNoNamedCommand, outcome::refused, false}, // 61
    {"B75CA89E-F146-48AB-82E0-88589DA09908", kNoNamedCommand, outcome::guarded, false}, // 62
    {"3AE206D7-77B4-4874-A351-0C2B6120AC5C", kNoNamedCommand, outcome::refused, false}, // 63
    {"39C4E071-8161-434E-AD02-328F53FCE3E9", kNoNamedCommand, outcome::runs, false},    // 64
    {"8D118DF9-5C19-41BB-9C87-4FB040EC865D", kNoNamedCommand, outcome::inert, false},   // 65
    {"AA73C089-6B79-47EF-9B77-052403436905", kNoNamedCommand, outcome::inert, false},   // 66
    {"5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8", 517, outcome::runs, false},                // 67 Swap Colors
    {"9CFE1992-089A-4139-A1E1-6B3CAA4938EE", kNoNamedCommand, outcome::inert, false},   // 68
    {"ADD25F39-5460-420E-9E26-67A0F0807053", kNoNamedCommand, outcome::inert, false},   // 69
    {"64FA763F-DDC4-4850-A0DE-1E22CF83C379", kNoNamedCommand, outcome::inert, false},   // 70
    {"8C3D6F56-0742-48B4-951F-B526B836D29B", 37, outcome::runs, false},                 // 71 Build Brush
    {"FD48BB13-FD8E-4823-A444-4248F087A668", 218, outcome::refused, true},              // 72 New File
    {"7AE420A9-F452-430C-BA54-65B6FBAD2DB1", 651, outcome::refused, false},             // 73 Brush Lab
    {"42A2018A-03A8-4C86-8E9D-BA79F56C18C8", kNoNamedCommand, outcome::runs, false},    // 74
    {"A5BD2B8D-D262-4F07-B814-B19E932188DB", 594, outcome::guarded, false}, // 75 Canvas Toggle Tracing Paper
    {"865F6B64-063C-48C0-B265-5A72005AC20B", 56, outcome::guarded, false},  // 76 Clear Current Canvas
    {"D45DC054-A7C6-4C8A-A907-E0E6214CFE81", 63, outcome::guarded, false},  // 77 Close
    {"226CE589-CCAD-40A3-8319-C80C9CDA654C", 80, outcome::refused, false},  // 78 Copy
    {"7E191F47-54A0-474A-BA49-E95840286F3C", 90, outcome::refused, false},  // 79 Cut
    {"F0F5FE79-97F3-4F06-B15C-B66E48353C71", 103, outcome::guarded, false}, // 80 Deselect
    {"E690FC85-436F-46BD-BDD0-B6E5DF98F2D5", 117, outcome::guarded, false}, // 81 Dry Canvas
    {"9B5DE4D3-5DD1-4606-AE84-8A8FC74B7929", 121, outcome::inert, false},   // 82 Duplicate Shape
    {"E6A996C8-34D2-4A7A-A41F-CCAC0610FE9B", 126, outcome::runs, false},    // 83 Equalize
    {"7A197650-A332-4F46-A1FC-8AE11BE0114E", 131, outcome::refused, false}, // 84 Fade
    {"DD0B0CCB-A75B-4D9A-9742-A4639E10CA68", 134, outcome::runs, false},    // 85 Fill
    {"B1E3F980-2DD0-4D34-BC38-970701D0D658", 143, outcome::refused, false}, // 86 General Prefs
    {"5B6F9D69-FEAB-44B1-A5E2-323606AABC24", 151, outcome::guarded, false}, // 87 Group Floaters
    {"4141284A-7E72-4295-A348-47CA105E1936", 610, outcome::guarded, false}, // 88 Ungroup Floaters
    {"D35E4245-E6B2-40C2-97FF-221824D17A53", 183, outcome::inert, false},   // 89 Load Nozzle
    {"7C170287-BEE9-42D4-8276-3925FF383341", 213, outcome::inert, false},   // 90 Negative
    {"3D91AFD3-7FEE-49FE-9579-8B73A64B15E7", 219, outcome::guarded, false}, // 91 New Floater
    {"F9989EFA-F7F6-4412-A4EF-F17D2CD3D0E4", 228, outcome::refused, true},  // 92 Open File
    {"C16534AA-F443-4D12-9A06-E661F9B9B6B3", 238, outcome::refused, false}, // 93 Page Setup
    {"5DF3F232-F1EB-49E4-86D7-B7F7AAB19483", 239, outcome::guarded, false}, // 94 Print
    {"6A344866-C061-4C2B-A232-F67B8BDE8027", 266, outcome::guarded, false}, // 95 Redo
    {"B69BA3BA-23B8-441A-AC58-853918C17AFA", 608, outcome::guarded, false}, // 96 Undo
    {"E9D7426D-0479-4774-84C9-F042522FB079", 269, outcome::guarded, false}, // 97 Reselect
    {"E0312941-4118-4313-B2A0-9869B6F152A3", 280, outcome::guarded, false}, // 98 Save File
    {"9F3CDACF-6F75-40C8-A877-8ABD7C1F7C66", 281, outcome::guarded, false}, // 99 Save As File
    {"E4A92141-B70A-44BE-893D-22740C811D15", kNoNamedCommand, outcome::guarded, false}, // 100
    {"386BF5A1-0A5C-4AFF-8C53-B0193FD7CEC8", kNoNamedCommand, outcome::inert, false},   // 101
    {"C06C1168-F6DD-4327-9B70-3FF3E91F5949", 291, outcome::inert, false},               // 102 Save Variant
    {"E5A38035-FDDD-479E-B64F-61362962B45B", 296, outcome::refused, false},             // 103 Select All
    {"9BF1B876-DD67-48F2-9B90-669C62B423DE", 462, outcome::inert, false},   // 104 Set Shape Attributes
    {"FC376F3E-F23D-41E1-B70E-445321D2985C", 557, outcome::refused, false}, // 105 Toggle Grid
    {"A97BC781-715E-4181-AAE7-6ADBA93767B8", 558, outcome::guarded, false}, // 106 Toggle Guides
    {"DBD466CB-72A8-4936-AC04-51CC3C5B86AF", 580, outcome::guarded, false}, // 107 Toggle Rulers
    {"F1937822-3CDB-4CBE-90FA-A50246371642", 581, outcome::refused, false}, // 108 Toggle Screen Mode
    {"B685F302-D6E5-46B7-8F8E-3BB3517FEEC9", 583, outcome::inert, false},   // 109 Toggle Selection Marquee
    {"DC3323DA-AD0C-446F-AE34-979159E9CB15", 653, outcome::refused, false}, // 110 Toggle Color Wheel
    {"E8B6FDF5-C62A-435B-A963-4EF420824EBE", 654, outcome::inert, false},   // 111 Toggle Mixer
    {"CBC57CA6-CC7F-485E-8496-BFBBA52C3AD0", 655, outcome::inert, false},   // 112 Toggle Swatches
    {"B9A4FB14-2823-4639-922F-D1D35CE791CD", 659, outcome::refused, false}, // 113 Toggle Layers
    {"79B8DF78-6241-4851-A378-C1C8D6AA425A", 736, outcome::refused, false}, // 114 Toggle Underpainting
    {"2C07B7D0-DF3E-11D9-8CD5-0800200C9A66", 741, outcome::refused, false}, // 115 Toggle Auto-Painting
    {"3CF6DC84-0F59-4E08-BD29-5ED36439090C", 660, outcome::inert, false},   // 116 Toggle Channels
    {"640C5FD5-C7A4-4FFE-9A2E-86C6264F398D", 661, outcome::guarded, false}, // 117 Toggle Info: no palettes
    {"05EE7648-E010-4563-BEF0-DAE9A5933DA8", 663, outcome::inert, false},   // 118 Toggle Gradients
    {"F0DCC77C-5833-473A-BD0F-8AB12545918E", 664, outcome::inert, false},   // 119 Toggle Patterns
    {"150448EC-9B3B-4DDC-A223-1E56322CDD6B", 668, outcome::inert, false},   // 120 Toggle Text
    {"56EFD3BB-30DD-43B1-867C-8890BCF497A9", 564, outcome::refused, false}, // 121 Toggle Quick Guide
    {"1E8CA19B-233D-40A5-9152-0E62EA0148D7", 28, outcome::inert, false},    // 122 Average Points
    {"AC3E4351-5515-4EEC-9AAB-B2BCAE16EC05", 185, outcome::inert, false},   // 123 Make Compound
    {"E5C02C80-133D-4AC3-8ED9-2BFF17007760", 267, outcome::inert, false},   // 124 Release Compound
    {"E0F3D5BA-13E3-4F27-B4D3-35FCB00A8110", 385, outcome::inert, false},   // 125 Set Duplicate Transform
    {"8E3E4976-A4B2-4488-8B90-038A9D5879D6", 78, outcome::inert, false},    // 126 Convert To Floater
    {"3E9E22A3-789D-475F-9869-C208C4F99DE3", 79, outcome::inert, false},    // 127 Convert To Selection
    {"D04A030C-7FAF-4643-B96B-DBE2632B5181", 29, outcome::inert, false},    // 128 Blend
    {"97C71DC1-EB09-45E6-8E0D-A9BD5E6AA19A", 510, outcome::runs, false},    // 129 Standard Colors
    {"14863C76-4B29-4494-A58B-121A396174D0", 72, outcome::runs, false},     // 130 Compact Colors
    {"2DF3DDFF-3A88-4134-8FBF-6A101DAE1888", 49, outcome::refused, false},  // 131 Capture Texture
    {"DA3E80C8-53F2-4B12-B30A-D0C3FF619DEE", 193, outcome::refused, false}, // 132 Make Paper Texture
    {"264BFBC3-5CB4-4091-B181-C00D9FDB1CD3", 563, outcome::refused, false}, // 133
    {"4B918058-DBF7-4B4B-AAD7-A24885DEBB32", 240, outcome::inert, false},   // 134 Paper Mover
    {"89C92039-EE45-4156-9F8A-B1DFB2791D56", 231, outcome::refused, false}, // 135 Open Paper Library
    {"8FB034D6-A689-4EC0-8F86-BCB868EE197A", 47, outcome::refused, false},  // 136 Capture Grad
    {"32EE6F3B-58AC-47D6-AB6D-8FF8E71F74FC", 129, outcome::refused, false}, // 137 Express In Image
    {"C0D468EC-E1D4-4CB5-875B-F87CD76BF1BB", 284, outcome::inert, false},   // 138 Save Grad
    {"8BD39449-BADA-46A1-9E59-8BAE4928E504", 148, outcome::inert, false},   // 139 Grad Mover
    {"0E3FD053-E67B-44EC-B4A2-B3DD99DD4FF5", 229, outcome::refused, false}, // 140 Open Grad Library
    {"9796A320-FFCF-4796-901C-D18DBFB471DE", 628, outcome::guarded, false}, // 141 Toggle Perspective Grid
    {"1547EF70-EB45-4FAB-9D8F-94E29E7DF5F5", 144, outcome::refused, false}, // 142 Get Weave Color Set
    {"7ECFABBD-1E3B-4F90-94B9-4ED0F3A56406", 260, outcome::refused, false}, // 143 Put Color Set In Weave
    {"CDC4E3CB-D77F-4010-993A-BE730E02FAED", 125, outcome::refused, false}, // 144 Edit Weave
    {"DADBCA59-0421-4BE7-AFED-854592F143B9", 292, outcome::refused, false}, // 145 Save Weave
    {"8C1665FF-6009-4A7F-B04C-EFD9B2646C34", 615, outcome::inert, false},   // 146 Weave Mover
    {"A17236AE-4E7C-4E59-82B3-7515E218A88A", 236, outcome::refused, false}, // 147 Open Weaving Library
    {"C4D78CC4-D34B-4A28-B9D9-AB26C033BE00", 522, outcome::runs, false},    // 148 Toggle Auto Build Brush
    {"D6671EDB-8F00-48E2-8A3C-76972C212410", 46, outcome::refused, false},  // 149 Capture Brush
    {"6E7F1AA1-11B1-46B4-B9C4-A16B5C8A2280", 282, outcome::refused, false}, // 150 Save Brush
    {"4F609004-37B6-40E4-8CD8-38A85D0C8121", 161, outcome::refused, false}, // 151 Import Brush Library
    {"BAD037C3-C3FF-47CB-BF10-5B53D13A60F6", 617, outcome::inert, false},   // 152 Wet Paint
    {"AB481F50-6F56-4C7F-A7AF-DC351854F69C", 220, outcome::inert, false},   // 153 New Liquid Ink Layer
    {"E9D37CA7-D8E2-44A0-85E9-FB005A160B61", 690, outcome::runs, false},    // 154 Thumbnail Mode Floaters No
    {"33F1BF5A-FD8B-428F-8FFB-D1ECDB3C0DA1", 691, outcome::runs, false}, // 155 Thumbnail Mode Floaters Small
    {"2C8EF97E-973E-4645-B41D-AB19A232F006", 692, outcome::runs, false}, // 156 Thumbnail Mode Floaters Medium
    {"65157E81-7341-4ADD-B3C3-0616061EE313", 693, outcome::runs, false}, // 157 Thumbnail Mode Floaters Large
    {"DA106E79-F49D-4502-9188-8EA4A832D302", 113, outcome::guarded, false}, // 158 Drop
    {"1DFE8734-E940-4A9A-8543-C0252A06DDD5", 114, outcome::inert, false},   // 159 Drop All Floaters
    {"4DE53F58-7B3B-4E8B-B137-2655CB75E970", 104, outcome::guarded, false}, // 160 Deselect All Floaters
    {"56296200-063E-4221-A774-3733EB0056C6", 556, outcome::inert, false},   // 161 Toggle Floater Lock
    {"A90A07B9-74E1-41F6-B2C9-1E43C01BD0BA", 115, outcome::inert, false},   // 162 Drop Floater With Mask
    {"588821F3-395F-4131-B160-61EE49DB8132", 140, outcome::inert, false},   // 163 Floater Attributes
    {"4706E80A-AFDD-49E4-85D3-1A40C0424D1C", 253, outcome::guarded, false}, // 164 Plugin Floater Option
    {"67150DFF-0245-4F79-B193-978F644F2837", 77, outcome::refused, false},  // 165 Convert To Default Layer
    {"0E315B97-D2CA-4332-9FF7-5E4AB5C00FC1", 275, outcome::refused, false}, // 166 Revert To Original
    {"48AC9AD3-828A-4D12-BD6C-333B6335D96A", 179, outcome::inert,
     false}, // 167 Lift Canvas To Watercolor Layer
    {"48D78363-DCA3-4284-BA39-E425619BA228", 616, outcome::inert, false},   // 168 Wet Entire Watercolor Layer
    {"A6925A65-529F-4D6F-AE8C-71AFC8D25E31", 118, outcome::inert, false},   // 169 Dry Watercolor Layer
    {"70C2A3A4-8409-450E-8F9D-16378CC81CE4", 719, outcome::inert, false},   // 170 Diffuse Digital Watercolor
    {"8E63043E-018B-4265-99F2-2621078CDFC0", 76, outcome::refused, false},  // 171 Convert Text To Shapes
    {"B1AA771A-E211-4A8A-8002-E255A2CEBA89", 249, outcome::refused, true},  // 172 Playback Script
    {"BD77517B-AE45-46BF-BF6A-0A6E540E151C", 295, outcome::refused, true},  // 173 Script Options
    {"B0452389-5B0E-451B-927B-E7F04285FBA9", 223, outcome::refused, false}, // 174 New Script
    {"7A3C5AF2-0D1D-499C-BB0C-1CF3E4DB70A4", 234, outcome::refused, false}, // 175 Open Script
    {"C6D51ECE-C012-40A5-B08E-963F36959AD9", 65, outcome::runs, false},     // 176 Close Script
    {"2BF4FAB3-873C-4F00-82E2-1E1C6957F45D", 91, outcome::refused, false},  // 177 Cut Script List Item
    {"D58DF0DB-EB02-4EC5-ADA0-093EB32DC356", 81, outcome::refused, false},  // 178 Copy Script List Item
    {"5B41A8D3-0E9F-4BAE-A8BB-745AFACA600B", 243, outcome::refused, false}, // 179 Paste Script List Item
    {"50A46897-9C59-44B6-A084-9EBDBDE3AEEF", 60, outcome::refused, false},  // 180 Clear Script List Item
    {"81E957E0-9A58-4A02-8C7D-E927C099DEA0", 298, outcome::refused,
     false}, // 181 Select All Script List Items
    {"5E5B4B4A-F3A2-4A54-8E16-CEC6B49579C1", 105, outcome::refused, false}, // 182 Deselect Script List Item
    {"C7C278EB-E465-442F-94A1-7CF8C7C8EFF3", 294, outcome::inert, false},   // 183 Script Mover
    {"FEFC9871-51DF-4C34-8F0A-6C7B48C7E265", 283, outcome::inert, false},   // 184 Save Built Variant
    {"C896B568-789B-4137-87EE-A1F93EF33EDB", 101, outcome::refused, false}, // 185 Delete Variant
    {"CA919721-0D67-42E7-A008-35C19B6C89B8", 83, outcome::refused, false},  // 186 Copy Variant
    {"9CF8C2EE-9A53-4C35-9EBD-056CA04EF622", 265, outcome::refused, false}, // 187 Record Stroke
    {"39FC8789-9770-4389-A90B-F978F35765DE", 576, outcome::inert, false},   // 188 Toggle Playback Stroke
    {"757665F4-D1F3-4AA7-AF92-A74595A3D150", 26, outcome::refused, false},  // 189 Auto Playback
    {"B6E84067-4848-4FDC-AECC-176BBFD7EDB2", 289, outcome::refused, false}, // 190 Save Stroke
    {"12C6D14A-5EAF-494F-A913-B2646ED4BF81", 598, outcome::runs, false},    // 191 Toggle Use Stroke Data
    {"6490C16E-DD63-4A4A-B33C-50AE649980A0", 587, outcome::inert, false},   // 192 Toggle Snap To Grid
    {"9D116525-7089-4F63-B619-7B8B4D2C21E6", 149, outcome::inert, false},   // 193 Grid Options
    {"FDD44DF4-864B-4516-A8FA-41277CFF91D9", 589, outcome::guarded, false}, // 194 Toggle Snap To Rulers
    {"5B033EC0-15C9-4D89-B168-083710776168", 278, outcome::inert, false},   // 195 Ruler Options
    {"6128D73F-35A5-4794-B70D-ADE415909AC4", 520, outcome::inert, false},   // 196 Toggle Annotations
    {"D41377A7-AA52-48A3-9B1E-48E81DBC9C74", 16, outcome::inert, false},    // 197 Annotate
    {"525FEAF1-AC39-45EE-9D73-4C454F08B466", 221, outcome::refused, false}, // 198 New Look
    {"BF8879AF-57C6-4D2E-9525-70326AD0FF68", 34, outcome::inert, false},    // 199 Brush Look Mover
    {"7A045396-2AA8-4247-BA0E-5C02DDE99DF5", 248, outcome::refused, false}, // 200 Place File
    {"DD3C7857-7DCF-495A-9C2B-42074D7109B0", 274, outcome::guarded, false}, // 201 Revert
    {"8EE151E3-99F1-4410-ACCD-5046B2DB64E6", 145, outcome::inert, false},   // 202 Get Info
    {"948637D7-125E-48C3-9705-3244D8B138C5", 618, outcome::inert, false},   // 203 Widen Selection
    {"9EDCF4A7-4D63-4DEF-B52B-7B78611DBB98", 73, outcome::inert, false},    // 204 Contract Selection
    {"026BD052-06D5-422B-A415-E5C7CBBAABAF", 507, outcome::inert, false},   // 205 Smooth Selection
    {"624CA561-8DB2-4E50-A5D0-8FD0AAE939E3", 31, outcome::inert, false},    // 206 Border Selection
    {"D9838B23-3ABD-43F7-A7E8-D0CB69A6BD20", 242, outcome::refused, false}, // 207 Paste In New Image
    {"35E506E1-1BB6-4F93-B852-5DD8EE053FE4", 55, outcome::refused, false},  // 208 Clear
    {"0A774F6D-9CC3-4EDB-B24F-9CAA9FF84CD5", 174, outcome::guarded,
     false}, // 209 Invoke Current Plugin Floater
    {"320F4676-96BB-4EE7-9B13-DF96709CBB09", 70, outcome::guarded, false},  // 210 Commit Plugin Floater
    {"5A4A752C-7945-46CA-B285-4286D5C78B8A", 36, outcome::refused, false},  // 211 Brush Tracking Prefs
    {"B0EF4D3D-E932-4ACB-AB09-7F3C96D79F52", 142, outcome::inert, false},   // 212 Function Keys
    {"3E0F1AD3-1C4E-423A-BB09-7F135759EEAC", 643, outcome::inert, false},   // 213 Save Prefs
    {"011D95FE-200F-4F6C-B0B0-5AC337648804", 645, outcome::inert, false},   // 214 Palettes Prefs
    {"A161EE5F-DDB9-470C-9C07-34B5F4A6A208", 646, outcome::refused, false}, // 215 Memory Prefs
    {"BC490DD9-BE63-4585-B13C-A3177EA2889B", 619, outcome::inert, false},   // 216 Windows Prefs
    {"3D9FCCC2-C219-4E17-8529-27C9699B607E", 609, outcome::inert, false},   // 217 Undo Prefs
    {"034597F5-B441-4952-80C9-332079FC425F", 497, outcome::inert, false},   // 218 Shapes Prefs
    {"B0EC84FD-6413-425C-BC6F-C6F9D100FB9A", 168, outcome::inert, false},   // 219 Internet Prefs
    {"FB78D72D-3EF9-486B-A31F-8C6C3B1953FC", 119, outcome::inert, false},   // 220 Duplicate Layer
    {"CCDACDB8-53E5-4228-9A9D-8A955F3E38DC", 206, outcome::inert, false},   // 221 Move Floater To Back
    {"B9230A9D-8A19-4613-AF7C-9E62813A7E73", 207, outcome::inert, false},   // 222 Move Floater To Front
    {"0699C5E0-420D-4F9C-AB29-37B6660BC8EE", 204, outcome::inert, false},   // 223 Move Floater Back One Layer
    {"A456FC53-C035-403C-8113-03028A53E567", 205, outcome::inert,
     false}, // 224 Move Floater Forwards One Layer
    {"CD40C0EC-86DD-4C83-B92C-3E98E9347100", 684, outcome::inert, false}, // 225 Layer Mask New
    {"27A5A513-6B32-4737-B6AC-6D2B67675301", 685, outcome::inert,
     false}, // 226 Layer Mask New From Transparency
    {"6FD819AA-6D03-41BC-8CAC-CBF687E35C51", 686, outcome::inert, false},   // 227 Layer Mask Enable
    {"22B9E659-FF59-4744-BA2B-5385AF17CDEA", 687, outcome::inert, false},   // 228 Layer Mask Apply
    {"2E029D22-AB4D-4ACC-ABE2-73D2065B5318", 688, outcome::inert, false},   // 229 Layer Mask Delete
    {"0E079F1D-EB3B-4DB5-89CE-C9ECFF67F816", 277, outcome::runs, false},    // 230 Rotate
    {"98EE46D3-79A3-48DC-AEB3-9C25810D1DB7", 293, outcome::runs, false},    // 231 Scale
    {"34AD31F9-3D51-44E3-B618-CD5424031EEA", 107, outcome::inert, false},   // 232 Distort
    {"B538EC5D-0196-40A2-842C-61A2C440C7E2", 136, outcome::runs, false},    // 233 Flip Horizontal
    {"AC126DB3-448F-4362-9EA0-93D67D265524", 137, outcome::runs, false},    // 234 Flip Vertical
    {"E40C8CBF-730B-4D24-B13D-EA0B3C0CBF1B", 141, outcome::inert, false},   // 235 Free Transform
    {"3D45D4D7-664D-4B3F-ADB4-B2F0276AB5CC", 484, outcome::inert, false},   // 236 Set Transform
    {"8941315E-55D5-4D85-A88F-34E4DE28F1B4", 256, outcome::inert, false},   // 237 Posterize
    {"16614035-69A6-4C5B-9666-331C8A218E1B", 613, outcome::inert, false},   // 238 Video Legal Colors
    {"3CF56320-417E-4B87-92A1-09CAE3BC1D43", 257, outcome::inert, false},   // 239 Posterize Using Color Set
    {"009A56C0-4625-44FE-83AD-246B34AB91AA", 18, outcome::runs, false},     // 240 Apply Lighting
    {"EA4C5EC1-4356-40C3-926D-E501C44D691A", 20, outcome::inert, false},    // 241 Apply Screen
    {"B86FF1C4-9DCB-4353-BAE5-D74908566F64", 22, outcome::runs, false},     // 242 Apply Surface Texture
    {"5249919B-4554-463C-943F-3AA653907E1D", 738, outcome::refused, false}, // 243 Apply Quick Clone
    {"B66A0EDD-205C-4AD8-BA92-C86E47193847", 739, outcome::refused, false}, // 244 Reset Underpainting
    {"24584793-79DC-4F65-89B3-2B6960BE41CC", 740, outcome::refused, false}, // 245 Apply Underpainting
    {"1D566214-E558-40E3-876E-97F984BCC1D2", 68, outcome::inert, false},    // 246 Color Overlay
    {"2A2E7E76-DA19-494B-B63F-E7599C652AEF", 122, outcome::inert, false},   // 247 Dye Concentration
    {"7DABCBD0-6B57-401E-8310-40EE4E48BC3A", 130, outcome::runs, false},    // 248 Express Texture
    {"FA660904-FB00-4168-AABF-24EC68240E14", 159, outcome::inert, false},   // 249 Image Warp
    {"eb30ea20-df41-11d9-8cd5-0800200c9a66", 261, outcome::refused, false}, // 250 More Help
    {"C95884E1-1A4C-4FC2-A0F5-1AAB4F993AD6", 262, outcome::inert, false},   // 251 Quick Warp
    {"386099BE-0D55-4165-B96E-635414299CAE", 620, outcome::runs, false},    // 252 Woodcut
    {"D3F12569-D6C2-4207-98F5-44DE05FACEAA", 108, outcome::inert, false},   // 253 Distress
    {"F672E4BA-3ACA-4122-8375-94EF0CBDCE74", 509, outcome::inert, false},   // 254 Spot Color
    {"13A8D3C2-3BC2-40DE-943A-AFB8974CA430", 644, outcome::runs, false},    // 255 Sketch
    {"41F6A3F6-2145-42D4-9B12-B32583F61A2B", 39, outcome::inert, false},    // 256 Camera Motion Blur
    {"0CB1F151-744E-4CCA-8B4E-D2ABA0964B4B", 102, outcome::inert, false},   // 257 Depth Of Field
    {"883F49BD-9EFA-4940-AFDE-99ADC30CFAD7", 147, outcome::inert, false},   // 258 Glass Distortion
    {"0673C6DB-34CD-4B08-8E22-17F9AA76D234", 203, outcome::inert, false},   // 259 Motion Blur
    {"C7999BF9-D249-4F25-B370-8903A82BA18F", 498, outcome::runs, false},    // 260 Sharpen
    {"1AEE7DAA-56F2-4B52-94AD-DDB096A74845", 508, outcome::runs, false},    // 261 Soften
    {"0DD61C94-3C8E-486E-9AAF-7AA2361EA057", 516, outcome::inert, false},   // 262 Super Soften
    {"A5ED8823-E8B7-40CE-BFAD-2C025A581A04", 621, outcome::inert, false},   // 263 Zoom Blur
    {"D64024DA-2885-4DA7-9CCC-2668EEEBAF07", 19, outcome::inert, false},    // 264 Apply Marbling
    {"7D4F9D9F-AD60-4738-A8FB-CEED1226D61A", 27, outcome::runs, false},     // 265 Auto Brushwork
    {"F7424B00-2532-44E9-AEC1-DC789611FB89", 30, outcome::inert, false},    // 266 Blobs
    {"066599AC-3201-4A63-8891-2E42A8DA7B28", 87, outcome::inert, false},    // 267 Custom Tile
    {"48B89F2A-EBE0-418A-9CD1-85681FCA1875", 150, outcome::inert, false},   // 268 Grid Paper
    {"C11C4E32-0B0D-47E2-A1A2-D7C89FED8A0B", 153, outcome::inert, false},   // 269 Growth
    {"40CD4608-15FC-4F8B-A0B7-1C4C0F2C0435", 158, outcome::inert, false},   // 270 Highpass
    {"65E49C58-AD24-43F9-9C7E-DFDB8B9C86EF", 198, outcome::inert, false},   // 271 Maze
    {"ED4D3D34-74CC-47B7-99F6-DA6BEBCB8EBF", 247, outcome::inert, false},   // 272 Place Elements
    {"5BAD48D3-17C0-4E2F-AA12-2A8FC71E4DCB", 255, outcome::inert, false},   // 273 Pop Art Fill
    {"D8C12F5E-AFF9-4C71-BD22-638D5B51ED34", 85, outcome::inert, false},    // 274 Create Drop Shadow
    {"2A2456BD-7428-40D1-92DC-8D8FD6602F6C", 14, outcome::inert, false},    // 275 Align
    {"9C2DCD6C-02D0-4560-8644-7AB1F3BD265D", 45, outcome::refused, false},  // 276 Canvas Size
    {"B154A77A-E2FD-426A-A0DD-6C76560433EC", 190, outcome::inert, false},   // 277 Make Mosaic
    {"517A9A05-6D52-44DD-B062-B08F049C5D3C", 196, outcome::inert, false},   // 278 Make Tesselation
    {"8808EDE2-48A1-4410-BC6B-2B0FFF78F4F2", 160, outcome::inert, false},   // 279 Impasto Lighting
    {"B8ED089B-590E-4242-8C6A-70559008F3BA", 57, outcome::inert, false},    // 280 Clear Impasto
    {"C29731A2-0484-4673-A519-D84666E82FA1", 602, outcome::guarded, false}, // 281 Tracing Paper
    {"660122CB-15E0-49C5-ADF0-5056253592DE", 446, outcome::guarded, false}, // 282 Set Paper Color
    {"6112FF0A-C739-4F44-8E40-034AD6F51781", 237, outcome::inert, false},   // 283 Output Preview Options
    {"DA7C44A1-123B-4EF2-A5A4-558BB271CE15", 138, outcome::refused, false}, // 284 Float
    {"D67BAC80-6878-47DC-8074-CCFD9C94DEDC", 514, outcome::inert, false},   // 285 Stroke Selection
    {"8ED5E05C-E451-4B76-A2DD-C9ECBA44F255", 133, outcome::refused, false}, // 286 Feather Select
    {"ECF3A052-0306-4D0A-B526-1B23395DD203", 25, outcome::inert, false},    // 287 Auto Select
    {"92F1D01E-670C-4BEC-B7B7-7AB22CCC160F", 69, outcome::inert, false},    // 288 Color Select
    {"12DC7530-EE95-4662-8704-EA183201F596", 74, outcome::inert, false},    // 289 Convert Selection to Path
    {"67D8E344-29C0-4DE7-9218-4C21CCD00C88", 75, outcome::inert, false},    // 290 Convert Selection to Shape
    {"88CF0C86-E91D-4273-AEBA-7092F647FF5B", 288, outcome::inert, false},   // 291 Save Selection
    {"2ABC5639-1FC7-43FB-8C34-81AF57764CE4", 222, outcome::refused, false}, // 292 New Mask
    {"D7F57C90-0F39-4B37-9419-CF51A04BEA51", 67, outcome::refused, false},  // 293 Color Mask
    {"7E2A8A8D-7291-4156-9ADB-8DD5C5C033BA", 120, outcome::refused, false}, // 294 Duplicate Mask
    {"DFF1A363-5EAB-4324-96EE-F6E26B6CEB7A", 100, outcome::refused, false}, // 295 Delete Mask
    {"B6415A48-F033-4F5D-B85E-70BB24D8AC2A", 169, outcome::refused, false}, // 296 Invert Mask
    {"27855769-8A5B-45C7-90B3-BBC8776AE72A", 132, outcome::refused, false}, // 297 Feather Mask
    {"F7906CCF-0089-43E1-A15A-C0C184670CC5", 689, outcome::refused, false}, // 298 Layer Mask Attributes
    {"C90CADD2-3C88-4485-998C-42A7211AC116", 694, outcome::runs, false},    // 299 Thumbnail Mode Masks No
    {"080BBF07-24FA-4A68-8638-0B1C39F84D94", 695, outcome::runs, false},    // 300 Thumbnail Mode Masks Small
    {"D5ABCB7B-C0CF-494F-93D0-D44752DF5907", 696, outcome::runs, false},    // 301 Thumbnail Mode Masks Medium
    {"2AFBBA4E-F223-4EA4-9C66-30F896B242BA", 697, outcome::runs, false},    // 302 Thumbnail Mode Masks Large
    {"2E48A0C3-3EC4-44C9-834E-2C0A60CC8ECE", 191, outcome::guarded, false}, // 303 Make Nozzle From Group
    {"9FB5C471-7EC9-4B42-97EE-7862D5082C4B", 192, outcome::refused, false}, // 304 Make Nozzle From Movie
    {"ECF308F4-FC97-4C96-A26F-FA169A424691", 8, outcome::refused, false},   // 305 Add Nozzle To Library
    {"0D88751A-75EE-4F7D-80F9-2472823B9F16", 51, outcome::refused, false},  // 306 Check Out Nozzle
    {"D5B7494D-1695-4DFE-9C5C-F7A13843798A", 224, outcome::inert, false},   // 307 Nozzle Mover
    {"4F273396-071C-409c-B023-8BD18633F284", 433, outcome::refused, false}, // 308 Set Nozzle Scale
    {"B966EDE2-A47C-471B-BAE2-BB8E63971CB4", 48, outcome::refused, false},  // 309 Capture Pattern
    {"4AC018C6-2DFE-4614-BC8F-6330F62224A0", 96, outcome::refused, false},  // 310 Define Pattern
    {"97FB469D-723B-4654-BF5A-03B9C44D23E4", 186, outcome::refused, false}, // 311 Make Fractal Pattern
    {"214031EF-64A8-44E4-857E-B5E0D29E9A40", 7, outcome::refused, false},   // 312 Add Image To Library
    {"58206BF6-D225-404C-90AB-08068277136E", 52, outcome::refused, false},  // 313 Check Out Pattern
    {"15A5C6C7-7BBC-42A0-80B7-77E07984C5D2", 245, outcome::inert, false},   // 314 Pattern Mover
    {"952DE7B6-E0F7-4396-93A8-9AD4B6856296", 232, outcome::refused, false}, // 315 Open Pattern Library
    {"BBD0E6B2-CBCA-4317-B3CA-DDBD7C8D6078", 6, outcome::inert, false},     // 316 Add Frames
    {"007980E0-547B-4BCB-9F43-4A6EE52C7F72", 99, outcome::inert, false},    // 317 Delete Frames
    {"26B5CBDC-7556-443B-B2A4-3868ADEC7050", 127, outcome::inert, false},   // 318 Erase Frames
    {"0CA72C19-EF7F-4B55-977F-5F12F569554D", 146, outcome::inert, false},   // 319 Go To Frame
    {"5EBF11CC-B6A4-4CF4-9644-0B873E809629", 528, outcome::inert, false},   // 320 Toggle Clear New Frames
    {"80EC589D-CF1D-4A70-AD5E-5DD78C7B87B8", 166, outcome::inert, false},   // 321 Insert Movie
    {"FF9BA0CE-6876-4EF6-B2F1-397B429965F4", 21, outcome::inert, false},    // 322 Apply Script To Movie
    {"AEF9A21D-223D-49C0-9E91-DAECE255E6D8", 17, outcome::inert, false},    // 323 Apply Brush Stroke To Movie
    {"22C9AAF7-D803-46CA-8F72-A229FDD3B482", 409, outcome::inert, false},   // 324 Set Grain Position
    {"CC954C26-ADCF-4FCB-A895-6415572CA20D", 427, outcome::inert, false},   // 325 Set Movie Clone Source
    {"DD4E135A-7B51-4CE5-9424-D116BE9F5392", 593, outcome::guarded, false}, // 326 Toggle Tools Palette
    {"9016D700-9DA9-45A9-9CFA-B56FD6B70461", 533, outcome::guarded, false}, // 327 Toggle Controls Palette
    {"31F04F27-0C12-4677-996C-F79DA1316658", 526, outcome::guarded, false}, // 328 Toggle Brushes Palette
    {"04DEDB89-9E41-425C-BBBE-C85359136802", 656, outcome::inert, false},   // 329 Toggle Color Info
    {"A47E5526-900E-4926-9DA9-CDA08A405C62", kNoNamedCommand, outcome::refused, false}, // 330
    {"2EA2233B-6247-4582-9905-9439903C052C", kNoNamedCommand, outcome::refused, false}, // 331
    {"F790EDF5-FE16-4875-9D9A-D073C314C358", kNoNamedCommand, outcome::guarded, false}, // 332 no palettes
    {"514F9EDF-9C8C-47D2-A527-ABF118C67E6E", kNoNamedCommand, outcome::guarded, false}, // 333 no palettes
    {"B11D676F-FFA1-4FA2-9FDB-57170D143ABE", kNoNamedCommand, outcome::guarded, false}, // 334 no palettes
    {"D23CDFB3-1C9F-4F91-AC50-1B745A0578E3", kNoNamedCommand, outcome::guarded, false}, // 335 no palettes
    {"68ED70A3-6E48-45B1-95C6-5988E2F0986A", kNoNamedCommand, outcome::guarded, false}, // 336 no palettes
    {"053E09F6-F709-416D-9304-A38E72A7D940", kNoNamedCommand, outcome::guarded, false}, // 337 no palettes
    {"CF1D0FDC-8862-4573-825C-8B9AC1C97D80", kNoNamedCommand, outcome::guarded, false}, // 338 no palettes
    {"12D18BA0-741B-4479-B18A-DEB347540D67", kNoNamedCommand, outcome::guarded, false}, // 339 no palettes
    {"C40E892C-3E78-4E75-988A-663911BDD721", kNoNamedCommand, outcome::guarded, false}, // 340 no palettes
    {"3956EB9F-758D-48B5-8FDB-C5BCD50BACBE", kNoNamedCommand, outcome::guarded, false}, // 341 no palettes
    {"7F7A9995-AF0E-4756-99A1-CD5B1F71081D", kNoNamedCommand, outcome::guarded, false}, // 342 no palettes
    {"250909D9-89C5-4FCC-A229-06A5E4682A97", kNoNamedCommand, outcome::guarded, false}, // 343 no palettes
    {"8B5FAEC5-326D-4F64-B931-603002D65676", kNoNamedCommand, outcome::guarded, false}, // 344 no palettes
    {"A5B77490-F98E-4EF3-B6C8-A87CA92972B7", kNoNamedCommand, outcome::guarded, false}, // 345 no palettes
    {"B90DA318-C9B6-4E50-918A-58330FB22A5C", kNoNamedCommand, outcome::guarded, false}, // 346 no palettes
    {"30D3C7D5-4853-49B0-AB02-901500A9DD37", 657, outcome::inert, false},   // 347 Toggle Color Variability
    {"9A126AA1-5AE6-4C99-BE9F-1CAA78A78763", 658, outcome::inert, false},   // 348 Toggle Color Expression
    {"4F528AAE-71FC-48BB-9705-0C49D2DCB32C", 662, outcome::inert, false},   // 349 Toggle Papers
    {"E62E79F9-B874-4E02-B987-C889CBA556F2", 665, outcome::inert, false},   // 350 Toggle Weaves
    {"50135EBD-9F40-4860-86E7-36009BC0580A", 666, outcome::inert, false},   // 351 Toggle Image Portfolio
    {"1DAA8586-DB4D-4113-A7C6-7EC9E2ADAF4D", 667, outcome::inert, false},   // 352 Toggle Selection Portfolio
    {"398A5E2F-704E-4B4C-B5E4-0FD9AAFA9909", 669, outcome::refused, false}, // 353 Toggle Scripts
    {"7773C078-C0A8-44CF-A175-18A9E71C5FD6", 652, outcome::inert, false},   // 354 Toggle Tracker Palette
    {"A1994E39-A522-42D2-AF35-0DA9D407FE31", 728, outcome::refused, false}, // 355
    {"1BD47FEE-A334-416D-8A1A-FC3DF18188EA", 61, outcome::refused, false},  // 356 Clone
    {"A928E43E-C52E-40B4-AFBF-522A2327053B", 62, outcome::refused, false},  // 357
    {"F5D0EC17-DD3A-43FB-9530-9F0B0425D45D", 607, outcome::refused, false}, // 358 TWAIN Acquire
    {"A44AD54E-A129-4895-9F78-8573CE38CB5A", 299, outcome::refused, false}, // 359 Select TWAIN Source
    {"8BDF1746-FFF6-49F0-8880-63CDC83C9055", 619, outcome::inert, false},   // 360 Windows Prefs
    {"DE35A149-CE7F-47AF-A951-E54DB2BE1EAE", 86, outcome::inert, false},    // 361 Custom Palette Organizer
    {"147835A5-ABE3-4FA9-884E-89ACB6022F7F", 518, outcome::refused, false}, // 362 Tear Off Menu
    {"FF713CC4-FC58-4e00-9E36-4BAC1777E859", 287, outcome::inert, false},   // 363 Save Palette Layout
    {"64BBB0A9-C3BD-4003-99E1-C67AABF0CABB", 268, outcome::inert, false},   // 364 Remove Palette Layout
    {"B746DB21-90EA-4BF9-B475-B1715F727ECE", 54, outcome::guarded, false},  // 365 Clean Up Palettes
    {"22BE0C69-288F-40E4-A805-D07DE761C8E6", 235, outcome::refused, true},  // 366 Open Script Library
    {"D1BC2B75-2410-4626-BDF6-E38C40272A0D", 244, outcome::inert, false},   // 367 Path Mover
    {"A4729A0D-11FD-400c-BA9C-67399DB3294E", 709, outcome::refused, false}, // 368 Open Selection Library
    {"9DE110ED-46FA-4A6F-A379-1A8EE4EB4BF2", 559, outcome::inert, false},   // 369 Toggle HSV RGB Square
    {"3F1FB8E6-A69B-404B-933C-775512427260", 264, outcome::inert, false},   // 370
    {"037CE626-91E0-46B2-BF19-250C46EAE946", 272, outcome::refused, false}, // 371 Restore Default Variant
    {"D6B9E31F-093A-4182-8D25-34717B4FC7D9", 2, outcome::runs, false},      // 372 2nd Last Effect
    {"536CF52B-E0CC-4D9F-B05D-8A0862CD7C67", 139, outcome::inert, false},   // 373 Floater Mover
    {"D63121DD-C0BE-4964-BCFB-5016267077B2", 710, outcome::refused, false}, // 374 Open Image Library
    {"24FD980F-E6CA-46BB-A800-9E53DB04BB15", 604, outcome::inert, false},   // 375 Tracker Clear Selected
    {"F83BEB72-9599-4074-B18E-1D53DF793BA5", 603, outcome::inert, false},   // 376 Tracker Clear All
    {"2B6255FC-FE6D-4BC7-B5E5-ACB87CB9A4E4", 605, outcome::inert, false},   // 377 Tracker Save Variant
    {"B40B2702-0E24-4251-AD79-3644559FA660", 217, outcome::inert,
     false}, // 378 New Color Set / New Empty Swatch Set
    {"3F5352B7-0CF5-4141-85CF-19A9C9F23374", 187, outcome::inert,
     false}, // 379 New Swatch Set from Image / Make Image Color Set
    {"448EB668-C567-4185-9AA6-DA86B9939C6C", 188, outcome::inert,
     false}, // 380 New Swatch Set from Layer / Make Layer Color Set
    {"E9C2395D-A949-40D9-8035-53D6C75F243F", 195, outcome::inert,
     false}, // 381 New Swatch Set from Selection / Make Selection Color Set
    {"C707F59A-4705-4137-93DB-184DB8AC05BC", 189, outcome::refused, false}, // 382 New Swatch Set from Mixer
    {"E9A1527D-89B9-4E93-9D2B-DA74AAC0B7CE", 227, outcome::refused,
     false}, // 383 Open Color Set / Open Swatch Set...
    {"6D87D8FC-26C4-417D-BDA5-5C4353256742", 722, outcome::refused, false}, // 384 Append Swatch Set...
    {"2A327B9D-93CF-413B-965E-C4F6E99AECD2", 290, outcome::refused, false}, // 385 Save Swatch Set...
    {"6D0C3D6A-D99A-4B2B-852B-D04E2C2B6DE5", 714, outcome::inert, false},   // 386 Launch Gradients
    {"D11CE8CE-712E-4F4F-9DB3-EA99B9047D50", 715, outcome::inert, false},   // 387 Launch Papers
    {"5DFF8DCC-AB8D-4D25-9D69-85B959EF5AF1", 716, outcome::inert, false},   // 388 Launch Patterns
    {"D6048084-54F1-4482-8C56-641F2866F3ED", 717, outcome::inert, false},   // 389 Launch Weaves
    {"18B17A60-2C08-464B-9491-4499C0593C73", 226, outcome::refused, false}, // 390 Open Brush Looks Library
    {"5AA3D23D-3307-42CE-B86F-ED7C52B64145", 230, outcome::refused, false}, // 391 Open Nozzle Library
    {"E864D2DE-DA32-4EA7-A07E-C608CED472D6", 670, outcome::runs, false},    // 392 Info Actual
    {"4D047668-3ED6-434D-913E-3B1E7B677434", 671, outcome::runs, false},    // 393 Info Percentage
    {"E5B6D5D6-0F46-4127-A56D-077B444B62C7", 672, outcome::runs, false},    // 394 Info Hex
    {"EACC478F-0349-497F-915A-EC5DEF44DF8C", 699, outcome::runs, false},    // 395 Info Canvas Preview
    {"4D4AF741-9AD0-41C8-B139-CF3FC59E0CCB", 700, outcome::runs, false},    // 396 Info Layout Preview
    {"9FC7AF61-84D2-413B-9A4E-BC0329C94169", 225, outcome::refused, false}, // 397 Open Brush Library
    {"4EBAEEEF-641C-4CA6-BB31-E762CEA71C4C", 273, outcome::refused,
     false}, // 398 Restore All Default Variants
    {"C4A6D537-6A71-44FA-B017-26EFBEB052B9", 560, outcome::guarded, false}, // 399 Canvas Toggle Impasto
    {"38FE2AE9-F495-4F82-A7A5-50A32CC9E7A5", kNoNamedCommand, outcome::refused, false}, // 400
    {"76A46A4C-A3A4-4E62-90E5-109E2519DD23", 9, outcome::refused, false},   // 401 Add Swatch to Color Set...
    {"3F2503F9-2929-4042-9136-4FAE4327CB80", 180, outcome::refused, false}, // 402 Load Mixer Colors...
    {"94625E7E-3295-4DDE-BD17-1E9E66C2D018", 285, outcome::refused, false}, // 403 Save Mixer Colors...
    {"1C27A304-81AD-4EC3-9B20-CF237FA1F0C7", 515, outcome::refused, false}, // 404
    {"B0C407B2-AFB5-4B09-8DAE-281834DEB686", 270, outcome::refused, false}, // 405 Reset Mixer Colors
    {"AE967B74-6714-4233-86AF-24DFF44418CE", 181, outcome::refused, false}, // 406 Open Scratch Pad...
    {"BB0F6D00-AA59-4944-9777-0BA9BDB15418", 286, outcome::refused, false}, // 407 Save Scratch Pad...
    {"B3FC3C60-F73E-4ED1-AB4F-E5BE2725FB7A", 199, outcome::refused,
     false}, // 408 Mixer Palette Clear / Clear Scratch Pad
    {"C5F3114E-2465-477A-8EBD-5AB59E7B943E", 50, outcome::refused, false},  // 409 Change Mixer Background...
    {"218E20B7-64CE-4F9A-997E-CA4B0EE42AD2", 53, outcome::runs, false},     // 410 Show Grid
    {"41409789-693F-4DEF-B798-9501DAA8827A", 106, outcome::runs, false},    // 411 Display Name
    {"1A580641-BEEB-4243-91AB-3AB35F1C2A4E", 135, outcome::refused, false}, // 412 Find Color / Find Swatch...
    {"40ABF635-0EAE-4237-AC65-1F530CBB470E", 356, outcome::refused, false}, // 413 Saved
    {"415BAF37-65E0-4C69-BE96-ADC1D4D810FC", 354, outcome::refused, false}, // 414 HLS
    {"AD8248DD-76EE-42F2-B2D2-FA23F9A81579", 355, outcome::refused, false}, // 415 LHS
    {"C25FD21C-81E8-4B27-ACB3-B8D6E46FF9E6", 357, outcome::refused, false}, // 416 SHL
    {"A4406BE3-D8C3-4B62-A867-5469768401EF", 3, outcome::runs, false},      // 417 8 x 8 Pixels
    {"9D2DC6C8-9DAD-46F7-902F-1534F4DCF87B", 4, outcome::runs, false},      // 418 8 x 16 Pixels
    {"A4B72F15-D581-473D-B181-296559F5CDB6", 0, outcome::runs, false},      // 419 16 x 16 Pixels
    {"2E55E196-801D-4415-B558-1FB61A653E6C", 1, outcome::runs, false},      // 420 24 x 24 Pixels
    {"8D294B37-060D-4499-8FF7-0A5E5AD3D656", 88, outcome::refused, false},  // 421 Customize...
    {"4B571972-8F23-4958-B009-33A7BD21286F", 529, outcome::inert, false},   // 422 Toggle Color Info HSV
    {"0B890E17-416C-4CFD-B0A3-BDEE4C33A08B", 197, outcome::refused, false}, // 423 Mask Attributes
    {"7C097C80-A248-42ED-A84E-EEDBB36E207B", 647, outcome::inert, false},   // 424 Selection List Mode
    {"B6B98AD4-A3D4-49F0-8606-FFEE218600F4", 648, outcome::inert, false},   // 425 Selection Thumb Mode
    {"92BE8D6E-3AA5-49BB-8123-89B1880827E7", 649, outcome::inert, false},   // 426 Image List Mode
    {"BDDB72DD-3ED8-4DF0-A224-24365A1CD3E8", 650, outcome::inert, false},   // 427 Image Thumb Mode
    {"571662E0-6656-42A2-B7BB-B5B8771790BF", 711, outcome::inert, false},   // 428 Tracker List Mode
    {"7604E724-B2F9-484D-83F6-93AB9153F50C", 713, outcome::inert, false},   // 429 Tracker Thumb Mode
    {"A9D5709B-7E45-408D-BAEF-5A3C84253CB6", 712, outcome::inert, false},   // 430 Tracker Stroke Mode
    {"24FD980F-E6CA-46BB-A800-9E53DB04BBE4", 726, outcome::inert,
     false}, // 431 Tracker Lock Selected / Toggle Variant Lock
    {"7297CF69-9FFB-40D4-9E3B-5D5BC66B98C6", 233, outcome::refused, false}, // 432 Open Recent
    {"547EED92-2BB8-4D13-9AD3-CDBBCC2B6DD3", 366, outcome::guarded, false}, // 433 Set Current Image
    {"806345DC-17BE-4158-9B96-7B0A8726CA93", 536, outcome::guarded, false}, // 434 Toggle Custom Palette
    {"D8AD3B17-497A-4076-9BDF-15D34F58F78F", kNoNamedCommand, outcome::guarded, false}, // 435
    {"11CAB24E-E0FC-421B-956B-595D98330061", kNoNamedCommand, outcome::guarded, false}, // 436
    {"3C5D0FFB-044D-4A5B-94CB-F3E2B4924213", kNoNamedCommand, outcome::runs, false},    // 437
    {"86F90B06-CB11-44A5-9C74-8C434E38A452", kNoNamedCommand, outcome::refused, false}, // 438
    {"6EEFA212-DD7E-45CF-BC0F-9DCF509B63C3", kNoNamedCommand, outcome::runs, false},    // 439
    {"140366CF-F2A4-449B-AC61-F82EDB312D4E", kNoNamedCommand, outcome::runs, false},    // 440
    {"26C0FD20-852D-46BA-8F38-B7334164F1E5", kNoNamedCommand, outcome::guarded, false}, // 441
    {"A9F8213E-837C-4A42-AA89-D1FAB5858547", kNoNamedCommand, outcome::guarded, false}, // 442
    {"B82F8FAF-C17F-4894-8633-5E93BE71FBCC", kNoNamedCommand, outcome::guarded, false}, // 443
    {"0F8EE198-91C2-41B0-ABCD-631027669366", kNoNamedCommand, outcome::guarded, false}, // 444
    {"EBD31EB7-47F4-42B9-8DF2-082523D52D26", kNoNamedCommand, outcome::guarded, false}, // 445
    {"0EA965BF-E605-434E-8926-19F611548E18", kNoNamedCommand, outcome::guarded, false}, // 446
    {"81A2030C-BBB1-479E-8639-EBBD24AEA6FB", kNoNamedCommand, outcome::guarded, false}, // 447
    {"27FE1E31-11F1-4151-B22D-B39EAAEC0E95", kNoNamedCommand, outcome::guarded, false}, // 448
    {"9EAE440B-FBAF-486A-9527-B51540E98866", kNoNamedCommand, outcome::guarded, false}, // 449
    {"AF83BC5C-B9EF-4B33-B4BF-432CD2C32BF4", kNoNamedCommand, outcome::guarded, false}, // 450
    {"24C57220-1CAA-4994-AFB2-A280586257D8", 42, outcome::guarded, false},              // 451 Canvas None
    {"A9761D75-7591-40B3-9B07-C4DB96FA89EE", 41, outcome::guarded, false},              // 452 Canvas Color
    {"F7ACECC2-C0D8-4A0D-9B03-09E87951851F", 40, outcome::guarded, false}, // 453 Canvas Checkered Box
    {"42EDF77A-213A-478B-8363-D70F6652B2A4", 43, outcome::guarded, false}, // 454 Canvas Pattern
    {"CEFCE7D9-6067-4C1B-87EB-FB8D83AA61D9", 44, outcome::guarded, false}, // 455 Canvas Select Color
    {"6B5ED643-605E-4F1A-9ED5-AEA318B7DBFC", 683, outcome::guarded,
     false}, // 456 Set BrushLab Background Image
    {"FFC67D0E-0F46-4A20-BD81-21652EE3C5A5", 63, outcome::guarded, false},              // 457 Close
    {"EF441548-2888-4583-B852-7B039B6AAF22", kNoNamedCommand, outcome::guarded, false}, // 458
    {"8DA8ECCB-AF70-4E2E-AED5-4D1EDF2204DA", kNoNamedCommand, outcome::guarded, false}, // 459
    {"652A22B5-4AD5-4B26-BAE3-7393B0AF313C", kNoNamedCommand, outcome::guarded, false}, // 460
    {"4F7A59E5-42DB-417E-8026-CB3F1DF6426F", kNoNamedCommand, outcome::guarded, false}, // 461
    {"173680B5-B61F-4F4C-BE4D-B7A1AC3A7C2D", kNoNamedCommand, outcome::guarded, false}, // 462
    {"5AE45FFC-0EDB-4175-BE1E-FDE87B68A629", kNoNamedCommand, outcome::guarded, false}, // 463
    {"A93F9016-99AC-4683-9DAE-52C30BA23E64", kNoNamedCommand, outcome::refused, false}, // 464
    {"01DEBDC6-6EE4-46B3-A243-40679BCE22CC", kNoNamedCommand, outcome::refused, false}, // 465
    {"BCAA2CE7-2E6A-49C4-B3F8-C92922AE551F", kNoNamedCommand, outcome::guarded, false}, // 466
    {"9790C5CD-6FAB-4A40-A506-B31F0ACC1E68", kNoNamedCommand, outcome::guarded, false}, // 467
    {"AAA2C822-5552-40C8-ADF8-DFC8CE5DC790", kNoNamedCommand, outcome::guarded, false}, // 468
    {"0F039FEF-344D-46BA-A7D7-13FB518A98B5", kNoNamedCommand, outcome::guarded, false}, // 469
    {"3844A935-44C7-47AA-9F99-961A55E42D25", kNoNamedCommand, outcome::guarded, false}, // 470
    {"196AF044-CFD6-4588-B8F5-4A276DB9029C", kNoNamedCommand, outcome::refused, false}, // 471
    {"C3EF93AE-0361-43E2-8EAD-694437FA8C56", kNoNamedCommand, outcome::guarded, false}, // 472
    {"3F403424-9F9A-4134-BEB8-F99EFE2814A0", kNoNamedCommand, outcome::guarded, false}, // 473
    {"F8C53B3A-38F7-4508-86AE-95B6EA5A55B0", kNoNamedCommand, outcome::guarded, false}, // 474
    {"0BF5273B-D48A-498A-A509-F576868A0FF6", kNoNamedCommand, outcome::guarded, false}, // 475
    {"D64F7085-046F-4AFF-BD04-390D4A49C6DC", kNoNamedCommand, outcome::guarded, false}, // 476
    {"26929BA0-FC33-4EAD-B602-4EA40BCE7AC6", kNoNamedCommand, outcome::guarded, false}, // 477
    {"7E1F623E-961D-4F38-9ADE-6D73C44D9076", kNoNamedCommand, outcome::guarded, false}, // 478
    {"2D39A979-05CE-4533-A13C-6BC671CF7A6F", kNoNamedCommand, outcome::guarded, false}, // 479
    {"F949DF1F-AB79-4912-8104-F84D4F0D8905", 729, outcome::refused, false}, // cloner: no tools palette
    {"60446822-CF55-463B-9F5D-EBCEC7D1D5A9", 730, outcome::refused, false}, // cloner: no tools palette
    {"C5895746-B677-4428-8659-8B7A22E2AB58", 263, outcome::runs, true},     // Quit
};

class GuidCatalogue : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        saved_table_.emplace(&guid_command_table());
        // The commands that run change brush settings, the tool, the view and colour settings; later
        // tests find them as they were.
        kept_.keep(current_variant, general_prefs, tool_key_mode, align_to_path_toggle, auto_build_brush,
                   use_stroke_data, brush_draw_style, current_tool_kind, floater_show_marquee,
                   color_set_show_grid, color_set_display_names, shared_option_flag, info_unit_mode,
                   info_preview_mode, swatch_width, swatch_height);
        current_tool_kind = tool_kind_none;
        saved_last_ = last_effect_guid();
        saved_second_ = second_last_effect_guid();
        saved_colours_ = {primary_color(), secondary_color()};
        saved_thumbs_ = get_thumb_list_settings();
    }
    void TearDown() override {
        kept_.put_back();
        // So do the effects and colour commands.
        remember_last_effect(saved_second_.c_str());
        remember_last_effect(saved_last_.c_str());
        set_primary_and_secondary_colors(saved_colours_[0], saved_colours_[1]);
        get_thumb_list_settings().layer_size = saved_thumbs_.layer_size;
        get_thumb_list_settings().mask_size = saved_thumbs_.mask_size;
        saved_table_.reset();
        CommandTest::TearDown();
    }
    std::optional<ScopedGuidCommandTable> saved_table_;
    saved_globals kept_;
    std::string saved_last_, saved_second_;
    std::array<uint32_t, 2> saved_colours_{};
    CThumbListSettings saved_thumbs_;
};

TEST_F(GuidCatalogue, RowsMatchTheTable) {
    const auto entries = guid_command_table().Entries();
    ASSERT_EQ(entries.size(), std::size(kCatalogue));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].guid, kCatalogue[i].guid);
        EXPECT_EQ(entries[i].command_id, kCatalogue[i].command_id);
        // The item that opens the documents submenu alone carries no handler.
        EXPECT_EQ(entries[i].handler == nullptr, entries[i].guid == kSubmenuItem);
    }
}

TEST_F(GuidCatalogue, EachRowWithNoDocument) {
    std::map<outcome, int> counts;
    for (const catalogue_row& row : kCatalogue) {
        SCOPED_TRACE(row.guid);
        ++counts[row.expected];
        if (row.in_own_process) continue;
        canvas* const document = current_canvas;
        const int16_t tool = current_tool_kind;
        event_record event{};
        event.kind = 3;
        menu_item_record record;
        record.active = 1;
        record.menu_id = 1;
        record.item = 1;
        record.value = reinterpret_cast<uintptr_t>(&event);
        run_command_by_guid(row.guid, &record);
        if (row.expected != outcome::runs) {
            EXPECT_EQ(current_canvas, document);
            EXPECT_EQ(current_tool_kind, tool);
        }
    }
    std::cout << "GUID catalogue: " << std::size(kCatalogue) << " entries, " << counts[outcome::runs]
              << " run, " << counts[outcome::guarded] << " guarded, " << counts[outcome::inert] << " inert, "
              << counts[outcome::refused] << " refused\n";
}

} // namespace
