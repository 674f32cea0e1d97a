// The process loader of the program: turns the arguments into the command line and the application file
// list, makes the program's own resources available as its first resource file, and enters WinMain.
#include <string>
#include <vector>

#include "AppShell/win_main.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32.h"

int main(int argc, char** argv) {
    std::vector<std::string> documents(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string command_line;
    for (size_t i = 0; i < documents.size(); ++i) command_line += (i ? " " : "") + documents[i];
    set_application_file_paths(0, documents.data(), static_cast<int>(documents.size()));

    // The program's own resources live in the main resource file of the support folder beside it.
    TQXDynamicString app_folder;
    TQXFile::GetAppPath(app_folder);
    std::string folder = app_folder.StrGet();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    open_resource_file_path(folder + "Support/Gessary Sparlite.rsr", fsRdPerm);

    return WinMain(GetModuleHandleA(nullptr), nullptr, command_line.data(), SW_SHOWDEFAULT);
}
