// The new picture dialog's least form until its window is built: the kept settings are taken as they are.
#include "AppShell/document_commands.h"

bool run_new_picture_dialog(new_document_settings& settings) {
    return settings.width > 0 && settings.height > 0 && settings.resolution > 0;
}
