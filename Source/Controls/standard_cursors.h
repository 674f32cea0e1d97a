#pragma once
// The two cursor changes the brush engine asks for: back to the normal cursor, and the watch.

void restore_cursor();
void show_watch_cursor();
