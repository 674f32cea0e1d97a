# The list definition the drop-down lists draw their cells through.
file type 'rsrc' creator 'RUVI'

resource 'LDEF' 1011 { zeros 6 }
