#pragma once
// Start-up of the user's script library: the resource file in the user folder where recorded scripts are
// kept, made empty at the first start.

// Opens it as the contents manager's script library file; the current resource file stays as it was. A
// library that cannot be opened has been reported, and the program goes on without one.
void open_user_script_library();
