#include "AppShell/app_startup.h"

#include <cstdio>
#include <cstring>

#include "AppShell/quit.h"
#include "AppShell/cursor_tracking.h"
#include "AppShell/main_loop.h"
#include "Controls/monitor_manager.h"
#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Color/allocation_tables.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_utilities.h"
#include "Controls/folders.h"
#include "Controls/fpu_control.h"
#include "FileFormats/saved_sf_state.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Tollix/tollix_platform.h"
#include "Platform/Tollix/tollix_resource_file.h"
#include "Platform/Win32/win32.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

int16_t window_metrics[kWindowMetricCount];

namespace {
constexpr int16_t kWide = 16000;
} // namespace

bool run_application() {
    // A termination asked for during start-up is taken up by the loop's first pass.
    install_terminate_handler();
    g_app.starting_up = 1;
    init_application_globals();
    const bool started = init_application();
    if (started) {
        g_app.starting_up = 0;
        run_event_loop();
    }
    // Only now: the loop's last wait may have been given one of them.
    free_shell_regions();
    free_application_singletons();
    return started;
}

int16_t cpuid_available() {
#if defined(__x86_64__)
    return 1; // every 64-bit x86 processor has the instruction
#elif defined(__i386__)
    return __get_cpuid_max(0, nullptr) != 0 ? 1 : 0;
#else
    return 0;
#endif
}

bool has_fpu() {
    int32_t response = 0;
    return gestalt(four_cc("fpu "), &response) == noErr && response != 0;
}

void init_window_metrics() {
    int16_t* m = window_metrics;
    m[0] = int16_t(GetSystemMetrics(SM_CXFRAME));
    m[1] = int16_t(GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
    m[2] = int16_t(GetSystemMetrics(SM_CXFRAME));
    m[3] = int16_t(GetSystemMetrics(SM_CYFRAME));
    m[4] = 16;
    m[5] = int16_t(GetSystemMetrics(SM_CXEDGE));
    m[6] = int16_t(GetSystemMetrics(SM_CXEDGE));
    m[7] = int16_t(GetSystemMetrics(SM_CYEDGE));
    m[8] = m[9] = m[10] = m[11] = 3;
    m[12] = m[13] = 1;
    m[14] = int16_t(GetSystemMetrics(SM_CXVSCROLL));
    m[15] = int16_t(GetSystemMetrics(SM_CYHSCROLL));
}

void get_application_folder(int16_t* volume, int32_t* folder_id, unsigned char* name) {
    (void)name;
    *volume = 0;
    *folder_id = 0;
    std::string path;
    if (!get_resource_file_path(get_current_resource_file(), path)) return;
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    path_to_folder(folder, volume, folder_id);
    SavedSFState::Instance().SetInitialFolder(int16_t(-*volume), *folder_id);
}

unsigned char* make_version_text() {
    auto* block = reinterpret_cast<unsigned char*>(alloc_ptr_clear(256));
    if (!block) return nullptr;
    std::snprintf(reinterpret_cast<char*>(block), 256, "%s%s %s%s", "3.0", ".0", "", "");
    c_to_pstring_in_place(reinterpret_cast<char*>(block));
    return block;
}

void init_application_globals() {
    g_app.saved_fpu_control = get_fpu_control();

    g_app.mmx_flag = 0;
    g_app.second_processor_flag = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (cpuid_available()) {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
            g_app.mmx_flag = (edx & 0x800000) ? 1 : 0;
            g_app.second_processor_flag = (edx & 0x200000) ? 1 : 0;
        }
    }
#endif

    TWIN_QXGlobals::ghInstance = g_shell.instance;
    TWIN_QXGlobals::ghMainFrame = g_shell.frame_window;

    static GrafPtr current_port_variable = nullptr;
    layer_set_main_window(g_shell.frame_window);
    layer_init_drawing(&current_port_variable);
    layer_init_fonts();
    layer_init_windows();
    layer_init_text_edit();
    layer_init_menus();
    layer_init_dialogs(nullptr);
    load_standard_dialog_filter();
    layer_init_extra();
    set_arrow_cursor();

    set_fpu_control(g_app.saved_fpu_control);
    MonitorManager::Instance().Setup();
    g_app.fpu_flag = has_fpu() ? 1 : 0;
    init_window_metrics();
    g_app.application_resource_file = get_current_resource_file();
    for (int i = 0; i < 10; ++i)
        more_master_pointers();

    if (!alloc_channel_luts()) {
        show_text_alert("Error creating global allocation tables.");
        exit_program();
    }

    TQXResourceFile::InitCurrentRessourceFile();

    get_cursor_manager()->default_cursor = layer_arrow_cursor();

    layer_option_call(1, 5, -1);
    static const unsigned char empty_text[1] = {0};
    layer_set_empty_text(empty_text, 0);

    get_application_folder(&g_app.application_volume, &g_app.application_folder_id, nullptr);

    Str255 names[4] = {};
    get_indexed_pstring(names[0], 3, 65);
    set_pstring(names[1], "Ver 6");
    set_pstring(names[2], "Ver 5");
    set_pstring(names[3], "Ver 4");
    for (int i = 0; i < 4; ++i) {
        older_version_folder& f = older_version_folders[i];
        if (!get_folder_id(names[i], &f.volume, &f.folder_id, g_app.application_volume,
                           g_app.application_folder_id))
            f.volume = kMissingFolderVolume;
    }

    auto* head = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
    if (head) {
        init_window_record(head, wr_kind_list_member);
        head->make_empty(head, head);
    }
    g_app.window_list_head = head;

    g_app.wide_rect = Rect{int16_t(-kWide), int16_t(-kWide), kWide, kWide};
}
