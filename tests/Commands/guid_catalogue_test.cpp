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
#include "AppShell/current_document.h"
#include "AppShell/preferences.h"
#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Commands/catalogue_tools_brushes.h"
#include "Commands/guid_commands.h"
#include "command_test_support.h"

namespace {

using namespace commandtest;

// runs: the command does its work; guarded: its guard stops it in this state; inert: an entry whose
// handler does nothing; refused: the owner of its work is not built yet.
enum class outcome { runs, guarded, inert, refused };

struct catalogue_row {
    const char* guid;
    int32_t command_id;
    outcome expected;
    // A run that ends the program is checked in a process of its own (startup_menus_test.cpp).
    bool in_own_process;
};

const catalogue_row kCatalogue[] = {
    {"25287EC2-94B6-4703-B13F-2E098428E118", kNoNamedCommand, outcome::runs, false},    // 0
    {"EA996750-417D-453D-8B2B-29F749940D01", kNoNamedCommand, outcome::runs, false},    // 1
    {"7336B669-2820-45E2-9453-D9188812C46C", kNoNamedCommand, outcome::runs, false},    // 2
    {"E47C2E0E-7461-4BC2-B046-3103B686C021", kNoNamedCommand, outcome::runs, false},    // 3
    {"8A25F7CC-5D5A-4BFF-8C87-B38BDC879B66", kNoNamedCommand, outcome::refused, false}, // 4
    {"F2648A09-7AEE-4257-B539-662DE9CE05D8", kNoNamedCommand, outcome::refused, false}, // 5
    {"2C6795D1-6EAA-4A39-B510-07A4C65D872A", 725, outcome::runs, false},  // 10 Toggle Align to Path
    {"5FC5446C-F0C7-4E98-A91F-FB4AE52A1998", 123, outcome::inert, false}, // 11 Edit Grad
    {"18AC0326-CF82-47BB-801F-C76938EFD828", 10, outcome::inert, false},  // 12 Adjust Colors
    {"258DB03B-E285-4BB5-9AF8-ABBFAB39E0FD", 13, outcome::inert, false},  // 13 Adjust Selected Colors
    {"BDE23BF2-2232-48E1-91AA-6F0F8EA4849A", 71, outcome::inert, false},  // 15 Commit Transform
    {"B364BEC8-78A6-423D-B3D9-E276CF981ACF", 184, outcome::inert, false}, // 16 Load Selection
    {"7687D90A-B29D-45C8-8E6D-0DB91F1B899A", 84, outcome::inert, false},  // 19 Correct Colors
    {"A739E85A-38CC-466F-B21B-D21F18115D09", kNoNamedCommand, outcome::inert, false}, // 20
    {"2513CDF2-85C2-41E4-A750-244EB0C6EA63", 24, outcome::inert, false},              // 21 Auto Mask
    {"D48B73F0-1091-4AFC-8F7C-733756207A95", 585, outcome::inert, false}, // 25 Toggle Shape Marquee
    {"7E5D27F4-2AE8-4785-884C-E752F4EDF260", 5, outcome::inert, false},   // 26 Add Current Color To Color Set
    {"FB5C6F4E-B74A-46C3-B395-330CAF64B9F0", 58, outcome::inert, false},  // 27 Clear Mask
    {"86409475-6707-4307-B69D-F9263ADF06B8", 698, outcome::inert, false}, // 29 Paste In Place
    {"7F7CC136-131C-4215-96E8-18062E7F8F9C", 597, outcome::runs, false},  // 32 Toggle Use Clone Color
    {"E2754388-5FF2-4346-8889-81826425EBCB", 588, outcome::inert, false}, // 40 Toggle Snap To Guides
    {"FFD673D2-3CF9-4727-ACF7-EA012D9BDB75", kNoNamedCommand, outcome::inert, false},   // 42
    {"12C9D452-111A-473F-BAA3-7E797A4B779C", kNoNamedCommand, outcome::refused, false}, // 43
    {"BD98A29E-926F-48D7-8CC8-5B568CE2796D", kNoNamedCommand, outcome::refused, false}, // 44
    {"49E11DB4-7B50-48ED-B2BE-27C248C0747B", kNoNamedCommand, outcome::refused, false}, // 45
    {"66CE4D2E-6094-4DAA-9B87-278646A3A82F", kNoNamedCommand, outcome::refused, false}, // 46
    {"4A89C385-4FA0-4BC7-BFC0-257BB3AF04E0", kNoNamedCommand, outcome::refused, false}, // 47
    {"533214C7-34FA-486B-B8A6-18E0ED0A3849", kNoNamedCommand, outcome::inert, false},   // 48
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
    {"9CFE1992-089A-4139-A1E1-6B3CAA4938EE", kNoNamedCommand, outcome::inert, false},   // 68
    {"ADD25F39-5460-420E-9E26-67A0F0807053", kNoNamedCommand, outcome::inert, false},   // 69
    {"64FA763F-DDC4-4850-A0DE-1E22CF83C379", kNoNamedCommand, outcome::inert, false},   // 70
    {"8C3D6F56-0742-48B4-951F-B526B836D29B", 37, outcome::runs, false},                 // 71 Build Brush
    {"7AE420A9-F452-430C-BA54-65B6FBAD2DB1", 651, outcome::refused, false},             // 73 Brush Lab
    {"42A2018A-03A8-4C86-8E9D-BA79F56C18C8", kNoNamedCommand, outcome::runs, false},    // 74
    {"9B5DE4D3-5DD1-4606-AE84-8A8FC74B7929", 121, outcome::inert, false},               // 82 Duplicate Shape
    {"D35E4245-E6B2-40C2-97FF-221824D17A53", 183, outcome::inert, false},               // 89 Load Nozzle
    {"7C170287-BEE9-42D4-8276-3925FF383341", 213, outcome::inert, false},               // 90 Negative
    {"C06C1168-F6DD-4327-9B70-3FF3E91F5949", 291, outcome::inert, false},               // 102 Save Variant
    {"9BF1B876-DD67-48F2-9B90-669C62B423DE", 462, outcome::inert, false},   // 104 Set Shape Attributes
    {"A97BC781-715E-4181-AAE7-6ADBA93767B8", 558, outcome::inert, false},   // 106 Toggle Guides
    {"DBD466CB-72A8-4936-AC04-51CC3C5B86AF", 580, outcome::inert, false},   // 107 Toggle Rulers
    {"B685F302-D6E5-46B7-8F8E-3BB3517FEEC9", 583, outcome::inert, false},   // 109 Toggle Selection Marquee
    {"E8B6FDF5-C62A-435B-A963-4EF420824EBE", 654, outcome::inert, false},   // 111 Toggle Mixer
    {"CBC57CA6-CC7F-485E-8496-BFBBA52C3AD0", 655, outcome::inert, false},   // 112 Toggle Swatches
    {"3CF6DC84-0F59-4E08-BD29-5ED36439090C", 660, outcome::inert, false},   // 116 Toggle Channels
    {"640C5FD5-C7A4-4FFE-9A2E-86C6264F398D", 661, outcome::inert, false},   // 117 Toggle Info
    {"05EE7648-E010-4563-BEF0-DAE9A5933DA8", 663, outcome::inert, false},   // 118 Toggle Gradients
    {"F0DCC77C-5833-473A-BD0F-8AB12545918E", 664, outcome::inert, false},   // 119 Toggle Patterns
    {"150448EC-9B3B-4DDC-A223-1E56322CDD6B", 668, outcome::inert, false},   // 120 Toggle Text
    {"1E8CA19B-233D-40A5-9152-0E62EA0148D7", 28, outcome::inert, false},    // 122 Average Points
    {"AC3E4351-5515-4EEC-9AAB-B2BCAE16EC05", 185, outcome::inert, false},   // 123 Make Compound
    {"E5C02C80-133D-4AC3-8ED9-2BFF17007760", 267, outcome::inert, false},   // 124 Release Compound
    {"E0F3D5BA-13E3-4F27-B4D3-35FCB00A8110", 385, outcome::inert, false},   // 125 Set Duplicate Transform
    {"8E3E4976-A4B2-4488-8B90-038A9D5879D6", 78, outcome::inert, false},    // 126 Convert To Floater
    {"3E9E22A3-789D-475F-9869-C208C4F99DE3", 79, outcome::inert, false},    // 127 Convert To Selection
    {"D04A030C-7FAF-4643-B96B-DBE2632B5181", 29, outcome::inert, false},    // 128 Blend
    {"4B918058-DBF7-4B4B-AAD7-A24885DEBB32", 240, outcome::inert, false},   // 134 Paper Mover
    {"C0D468EC-E1D4-4CB5-875B-F87CD76BF1BB", 284, outcome::inert, false},   // 138 Save Grad
    {"8BD39449-BADA-46A1-9E59-8BAE4928E504", 148, outcome::inert, false},   // 139 Grad Mover
    {"9796A320-FFCF-4796-901C-D18DBFB471DE", 628, outcome::inert, false},   // 141 Toggle Perspective Grid
    {"8C1665FF-6009-4A7F-B04C-EFD9B2646C34", 615, outcome::inert, false},   // 146 Weave Mover
    {"C4D78CC4-D34B-4A28-B9D9-AB26C033BE00", 522, outcome::runs, false},    // 148 Toggle Auto Build Brush
    {"D6671EDB-8F00-48E2-8A3C-76972C212410", 46, outcome::refused, false},  // 149 Capture Brush
    {"6E7F1AA1-11B1-46B4-B9C4-A16B5C8A2280", 282, outcome::refused, false}, // 150 Save Brush
    {"4F609004-37B6-40E4-8CD8-38A85D0C8121", 161, outcome::refused, false}, // 151 Import Brush Library
    {"BAD037C3-C3FF-47CB-BF10-5B53D13A60F6", 617, outcome::inert, false},   // 152 Wet Paint
    {"AB481F50-6F56-4C7F-A7AF-DC351854F69C", 220, outcome::inert, false},   // 153 New Liquid Ink Layer
    {"1DFE8734-E940-4A9A-8543-C0252A06DDD5", 114, outcome::inert, false},   // 159 Drop All Floaters
    {"56296200-063E-4221-A774-3733EB0056C6", 556, outcome::inert, false},   // 161 Toggle Floater Lock
    {"A90A07B9-74E1-41F6-B2C9-1E43C01BD0BA", 115, outcome::inert, false},   // 162 Drop Floater With Mask
    {"588821F3-395F-4131-B160-61EE49DB8132", 140, outcome::inert, false},   // 163 Floater Attributes
    {"48AC9AD3-828A-4D12-BD6C-333B6335D96A", 179, outcome::inert,
     false}, // 167 Lift Canvas To Watercolor Layer
    {"48D78363-DCA3-4284-BA39-E425619BA228", 616, outcome::inert, false},   // 168 Wet Entire Watercolor Layer
    {"A6925A65-529F-4D6F-AE8C-71AFC8D25E31", 118, outcome::inert, false},   // 169 Dry Watercolor Layer
    {"70C2A3A4-8409-450E-8F9D-16378CC81CE4", 719, outcome::inert, false},   // 170 Diffuse Digital Watercolor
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
    {"FDD44DF4-864B-4516-A8FA-41277CFF91D9", 589, outcome::inert, false},   // 194 Toggle Snap To Rulers
    {"5B033EC0-15C9-4D89-B168-083710776168", 278, outcome::inert, false},   // 195 Ruler Options
    {"6128D73F-35A5-4794-B70D-ADE415909AC4", 520, outcome::inert, false},   // 196 Toggle Annotations
    {"D41377A7-AA52-48A3-9B1E-48E81DBC9C74", 16, outcome::inert, false},    // 197 Annotate
    {"525FEAF1-AC39-45EE-9D73-4C454F08B466", 221, outcome::refused, false}, // 198 New Look
    {"BF8879AF-57C6-4D2E-9525-70326AD0FF68", 34, outcome::inert, false},    // 199 Brush Look Mover
    {"8EE151E3-99F1-4410-ACCD-5046B2DB64E6", 145, outcome::inert, false},   // 202 Get Info
    {"948637D7-125E-48C3-9705-3244D8B138C5", 618, outcome::inert, false},   // 203 Widen Selection
    {"9EDCF4A7-4D63-4DEF-B52B-7B78611DBB98", 73, outcome::inert, false},    // 204 Contract Selection
    {"026BD052-06D5-422B-A415-E5C7CBBAABAF", 507, outcome::inert, false},   // 205 Smooth Selection
    {"624CA561-8DB2-4E50-A5D0-8FD0AAE939E3", 31, outcome::inert, false},    // 206 Border Selection
    {"B0EF4D3D-E932-4ACB-AB09-7F3C96D79F52", 142, outcome::inert, false},   // 212 Function Keys
    {"3E0F1AD3-1C4E-423A-BB09-7F135759EEAC", 643, outcome::inert, false},   // 213 Save Prefs
    {"011D95FE-200F-4F6C-B0B0-5AC337648804", 645, outcome::inert, false},   // 214 Palettes Prefs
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
    {"34AD31F9-3D51-44E3-B618-CD5424031EEA", 107, outcome::inert, false},   // 232 Distort
    {"E40C8CBF-730B-4D24-B13D-EA0B3C0CBF1B", 141, outcome::inert, false},   // 235 Free Transform
    {"3D45D4D7-664D-4B3F-ADB4-B2F0276AB5CC", 484, outcome::inert, false},   // 236 Set Transform
    {"8941315E-55D5-4D85-A88F-34E4DE28F1B4", 256, outcome::inert, false},   // 237 Posterize
    {"16614035-69A6-4C5B-9666-331C8A218E1B", 613, outcome::inert, false},   // 238 Video Legal Colors
    {"3CF56320-417E-4B87-92A1-09CAE3BC1D43", 257, outcome::inert, false},   // 239 Posterize Using Color Set
    {"EA4C5EC1-4356-40C3-926D-E501C44D691A", 20, outcome::inert, false},    // 241 Apply Screen
    {"5249919B-4554-463C-943F-3AA653907E1D", 738, outcome::refused, false}, // 243 Apply Quick Clone
    {"B66A0EDD-205C-4AD8-BA92-C86E47193847", 739, outcome::refused, false}, // 244 Reset Underpainting
    {"24584793-79DC-4F65-89B3-2B6960BE41CC", 740, outcome::refused, false}, // 245 Apply Underpainting
    {"1D566214-E558-40E3-876E-97F984BCC1D2", 68, outcome::inert, false},    // 246 Color Overlay
    {"2A2E7E76-DA19-494B-B63F-E7599C652AEF", 122, outcome::inert, false},   // 247 Dye Concentration
    {"FA660904-FB00-4168-AABF-24EC68240E14", 159, outcome::inert, false},   // 249 Image Warp
    {"C95884E1-1A4C-4FC2-A0F5-1AAB4F993AD6", 262, outcome::inert, false},   // 251 Quick Warp
    {"D3F12569-D6C2-4207-98F5-44DE05FACEAA", 108, outcome::inert, false},   // 253 Distress
    {"F672E4BA-3ACA-4122-8375-94EF0CBDCE74", 509, outcome::inert, false},   // 254 Spot Color
    {"41F6A3F6-2145-42D4-9B12-B32583F61A2B", 39, outcome::inert, false},    // 256 Camera Motion Blur
    {"0CB1F151-744E-4CCA-8B4E-D2ABA0964B4B", 102, outcome::inert, false},   // 257 Depth Of Field
    {"883F49BD-9EFA-4940-AFDE-99ADC30CFAD7", 147, outcome::inert, false},   // 258 Glass Distortion
    {"0673C6DB-34CD-4B08-8E22-17F9AA76D234", 203, outcome::inert, false},   // 259 Motion Blur
    {"0DD61C94-3C8E-486E-9AAF-7AA2361EA057", 516, outcome::inert, false},   // 262 Super Soften
    {"A5ED8823-E8B7-40CE-BFAD-2C025A581A04", 621, outcome::inert, false},   // 263 Zoom Blur
    {"D64024DA-2885-4DA7-9CCC-2668EEEBAF07", 19, outcome::inert, false},    // 264 Apply Marbling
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
    {"B154A77A-E2FD-426A-A0DD-6C76560433EC", 190, outcome::inert, false},   // 277 Make Mosaic
    {"517A9A05-6D52-44DD-B062-B08F049C5D3C", 196, outcome::inert, false},   // 278 Make Tesselation
    {"8808EDE2-48A1-4410-BC6B-2B0FFF78F4F2", 160, outcome::inert, false},   // 279 Impasto Lighting
    {"B8ED089B-590E-4242-8C6A-70559008F3BA", 57, outcome::inert, false},    // 280 Clear Impasto
    {"6112FF0A-C739-4F44-8E40-034AD6F51781", 237, outcome::inert, false},   // 283 Output Preview Options
    {"D67BAC80-6878-47DC-8074-CCFD9C94DEDC", 514, outcome::inert, false},   // 285 Stroke Selection
    {"ECF3A052-0306-4D0A-B526-1B23395DD203", 25, outcome::inert, false},    // 287 Auto Select
    {"92F1D01E-670C-4BEC-B7B7-7AB22CCC160F", 69, outcome::inert, false},    // 288 Color Select
    {"12DC7530-EE95-4662-8704-EA183201F596", 74, outcome::inert, false},    // 289 Convert Selection to Path
    {"67D8E344-29C0-4DE7-9218-4C21CCD00C88", 75, outcome::inert, false},    // 290 Convert Selection to Shape
    {"88CF0C86-E91D-4273-AEBA-7092F647FF5B", 288, outcome::inert, false},   // 291 Save Selection
    {"D5B7494D-1695-4DFE-9C5C-F7A13843798A", 224, outcome::inert, false},   // 307 Nozzle Mover
    {"15A5C6C7-7BBC-42A0-80B7-77E07984C5D2", 245, outcome::inert, false},   // 314 Pattern Mover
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
    {"04DEDB89-9E41-425C-BBBE-C85359136802", 656, outcome::inert, false},   // 329 Toggle Color Info
    {"F790EDF5-FE16-4875-9D9A-D073C314C358", kNoNamedCommand, outcome::inert, false}, // 332
    {"514F9EDF-9C8C-47D2-A527-ABF118C67E6E", kNoNamedCommand, outcome::inert, false}, // 333
    {"B11D676F-FFA1-4FA2-9FDB-57170D143ABE", kNoNamedCommand, outcome::inert, false}, // 334
    {"D23CDFB3-1C9F-4F91-AC50-1B745A0578E3", kNoNamedCommand, outcome::inert, false}, // 335
    {"68ED70A3-6E48-45B1-95C6-5988E2F0986A", kNoNamedCommand, outcome::inert, false}, // 336
    {"053E09F6-F709-416D-9304-A38E72A7D940", kNoNamedCommand, outcome::inert, false}, // 337
    {"CF1D0FDC-8862-4573-825C-8B9AC1C97D80", kNoNamedCommand, outcome::inert, false}, // 338
    {"12D18BA0-741B-4479-B18A-DEB347540D67", kNoNamedCommand, outcome::inert, false}, // 339
    {"C40E892C-3E78-4E75-988A-663911BDD721", kNoNamedCommand, outcome::inert, false}, // 340
    {"3956EB9F-758D-48B5-8FDB-C5BCD50BACBE", kNoNamedCommand, outcome::inert, false}, // 341
    {"7F7A9995-AF0E-4756-99A1-CD5B1F71081D", kNoNamedCommand, outcome::inert, false}, // 342
    {"250909D9-89C5-4FCC-A229-06A5E4682A97", kNoNamedCommand, outcome::inert, false}, // 343
    {"8B5FAEC5-326D-4F64-B931-603002D65676", kNoNamedCommand, outcome::inert, false}, // 344
    {"A5B77490-F98E-4EF3-B6C8-A87CA92972B7", kNoNamedCommand, outcome::inert, false}, // 345
    {"B90DA318-C9B6-4E50-918A-58330FB22A5C", kNoNamedCommand, outcome::inert, false}, // 346
    {"30D3C7D5-4853-49B0-AB02-901500A9DD37", 657, outcome::inert, false},   // 347 Toggle Color Variability
    {"9A126AA1-5AE6-4C99-BE9F-1CAA78A78763", 658, outcome::inert, false},   // 348 Toggle Color Expression
    {"4F528AAE-71FC-48BB-9705-0C49D2DCB32C", 662, outcome::inert, false},   // 349 Toggle Papers
    {"E62E79F9-B874-4E02-B987-C889CBA556F2", 665, outcome::inert, false},   // 350 Toggle Weaves
    {"50135EBD-9F40-4860-86E7-36009BC0580A", 666, outcome::inert, false},   // 351 Toggle Image Portfolio
    {"1DAA8586-DB4D-4113-A7C6-7EC9E2ADAF4D", 667, outcome::inert, false},   // 352 Toggle Selection Portfolio
    {"398A5E2F-704E-4B4C-B5E4-0FD9AAFA9909", 669, outcome::inert, false},   // 353 Toggle Scripts
    {"7773C078-C0A8-44CF-A175-18A9E71C5FD6", 652, outcome::inert, false},   // 354 Toggle Tracker Palette
    {"1BD47FEE-A334-416D-8A1A-FC3DF18188EA", 61, outcome::refused, false},  // 356 Clone
    {"A928E43E-C52E-40B4-AFBF-522A2327053B", 62, outcome::refused, false},  // 357
    {"8BDF1746-FFF6-49F0-8880-63CDC83C9055", 619, outcome::inert, false},   // 360 Windows Prefs
    {"DE35A149-CE7F-47AF-A951-E54DB2BE1EAE", 86, outcome::inert, false},    // 361 Custom Palette Organizer
    {"FF713CC4-FC58-4e00-9E36-4BAC1777E859", 287, outcome::inert, false},   // 363 Save Palette Layout
    {"64BBB0A9-C3BD-4003-99E1-C67AABF0CABB", 268, outcome::inert, false},   // 364 Remove Palette Layout
    {"D1BC2B75-2410-4626-BDF6-E38C40272A0D", 244, outcome::inert, false},   // 367 Path Mover
    {"9DE110ED-46FA-4A6F-A379-1A8EE4EB4BF2", 559, outcome::inert, false},   // 369 Toggle HSV RGB Square
    {"3F1FB8E6-A69B-404B-933C-775512427260", 264, outcome::inert, false},   // 370
    {"037CE626-91E0-46B2-BF19-250C46EAE946", 272, outcome::refused, false}, // 371 Restore Default Variant
    {"536CF52B-E0CC-4D9F-B05D-8A0862CD7C67", 139, outcome::inert, false},   // 373 Floater Mover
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
    {"6D0C3D6A-D99A-4B2B-852B-D04E2C2B6DE5", 714, outcome::inert, false},   // 386 Launch Gradients
    {"D11CE8CE-712E-4F4F-9DB3-EA99B9047D50", 715, outcome::inert, false},   // 387 Launch Papers
    {"5DFF8DCC-AB8D-4D25-9D69-85B959EF5AF1", 716, outcome::inert, false},   // 388 Launch Patterns
    {"D6048084-54F1-4482-8C56-641F2866F3ED", 717, outcome::inert, false},   // 389 Launch Weaves
    {"18B17A60-2C08-464B-9491-4499C0593C73", 226, outcome::refused, false}, // 390 Open Brush Looks Library
    {"9FC7AF61-84D2-413B-9A4E-BC0329C94169", 225, outcome::refused, false}, // 397 Open Brush Library
    {"4EBAEEEF-641C-4CA6-BB31-E762CEA71C4C", 273, outcome::refused,
     false},                                                              // 398 Restore All Default Variants
    {"4B571972-8F23-4958-B009-33A7BD21286F", 529, outcome::inert, false}, // 422 Toggle Color Info HSV
    {"7C097C80-A248-42ED-A84E-EEDBB36E207B", 647, outcome::inert, false}, // 424 Selection List Mode
    {"B6B98AD4-A3D4-49F0-8606-FFEE218600F4", 648, outcome::inert, false}, // 425 Selection Thumb Mode
    {"92BE8D6E-3AA5-49BB-8123-89B1880827E7", 649, outcome::inert, false}, // 426 Image List Mode
    {"BDDB72DD-3ED8-4DF0-A224-24365A1CD3E8", 650, outcome::inert, false}, // 427 Image Thumb Mode
    {"571662E0-6656-42A2-B7BB-B5B8771790BF", 711, outcome::inert, false}, // 428 Tracker List Mode
    {"7604E724-B2F9-484D-83F6-93AB9153F50C", 713, outcome::inert, false}, // 429 Tracker Thumb Mode
    {"A9D5709B-7E45-408D-BAEF-5A3C84253CB6", 712, outcome::inert, false}, // 430 Tracker Stroke Mode
    {"24FD980F-E6CA-46BB-A800-9E53DB04BBE4", 726, outcome::inert,
     false}, // 431 Tracker Lock Selected / Toggle Variant Lock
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
    {"A93F9016-99AC-4683-9DAE-52C30BA23E64", kNoNamedCommand, outcome::refused, false}, // 464
    {"F949DF1F-AB79-4912-8104-F84D4F0D8905", 729, outcome::refused, false}, // cloner: no tools palette
    {"60446822-CF55-463B-9F5D-EBCEC7D1D5A9", 730, outcome::refused, false}, // cloner: no tools palette
    {"C5895746-B677-4428-8659-8B7A22E2AB58", 263, outcome::runs, true},     // Quit
};

class GuidCatalogue : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        saved_table_.emplace(&guid_command_table());
        saved_variant_ = current_variant;
        saved_prefs_ = general_prefs;
        saved_bytes_ = {tool_key_mode, align_to_path_toggle, auto_build_brush, use_stroke_data,
                        brush_draw_style};
        saved_tool_ = current_tool_kind;
        current_tool_kind = 0;
    }
    void TearDown() override {
        // The commands that run change brush settings; later tests find them as they were.
        current_variant = saved_variant_;
        general_prefs = saved_prefs_;
        tool_key_mode = saved_bytes_[0];
        align_to_path_toggle = saved_bytes_[1];
        auto_build_brush = saved_bytes_[2];
        use_stroke_data = saved_bytes_[3];
        brush_draw_style = saved_bytes_[4];
        current_tool_kind = saved_tool_;
        saved_table_.reset();
        CommandTest::TearDown();
    }
    std::optional<ScopedGuidCommandTable> saved_table_;
    BrushVariant saved_variant_;
    general_prefs_record saved_prefs_{};
    std::array<uint8_t, 5> saved_bytes_{};
    int16_t saved_tool_ = 0;
};

TEST_F(GuidCatalogue, RowsMatchTheTable) {
    const auto entries = guid_command_table().Entries();
    ASSERT_EQ(entries.size(), std::size(kCatalogue));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].guid, kCatalogue[i].guid);
        EXPECT_EQ(entries[i].command_id, kCatalogue[i].command_id);
        EXPECT_NE(entries[i].handler, nullptr);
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
