# Where an installed copy keeps its files, relative to the installation prefix
# (the packages install under /usr). The program finds its shared files and its
# Firebird root relative to its own folder, so a tree unpacked under another
# prefix works as well.
set(VOVEZADUVA_INSTALL_BINDIR bin)
set(VOVEZADUVA_INSTALL_DATADIR share/vovezaduva)
set(VOVEZADUVA_INSTALL_FIREBIRD_ROOT lib/vovezaduva/firebird)
file(RELATIVE_PATH VOVEZADUVA_DATA_FROM_BIN
  /${VOVEZADUVA_INSTALL_BINDIR} /${VOVEZADUVA_INSTALL_DATADIR})
file(RELATIVE_PATH VOVEZADUVA_FIREBIRD_ROOT_FROM_BIN
  /${VOVEZADUVA_INSTALL_BINDIR} /${VOVEZADUVA_INSTALL_FIREBIRD_ROOT})
