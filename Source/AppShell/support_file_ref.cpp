#include "AppShell/support_file_ref.h"

int16_t support_resource_file = -1;
