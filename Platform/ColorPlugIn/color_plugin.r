# The colour plug-in's resource file, beside its module in the plug-in folder. Its 'PIPL' tells the host
# what the module is: a version word 0 and a count, then properties of vendor, key, id, length and data
# (padded to four bytes), all big-endian.
file type 'rsrc' creator 'RUVI'

resource 'PIPL' 16000 "Colour Conversion" {
  i32 0 i32 5
  bytes "RUVI" bytes "kind" i32 0 i32 4  bytes "SPEA"            # a suite plug-in
  bytes "RUVI" bytes "ckid" i32 0 i32 4  i16 1 zeros 2          # suite kind 1: colour conversion
  bytes "RUVI" bytes "name" i32 0 i32 20 pstring "Colour Conversion" zeros 2
  bytes "RUVI" bytes "modl" i32 0 i32 16 field 16 "ColorPlugIn.so"
  bytes "RUVI" bytes "entr" i32 0 i32 12 field 12 "PluginMain"
}
