#pragma once
// How a file says its picture is to be shown: the Orientation values of TIFF and of a JPEG's EXIF block
// (1 as stored; 2 mirrored; 3 half turn; 4 flipped; 5 to 8 with rows and columns exchanged). A reader
// notes the value it found while reading; whoever made the canvas from the file then turns it upright.

// Keeps the orientation the reader just found (values outside 1..8 count as 1).
void note_file_orientation(int orientation);

// The orientation noted since the last take, then forgotten (1 when none was noted).
int take_file_orientation();
