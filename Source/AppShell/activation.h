#pragma once
// Resume and suspend of the application as a whole, and the tablet object made at start-up.

void resume_application(bool sync_clipboard_now);
void suspend_application();

// Creates the tablet object; ends the program when it cannot be made.
void create_tablet();
void delete_tablet();
bool tablet_present();
class TQXTablet;
// The tablet object made at start-up; null before create_tablet and after delete_tablet.
TQXTablet* tablet_object();
