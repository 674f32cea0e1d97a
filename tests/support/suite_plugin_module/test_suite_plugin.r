# The resource file of the tests' suite plug-in module: its 'PIPL' 16000, as the host reads it.
file type 'rsrc' creator 'RUVI'

resource 'PIPL' 16000 "Test Filter" {
  i32 0 i32 8
  bytes "RUVI" bytes "kind" i32 0 i32 4  bytes "SPEA"             # a suite plug-in
  bytes "RUVI" bytes "ckid" i32 0 i32 4  i16 2 zeros 2           # suite kind 2: a filter of the plug-in menu
  bytes "RUVI" bytes "name" i32 0 i32 12 pstring "Test Filter"
  bytes "RUVI" bytes "menu" i32 0 i32 16 pstring "Test Filter..." zeros 1
  bytes "RUVI" bytes "flgs" i32 0 i32 4  i32 1
  bytes "RUVI" bytes "plid" i32 0 i32 4  i16 7 zeros 2
  bytes "RUVI" bytes "modl" i32 0 i32 16 field 16 "TestPlugIn.so"
  bytes "RUVI" bytes "entr" i32 0 i32 12 field 12 "PluginMain"
}
