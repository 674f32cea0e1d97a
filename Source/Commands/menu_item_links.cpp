#include "Commands/menu_item_links.h"

#include <array>
#include <cstring>

#include "Commands/command_links.h"
#include "Controls/command_names.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// How a link reacts to its group's state (check kind, enable kind of the command_link).
enum link_kind : uint8_t {
    kEnd,    // ends an entry's list
    kNeeds,  // disabled while the state is 0
    kBarred, // disabled while the state is 1
    kCheck,  // checked while the state is 1
    kText,   // takes the group's text, and lets the name-based operations find the item
};

struct group_link {
    int16_t group;
    link_kind kind;
};

constexpr int kMostLinks = 8;

struct command_groups_entry {
    const char* name; // one name of the command; its other names share the id and so the entry
    int16_t main_group;
    group_link links[kMostLinks];
};

// The groups each command joins and its main group, one entry per command, in command id order.
constexpr command_groups_entry kCommandGroups[] = {
    {"2nd Last Effect", 114, {{114, kText}}},
    {"Add Current Color To Color Set", 66, {{66, kBarred}}},
    {"Add Frames", 7, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}}},
    {"Add Image To Library", 8, {{8, kNeeds}}},
    {"Add Nozzle To Library", 2, {{2, kNeeds}}},
    {"Adjust Colors", 17, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Adjust Selected Colors",
     17,
     {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Align", 17, {{17, kNeeds}}},
    {"Annotate", 2, {{2, kNeeds}}},
    {"Apply Brush Stroke To Movie", 82, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}, {82, kNeeds}}},
    {"Apply Lighting",
     0,
     {{0, kNeeds}, {3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Apply Marbling", 17, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Apply Screen", 17, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Apply Script To Movie", 82, {{2, kNeeds}, {7, kNeeds}}},
    {"Apply Surface Texture",
     0,
     {{0, kNeeds}, {3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Auto Mask", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Auto Select", 2, {{2, kNeeds}}},
    {"Auto Playback", 82, {{3, kNeeds}, {82, kNeeds}}},
    {"Auto Brushwork", 25, {{3, kNeeds}, {25, kBarred}, {32, kBarred}, {72, kNeeds}, {75, kBarred}}},
    {"Average Points", 50, {{50, kNeeds}}},
    {"Blend", 51, {{51, kNeeds}}},
    {"Blobs", 0, {{0, kNeeds}, {3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Border Selection", 20, {{2, kNeeds}, {20, kNeeds}}},
    {"Brightness/Contrast", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Build Brush", 68, {{68, kBarred}}},
    {"Camera Motion Blur", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Canvas Size", 7, {{2, kNeeds}, {7, kBarred}, {32, kBarred}}},
    {"Capture Brush", 18, {{2, kNeeds}, {16, kNeeds}, {18, kNeeds}}},
    {"Capture Grad", 18, {{2, kNeeds}, {16, kNeeds}, {18, kNeeds}}},
    {"Capture Pattern", 2, {{2, kNeeds}}},
    {"Capture Texture", 18, {{2, kNeeds}, {16, kNeeds}, {18, kNeeds}}},
    {"Check Out Pattern", 107, {{107, kBarred}}},
    {"Show Grid", 165, {{165, kCheck}}},
    {"Clear",
     27,
     {{17, kBarred},
      {27, kNeeds},
      {28, kBarred},
      {37, kBarred},
      {38, kBarred},
      {39, kBarred},
      {46, kBarred}}},
    {"Clear Impasto", 81, {{2, kNeeds}, {81, kNeeds}}},
    {"Clear Mask", 25, {{2, kNeeds}, {25, kNeeds}}},
    {"Clear Script List Item", 56, {{56, kNeeds}}},
    {"Clone", 2, {{2, kNeeds}}},
    {"Close", 2, {{2, kNeeds}}},
    {"Close Script", 55, {{55, kNeeds}}},
    {"Collapse Floater Group", 33, {{4, kNeeds}, {32, kNeeds}, {33, kNeeds}, {116, kNeeds}}},
    {"Color Mask", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Color Overlay", 17, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Color Select", 2, {{2, kNeeds}}},
    {"Commit Plugin Floater", 38, {{3, kNeeds}, {32, kNeeds}, {38, kNeeds}, {76, kNeeds}}},
    {"Commit Transform", 37, {{17, kBarred}, {33, kBarred}, {37, kNeeds}}},
    {"Compact Colors", 63, {{63, kCheck}}},
    {"Contract Selection", 20, {{2, kNeeds}, {20, kNeeds}}},
    {"Convert Selection to Path", 117, {{2, kNeeds}, {16, kNeeds}, {117, kNeeds}}},
    {"Convert Selection to Shape", 16, {{2, kNeeds}, {16, kNeeds}, {107, kBarred}}},
    {"Convert Text To Shapes", 39, {{2, kNeeds}, {3, kNeeds}, {17, kBarred}, {39, kNeeds}, {106, kBarred}}},
    {"Convert To Default Layer", 40, {{2, kNeeds}, {3, kNeeds}, {17, kBarred}, {40, kNeeds}}},
    {"Convert To Floater", 47, {{2, kNeeds}, {4, kNeeds}, {46, kNeeds}, {47, kNeeds}}},
    {"Convert To Selection", 48, {{48, kNeeds}}},
    {"Copy", 27, {{1, kBarred}, {17, kBarred}, {27, kNeeds}}},
    {"Copy Script List Item", 56, {{56, kNeeds}}},
    {"Correct Colors", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Create Drop Shadow",
     17,
     {{3, kNeeds}, {17, kBarred}, {29, kBarred}, {30, kBarred}, {32, kNeeds}, {39, kBarred}}},
    {"Custom Tile", 25, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}}},
    {"Cut", 27, {{1, kBarred}, {17, kBarred}, {27, kNeeds}, {28, kBarred}}},
    {"Cut Script List Item", 56, {{56, kNeeds}}},
    {"Decrement Color Set Cols By One", 66, {{66, kBarred}}},
    {"Decrement Color Set Rows By One", 66, {{66, kBarred}}},
    {"Decrement Color Square Height By One", 66, {{66, kBarred}}},
    {"Decrement Color Square Width By One", 66, {{66, kBarred}}},
    {"Define Pattern", 105, {{2, kNeeds}, {105, kCheck}}},
    {"Delete Color From Color Set", 66, {{66, kBarred}}},
    {"Delete Floater", 32, {{4, kNeeds}, {32, kNeeds}, {118, kNeeds}}},
    {"Delete Frames", 7, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}}},
    {"Delete Mask", 26, {{2, kNeeds}, {25, kNeeds}, {26, kBarred}}},
    {"Delete Variant", 172, {{172, kNeeds}}},
    {"Depth Of Field", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Deselect", 16, {{16, kNeeds}}},
    {"Deselect All Floaters", 32, {{32, kNeeds}}},
    {"Deselect Script List Item", 56, {{56, kNeeds}}},
    {"Display Name", 166, {{166, kCheck}}},
    {"Distort", 47, {{2, kNeeds}, {4, kNeeds}, {25, kBarred}, {34, kNeeds}, {47, kNeeds}}},
    {"Distress", 0, {{0, kNeeds}, {3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Double Color Set Cols", 66, {{66, kBarred}}},
    {"Double Color Set Rows", 66, {{66, kBarred}}},
    {"Double Color Square Height", 66, {{66, kBarred}}},
    {"Double Color Square Width", 66, {{66, kBarred}}},
    {"Drop", 32, {{4, kNeeds}, {32, kNeeds}, {118, kNeeds}}},
    {"Drop All Floaters", 32, {{2, kNeeds}, {5, kNeeds}, {31, kNeeds}}},
    {"Drop Floater With Mask", 32, {{4, kNeeds}, {32, kNeeds}, {118, kNeeds}}},
    {"Drop Floaters", 32, {{4, kNeeds}, {32, kNeeds}}},
    {"Dry Canvas", 79, {{2, kNeeds}, {79, kNeeds}}},
    {"Dry Watercolor Layer", 78, {{2, kNeeds}, {3, kNeeds}, {17, kBarred}, {78, kNeeds}}},
    {"Duplicate Layer", 32, {{32, kNeeds}}},
    {"Duplicate Mask", 25, {{2, kNeeds}, {25, kNeeds}}},
    {"Duplicate Shape", 47, {{2, kNeeds}, {46, kNeeds}, {47, kNeeds}}},
    {"Dye Concentration", 17, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Equalize", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Erase Frames", 7, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}}},
    {"Expand Floater", 32, {{36, kNeeds}, {46, kBarred}}},
    {"Express In Image", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Express Texture", 33, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Fade", 100, {{2, kNeeds}, {99, kNeeds}, {100, kNeeds}}},
    {"Feather Mask", 25, {{2, kNeeds}, {25, kNeeds}}},
    {"Feather Select", 16, {{16, kNeeds}}},
    {"Fill", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}}},
    {"Flip Horizontal", 34, {{2, kNeeds}, {4, kNeeds}, {34, kNeeds}}},
    {"Flip Vertical", 34, {{2, kNeeds}, {4, kNeeds}, {34, kNeeds}}},
    {"Float", 16, {{23, kNeeds}}},
    {"Floater Attributes", 32, {{3, kNeeds}, {17, kBarred}, {32, kNeeds}}},
    {"Free Transform",
     37,
     {{3, kNeeds},
      {17, kBarred},
      {32, kNeeds},
      {33, kBarred},
      {37, kBarred},
      {38, kBarred},
      {39, kBarred},
      {46, kBarred}}},
    {"Get Info", 7, {{2, kNeeds}, {7, kBarred}}},
    {"Go To Frame", 7, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}}},
    {"Glass Distortion", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Grid Options", 2, {{2, kNeeds}}},
    {"Grid Paper", 17, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Group Floaters", 32, {{4, kNeeds}, {29, kBarred}, {32, kNeeds}, {118, kNeeds}}},
    {"Growth", 13, {{3, kNeeds}, {13, kBarred}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Halve Color Set Cols", 66, {{66, kBarred}}},
    {"Halve Color Set Rows", 66, {{66, kBarred}}},
    {"Halve Color Square Height", 66, {{66, kBarred}}},
    {"Halve Color Square Width", 66, {{66, kBarred}}},
    {"Highpass", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Image Warp", 17, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Impasto Lighting", 2, {{2, kNeeds}}},
    {"Increment Color Set Cols By One", 66, {{66, kBarred}}},
    {"Increment Color Set Rows By One", 66, {{66, kBarred}}},
    {"Increment Color Square Height By One", 66, {{66, kBarred}}},
    {"Increment Color Square Width By One", 66, {{66, kBarred}}},
    {"Insert Movie", 7, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}}},
    {"Invert Mask", 25, {{2, kNeeds}, {25, kNeeds}}},
    {"Invert Select", 16, {{16, kNeeds}}},
    {"Invoke Acquire Plugin", 109, {{109, kText}}},
    {"Invoke AI Filter Plugin", 25, {{3, kNeeds}, {25, kBarred}}},
    {"Invoke Current Plugin Floater",
     42,
     {{3, kNeeds}, {13, kBarred}, {33, kBarred}, {42, kNeeds}, {76, kNeeds}}},
    {"Invoke Export Plugin", 1, {{1, kBarred}, {2, kNeeds}}},
    {"Invoke Filter Plugin", 25, {{4, kNeeds}, {25, kBarred}}},
    {"Join Endpoints", 49, {{49, kNeeds}}},
    {"Last Effect", 113, {{113, kText}}},
    {"Lift Canvas To Watercolor Layer", 2, {{2, kNeeds}}},
    {"Load Selection", 163, {{2, kNeeds}, {163, kNeeds}}},
    {"Make Compound", 52, {{52, kNeeds}}},
    {"Make Fractal Pattern", 107, {{107, kBarred}}},
    {"New Swatch Set from Image", 2, {{2, kNeeds}}},
    {"New Swatch Set from Layer", 2, {{2, kNeeds}}},
    {"Make Mosaic", 32, {{2, kNeeds}, {32, kBarred}}},
    {"Make Nozzle From Group", 13, {{2, kNeeds}, {13, kBarred}, {31, kNeeds}, {33, kNeeds}}},
    {"Make Nozzle From Movie", 13, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}}},
    {"New Swatch Set from Selection", 16, {{23, kNeeds}}},
    {"Make Tesselation", 32, {{3, kNeeds}, {32, kBarred}}},
    {"Mask Attributes", 26, {{2, kNeeds}, {24, kNeeds}, {25, kNeeds}, {26, kBarred}}},
    {"Maze", 21, {{3, kNeeds}, {17, kBarred}, {21, kBarred}, {25, kBarred}, {33, kBarred}}},
    {"Motion Blur", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Move Floater Back One Layer", 32, {{4, kNeeds}, {32, kNeeds}}},
    {"Move Floater Forwards One Layer", 32, {{4, kNeeds}, {32, kNeeds}}},
    {"Move Floater To Back", 33, {{4, kNeeds}, {32, kNeeds}}},
    {"Move Floater To Front", 32, {{4, kNeeds}, {32, kNeeds}}},
    {"Movie", 7, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}}},
    {"Negative", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Network Connect", 12, {{12, kBarred}, {13, kBarred}}},
    {"Network Disconnect", 13, {{13, kNeeds}}},
    {"New File", 108, {{108, kText}}},
    {"New Floater", 2, {{2, kNeeds}}},
    {"New Liquid Ink Layer", 2, {{2, kNeeds}}},
    {"New Mask", 2, {{2, kNeeds}}},
    {"Open File", 110, {{110, kText}}},
    {"Open Recent", 110, {{110, kBarred}}},
    {"Open Script", 55, {{55, kBarred}}},
    {"Output Preview Options", 98, {{2, kNeeds}, {98, kNeeds}}},
    {"Page Setup", 111, {{111, kText}}},
    {"Print", 1, {{1, kBarred}, {2, kNeeds}}},
    {"Paste Normal", 77, {{2, kNeeds}, {77, kNeeds}}},
    {"Paste In New Image", 77, {{77, kNeeds}}},
    {"Paste Script List Item", 57, {{57, kNeeds}}},
    {"Place Elements",
     0,
     {{0, kNeeds}, {3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {75, kBarred}}},
    {"Place File", 2, {{2, kNeeds}}},
    {"Playback Stroke", 83, {{3, kNeeds}, {82, kNeeds}, {83, kCheck}}},
    {"Plugin Brush Options", 74, {{74, kNeeds}}},
    {"Plugin Floater Option", 43, {{2, kNeeds}, {32, kNeeds}, {43, kNeeds}}},
    {"Pop Art Fill", 25, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}}},
    {"Posterize", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Posterize Using Color Set",
     17,
     {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Printable Colors", 17, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Quick Warp",
     0,
     {{0, kNeeds}, {3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Quit", 112, {{112, kText}}},
    {"Record Stroke", 3, {{3, kNeeds}}},
    {"Redo", 101, {{3, kNeeds}, {101, kNeeds}}},
    {"Release Compound", 53, {{53, kNeeds}}},
    {"Reselect", 22, {{2, kNeeds}, {22, kNeeds}}},
    {"Resize", 7, {{2, kNeeds}, {7, kBarred}}},
    {"Revert", 9, {{6, kNeeds}, {9, kNeeds}}},
    {"Revert To Original", 41, {{2, kNeeds}, {32, kNeeds}, {38, kNeeds}, {41, kNeeds}, {76, kNeeds}}},
    {"RGB Colors", 64, {{64, kCheck}}},
    {"Rotate", 34, {{2, kNeeds}, {4, kNeeds}, {25, kBarred}, {34, kNeeds}}},
    {"Ruler Options", 2, {{2, kNeeds}}},
    {"Save File", 6, {{1, kBarred}, {6, kNeeds}}},
    {"Save As File", 2, {{1, kBarred}, {2, kNeeds}}},
    {"Save Grad", 96, {{96, kNeeds}}},
    {"Save Selection", 16, {{2, kNeeds}, {16, kNeeds}}},
    {"Save Stroke", 82, {{82, kNeeds}}},
    {"Save Weave", 97, {{97, kNeeds}}},
    {"Scale", 34, {{2, kNeeds}, {4, kNeeds}, {25, kBarred}, {34, kNeeds}}},
    {"Select All", 2, {{2, kNeeds}}},
    {"Select All Floaters", 31, {{2, kNeeds}, {31, kNeeds}}},
    {"Select All Script List Items", 55, {{55, kNeeds}}},
    {"Send File on Net", 15, {{15, kNeeds}}},
    {"Set Clone Source", 2, {{2, kNeeds}}},
    {"Set Grain Position", 7, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}}},
    {"Set Movie Clone Source", 7, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}}},
    {"Set Paper Color", 2, {{2, kNeeds}}},
    {"Set Shape Attributes", 47, {{46, kText}, {47, kText}}},
    {"Set Transform", 37, {{17, kBarred}, {33, kBarred}, {37, kNeeds}}},
    {"Sharpen", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Smooth Selection", 20, {{2, kNeeds}, {20, kNeeds}}},
    {"Soften", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Spot Color",
     0,
     {{0, kNeeds}, {3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Standard Colors", 62, {{62, kCheck}}},
    {"Start Net Painting", 13, {{13, kNeeds}}},
    {"Stop Net Painting", 15, {{15, kNeeds}}},
    {"Stroke Selection", 20, {{3, kNeeds}, {20, kNeeds}, {23, kNeeds}}},
    {"Super Soften", 25, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Toggle Annotations", 95, {{2, kNeeds}, {95, kText}}},
    {"Toggle Auto Build Brush", 69, {{69, kCheck}}},
    {"Toggle Brushes Palette", 60, {{60, kText}}},
    {"Toggle Clear New Frames", 115, {{2, kNeeds}, {7, kNeeds}, {13, kBarred}, {115, kCheck}}},
    {"Toggle Color Info HSV", 164, {{164, kText}}},
    {"Toggle Color Set Palette", 65, {{65, kText}}},
    {"Toggle Controls Palette", 61, {{61, kText}}},
    {"Toggle Display Floater Marquee", 44, {{32, kNeeds}, {44, kText}}},
    {"Toggle Floater Lock", 35, {{32, kNeeds}, {35, kText}}},
    {"Toggle Grid", 91, {{2, kNeeds}, {91, kText}}},
    {"Toggle Guides", 90, {{88, kNeeds}, {90, kText}}},
    {"Toggle HSV RGB Square", 102, {{102, kText}}},
    {"Canvas Toggle Impasto", 10, {{10, kText}}},
    {"Toggle Quick Guide", 161, {{161, kText}}},
    {"Toggle Palettes", 67, {{67, kText}}},
    {"Toggle Playback Stroke", 83, {{2, kNeeds}, {82, kNeeds}, {83, kCheck}}},
    {"Toggle Rulers", 87, {{2, kNeeds}, {87, kText}}},
    {"Toggle Screen Mode", 94, {{2, kNeeds}, {94, kCheck}}},
    {"Toggle Selection Marquee", 19, {{2, kNeeds}, {19, kText}}},
    {"Toggle Shape Marquee", 54, {{2, kNeeds}, {46, kNeeds}, {54, kText}}},
    {"Toggle Snap To Grid", 93, {{91, kNeeds}, {93, kCheck}}},
    {"Toggle Snap To Guides", 89, {{88, kNeeds}, {89, kCheck}}},
    {"Toggle Snap To Rulers", 86, {{85, kNeeds}, {86, kCheck}}},
    {"Toggle Tools Palette", 59, {{59, kText}}},
    {"Canvas Toggle Tracing Paper", 11, {{11, kText}}},
    {"Toggle Use Clone Color", 103, {{103, kCheck}}},
    {"Toggle Use Stroke Data", 104, {{104, kCheck}}},
    {"Tracing Paper", 84, {{2, kNeeds}, {84, kCheck}}},
    {"Trim Floater", 38, {{3, kNeeds}, {32, kNeeds}, {38, kBarred}, {46, kBarred}}},
    {"Undo", 99, {{2, kNeeds}, {99, kNeeds}}},
    {"Ungroup Floaters", 33, {{4, kNeeds}, {32, kNeeds}, {33, kNeeds}, {118, kNeeds}}},
    {"Video Legal Colors", 17, {{3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Wet Entire Watercolor Layer", 78, {{2, kNeeds}, {3, kNeeds}, {17, kBarred}, {78, kNeeds}}},
    {"Wet Paint", 2, {{2, kNeeds}}},
    {"Widen Selection", 20, {{2, kNeeds}, {20, kNeeds}}},
    {"Woodcut", 0, {{0, kNeeds}, {3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Zoom Blur", 17, {{3, kNeeds}, {17, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Zoom In", 2, {{2, kNeeds}}},
    {"Zoom Out", 2, {{2, kNeeds}}},
    {"Zoom To Fit Screen", 2, {{2, kNeeds}}},
    {"Toggle Perspective Grid", 92, {{2, kNeeds}, {92, kText}}},
    {"Grid Perspective Options", 2, {{2, kNeeds}}},
    {"Sketch", 0, {{0, kNeeds}, {3, kNeeds}, {17, kBarred}, {25, kBarred}, {33, kBarred}, {171, kBarred}}},
    {"Toggle Color Wheel", 121, {{124, kText}}},
    {"Toggle Layers", 147, {{147, kText}}},
    {"Info Actual", 119, {{119, kCheck}}},
    {"Info Percentage", 120, {{120, kCheck}}},
    {"Info Hex", 121, {{121, kCheck}}},
    {"Layer Mask New", 167, {{167, kBarred}}},
    {"Layer Mask New From Transparency", 168, {{168, kBarred}}},
    {"Layer Mask Enable", 170, {{169, kBarred}, {170, kText}}},
    {"Layer Mask Apply", 169, {{169, kBarred}}},
    {"Layer Mask Delete", 169, {{169, kBarred}}},
    {"Layer Mask Attributes", 169, {{169, kBarred}}},
    {"Paste In Place", 77, {{2, kNeeds}, {77, kNeeds}}},
    {"Info Canvas Preview", 122, {{122, kCheck}}},
    {"Info Layout Preview", 123, {{123, kCheck}}},
    {"Diffuse Digital Watercolor", 79, {{2, kNeeds}, {79, kNeeds}}},
    {"Toggle Underpainting", 159, {{159, kText}}},
    {"Toggle Auto-Painting", 162, {{162, kText}}},
};

constexpr int16_t kCommandIdCount = 756;
constexpr int16_t kNoEntry = -1;

// The entry of each command id, made once from the entries' names.
const std::array<int16_t, kCommandIdCount>& entry_of_id() {
    static const std::array<int16_t, kCommandIdCount> index = [] {
        std::array<int16_t, kCommandIdCount> out;
        out.fill(kNoEntry);
        for (size_t i = 0; i < std::size(kCommandGroups); ++i) {
            const int16_t id = find_command_id(kCommandGroups[i].name);
            if (id >= 0 && id < kCommandIdCount) out[id] = static_cast<int16_t>(i);
        }
        return out;
    }();
    return index;
}

const command_groups_entry* entry_of_name(ConstStringPtr name) {
    // A name longer than a name buffer holds names no command: cutting it could name another one.
    if (!name || name[0] == 0 || name[0] > 63) return nullptr;
    char text[64];
    std::memcpy(text, name + 1, name[0]);
    text[name[0]] = 0;
    const int16_t id = find_command_id(text);
    if (id < 0 || id >= kCommandIdCount) return nullptr;
    const int16_t index = entry_of_id()[id];
    return index == kNoEntry ? nullptr : &kCommandGroups[index];
}

bool in_any_group(const command_link* link) {
    for (int16_t g = 0; g < kCommandGroupCount; ++g)
        for (int16_t s = 0; s < command_group_slot_count(g); ++s)
            if (command_group_link(g, s) == link) return true;
    return false;
}

} // namespace

void link_menu_item_to_command(int16_t mode, registered_menu* entry, int16_t item, palette_obj* control,
                               ConstStringPtr name, int16_t* main_group) {
    if (main_group) *main_group = -1;
    const command_groups_entry* groups = entry_of_name(name);
    if (!groups) return;
    if (mode == kReportMainGroup) {
        if (main_group) *main_group = groups->main_group;
        return;
    }
    for (const group_link& l : groups->links) {
        if (l.kind == kEnd) break;
        if (mode == kLinkCommand) {
            const int16_t check_kind = l.kind == kCheck ? 1 : 0;
            const int16_t enable_kind = l.kind == kNeeds ? 2 : l.kind == kBarred ? 1 : 0;
            // A link that memory cannot hold is dropped; the others are still made.
            add_command_link(l.group, new_command_link(entry, item, check_kind, enable_kind, control));
        } else if (mode == kUnlinkCommand) {
            // Unlinking happens as controls go: their links go with them.
            command_link* removed = remove_command_link(l.group, entry, item, control);
            if (removed && !in_any_group(removed)) free_ptr(reinterpret_cast<Ptr>(removed));
        }
    }
}
