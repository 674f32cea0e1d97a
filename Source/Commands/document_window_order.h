#pragma once
// Cycling through the document windows (Next Window and Previous Window).
void activate_next_document_window();
void activate_previous_document_window();
