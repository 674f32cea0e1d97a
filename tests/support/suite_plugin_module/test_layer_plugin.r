# The resource file of the tests' suite plug-in module as a plug-in layer plug-in: its 'PIPL' 16000, as the
# host reads it, naming the module's copy beside it.
file type 'rsrc' creator 'RUVI'

resource 'PIPL' 16000 "Test Layer" {
  i32 0 i32 7
  bytes "RUVI" bytes "kind" i32 0 i32 4  bytes "SPEA"             # a suite plug-in
  bytes "RUVI" bytes "ckid" i32 0 i32 4  i16 3 zeros 2           # suite kind 3: a kind of plug-in layer
  bytes "RUVI" bytes "name" i32 0 i32 12 pstring "Test Layer" zeros 1
  bytes "RUVI" bytes "menu" i32 0 i32 20 pstring "Test Plug-in Layer" zeros 1
  bytes "RUVI" bytes "plid" i32 0 i32 4  i16 1 zeros 2
  bytes "RUVI" bytes "modl" i32 0 i32 20 field 20 "TestLayerPlugIn.so"
  bytes "RUVI" bytes "entr" i32 0 i32 12 field 12 "PluginMain"
}
