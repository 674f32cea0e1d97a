#pragma once
// The whole surface of the core library.
#include "Platform/Tollix/tollix_allocator.h"
#include "Platform/Tollix/tollix_file.h"
#include "Platform/Tollix/tollix_platform.h"
#include "Platform/Tollix/tollix_resource_file.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Tollix/tollix_tablet.h"
#include "Platform/Tollix/tollix_volume.h"
#include "Platform/Tollix/tollix_font.h"
