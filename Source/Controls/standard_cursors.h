#pragma once
// The two cursor changes the brush engine asks for: the watch, and back to the normal cursor.

void show_watch_cursor();
void restore_cursor();
