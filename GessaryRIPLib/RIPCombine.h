#pragma once
// Combine procs, dither data and view-tracing procs of the library.
#include "GessaryRIPLib/RIPExport.h"
