# Where `cmake --install` puts the program's parts, decided once, from GNUInstallDirs: a build configured
# with -DCMAKE_INSTALL_BINDIR, -DCMAKE_INSTALL_DATADIR or -DCMAKE_INSTALL_LIBDIR moves them, and every side
# follows the same values:
#  - the install rules (resources/CMakeLists.txt for the data, cmake/Install.cmake for the rest);
#  - the program, which finds its parts from where it stands (platform/files/InstalledLayout.h), through the
#    configured header platform/files/BuiltInstallFolders.h in the build folder;
#  - scripts/check-install.sh, through install-folders.txt in the build folder (name=value lines).
# Each value is relative to the install's prefix, or a path from the root when the build was given one.
include(GNUInstallDirs)
set(VDK_PROGRAM_INSTALL_DIR ${CMAKE_INSTALL_BINDIR})
set(VDK_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/vostrandimeko)
# A private module, not a library others link: a folder of its own below the libraries.
set(VDK_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/vostrandimeko)
set(VDK_ICON_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/icons)

set(VDK_CONFIGURED_DIR ${CMAKE_BINARY_DIR}/configured)
# Each value as the text of a C++ string literal.
foreach(folder PROGRAM DATA MODULE ICON)
  string(REPLACE "\\" "\\\\" literal "${VDK_${folder}_INSTALL_DIR}")
  string(REPLACE "\"" "\\\"" VDK_${folder}_INSTALL_DIR_LITERAL "${literal}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/platform/files/BuiltInstallFolders.h.in
               ${VDK_CONFIGURED_DIR}/platform/files/BuiltInstallFolders.h @ONLY)
# What check-install.sh checks besides: the other folders the install rules use.
string(JOIN "\n" install_folders
  "program=${VDK_PROGRAM_INSTALL_DIR}" "data=${VDK_DATA_INSTALL_DIR}" "module=${VDK_MODULE_INSTALL_DIR}"
  "icons=${VDK_ICON_INSTALL_DIR}" "datadir=${CMAKE_INSTALL_DATADIR}" "mandir=${CMAKE_INSTALL_MANDIR}"
  "docdir=${CMAKE_INSTALL_DATAROOTDIR}/doc" "")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/install-folders.txt CONTENT "${install_folders}")
