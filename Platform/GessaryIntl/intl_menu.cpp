// The frame's menu "VOVMenu" and its accelerator table "VOVAcc".
#include "Platform/GessaryIntl/gessary_intl.h"
#include "Platform/GessaryIntl/intl_export.h"

#include <cstring>

namespace {

// Item flags, with the window system's MF_* values.
constexpr uint32_t separator = 0x0800;
// Accelerator flags, with the window system's values.
constexpr uint8_t virt_key = 0x01;

// The frame's own titles follow the program's menu bar, which holds the documents, the editing and the
// palettes' commands. They keep the frame's commands: the help documents and pages, the welcome screen and
// the tooltips switch, and the palette items that have no command of their own. A frame item reaches the
// program as the item (its id) of menu 0, so every id stays below 256.
const gessary_intl_menu_entry g_frame_menu[] = {
    {0, 0, 0, "&Palettes"},
    {1, 0, 210, "&Hide Palettes"},
    {1, 0, 211, "&Arrange Palettes"},
    {1, separator, 0, ""},
    {1, 0, 213, "&Toolbox"},
    {1, 0, 214, "&Property Bar"},
    {1, 0, 215, "C&olors"},
    {1, 0, 216, "&Brush Controls"},
    {1, 0, 217, "&Widgets"},
    {0, 0, 0, "&Help"},
    {1, 0, 155, "&Contents\tF1"},
    {1, 0, 129, "&Getting Started"},
    {1, 0, 130, "&What's New"},
    {1, 0, 156, "&Keyboard Shortcuts"},
    {1, 0, 131, "&Support"},
    {1, separator, 0, ""},
    {1, 0, 137, "&Welcome Screen"},
    {1, 0, 233, "&Picture Show"},
    {1, separator, 0, ""},
    {1, 0, 157, "Show &Tooltips"},
};

// The frame's own keys: only its help. The program's shortcut tables take every other key.
const gessary_intl_accel_entry g_frame_accelerators[] = {
    {virt_key, 0x70 /* F1 */, 155},
};

} // namespace

extern "C" GESSARY_INTL_EXPORT const gessary_intl_menu_entry* gessary_intl_menu(const char* name,
                                                                                int32_t* count) {
    if (count) *count = 0;
    if (!name || std::strcmp(name, "VOVMenu") != 0) return nullptr;
    if (count) *count = int32_t(sizeof g_frame_menu / sizeof g_frame_menu[0]);
    return g_frame_menu;
}

extern "C" GESSARY_INTL_EXPORT const gessary_intl_accel_entry* gessary_intl_accelerators(const char* name,
                                                                                         int32_t* count) {
    if (count) *count = 0;
    if (!name || std::strcmp(name, "VOVAcc") != 0) return nullptr;
    if (count) *count = int32_t(sizeof g_frame_accelerators / sizeof g_frame_accelerators[0]);
    return g_frame_accelerators;
}
