// The frame's menu "VOVMenu" and its accelerator table "VOVAcc".
#include "Platform/GessaryIntl/gessary_intl.h"
#include "Platform/GessaryIntl/intl_export.h"

#include <cstring>

namespace {

// Item flags, with the window system's MF_* values.
constexpr uint32_t separator = 0x0800;
// Accelerator flags, with the window system's values.
constexpr uint8_t virt_key = 0x01, with_shift = 0x04, with_control = 0x08;

// Command ids: File 101-119, Edit 201-207, Window 210-217, Help 230-233. The bar hands a frame item to the
// program as the item of menu 0, so every id stays below 256.
const gessary_intl_menu_entry g_frame_menu[] = {
    {0, 0, 0, "&File"},
    {1, 0, 101, "&New...\tCtrl+N"},
    {1, 0, 102, "&Open...\tCtrl+O"},
    {1, 0, 103, "&Close\tCtrl+W"},
    {1, 0, 104, "&Save\tCtrl+S"},
    {1, 0, 105, "Save &As..."},
    {1, separator, 0, ""},
    {1, 0, 106, "E&xit\tCtrl+Q"},
    {0, 0, 0, "&Edit"},
    {1, 0, 201, "&Undo\tCtrl+Z"},
    {1, 0, 202, "&Redo\tCtrl+Y"},
    {1, separator, 0, ""},
    {1, 0, 203, "Cu&t\tCtrl+X"},
    {1, 0, 204, "&Copy\tCtrl+C"},
    {1, 0, 205, "&Paste\tCtrl+V"},
    {1, 0, 206, "Select &All\tCtrl+A"},
    {1, separator, 0, ""},
    {1, 0, 207, "Pr&eferences..."},
    {0, 0, 0, "&Window"},
    {1, 0, 210, "&Hide Palettes\tTab"},
    {1, 0, 211, "&Arrange Palettes"},
    {1, 0, 212, "&Cascade Documents"},
    {1, separator, 0, ""},
    {1, 0, 213, "&Toolbox"},
    {1, 0, 214, "&Property Bar"},
    {1, 0, 215, "C&olors"},
    {1, 0, 216, "&Brush Controls\tCtrl+B"},
    {1, 0, 217, "&Widgets"},
    {0, 0, 0, "&Help"},
    {1, 0, 230, "&Contents\tF1"},
    {1, 0, 231, "&Welcome Screen"},
    {1, 0, 233, "&Picture Show"},
    {1, separator, 0, ""},
    {1, 0, 232, "&About Gessary Sparlite..."},
};

const gessary_intl_accel_entry g_frame_accelerators[] = {
    {virt_key | with_control, 'N', 101},
    {virt_key | with_control, 'O', 102},
    {virt_key | with_control, 'W', 103},
    {virt_key | with_control, 'S', 104},
    {virt_key | with_control | with_shift, 'S', 105},
    {virt_key | with_control, 'Q', 106},
    {virt_key | with_control, 'Z', 201},
    {virt_key | with_control, 'Y', 202},
    {virt_key | with_control, 'X', 203},
    {virt_key | with_control, 'C', 204},
    {virt_key | with_control, 'V', 205},
    {virt_key | with_control, 'A', 206},
    {virt_key | with_control, 'B', 216},
    {virt_key, 0x70 /* F1 */, 230},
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
