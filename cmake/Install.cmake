# What `cmake --install` puts where, as a Debian system lays a program out (the data's own rules are in
# resources/CMakeLists.txt; the folders of the program's parts are decided in cmake/InstallFolders.cmake),
# and the two Debian packages `cpack -G DEB` makes of it. The program finds its data and desktop module
# from where it stands (platform/files/InstalledLayout.h), so the tree works under any prefix and moved
# whole.
#
# Two install components, one package each:
#  - program: the command line, its data, manual page, completion and documents (vostrandimeko). It links
#    no toolkit, so a server installs it without a windowing system;
#  - desktop: the desktop module, which alone links wxWidgets and GTK, and what makes the desktop offer
#    the program: its entry, icons, AppStream metadata and the Word 2003 XML type (vostrandimeko-desktop).
# Everything installed without a component of its own (the data of resources/) is the program's: the
# top-level CMakeLists.txt makes "program" the default component.
set(install_sources ${PROJECT_SOURCE_DIR}/resources/install)

install(TARGETS vostrandimeko RUNTIME DESTINATION ${VDK_PROGRAM_INSTALL_DIR} COMPONENT program)
install(TARGETS vostrandimeko-desktop LIBRARY DESTINATION ${VDK_MODULE_INSTALL_DIR} COMPONENT desktop)

# The manual page, the change log and the README are installed compressed, as Debian keeps them.
set(compressed_dir ${CMAKE_BINARY_DIR}/compressed)
set(compressed_files)
foreach(pair "${PROJECT_SOURCE_DIR}/docs/vostrandimeko.1|vostrandimeko.1.gz"
             "${install_sources}/changelog|changelog.gz"
             "${PROJECT_SOURCE_DIR}/README.md|README.md.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(OUTPUT ${compressed_dir}/${name}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
                     COMMAND gzip -9 -n -c ${source} > ${compressed_dir}/${name}
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed_files ${compressed_dir}/${name})
endforeach()
add_custom_target(vdk_compressed_documents ALL DEPENDS ${compressed_files})
install(FILES ${compressed_dir}/vostrandimeko.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
# Each package's folder of documents holds its copyright and change log, as Debian asks of every package;
# the program's holds the README too, and leads to the user guide in the data (HTML stays uncompressed,
# beside its style sheet, where the program's Help menu opens it).
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc)
install(FILES ${compressed_dir}/changelog.gz ${install_sources}/copyright ${compressed_dir}/README.md.gz
        DESTINATION ${doc_dir}/vostrandimeko COMPONENT program)
# The link leads from the documents' folder to the data's, wherever the build put the two.
cmake_path(ABSOLUTE_PATH VDK_DATA_INSTALL_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE data_full)
file(RELATIVE_PATH user_guide ${CMAKE_INSTALL_FULL_DATAROOTDIR}/doc/vostrandimeko ${data_full}/Help)
file(CREATE_LINK ${user_guide} ${CMAKE_BINARY_DIR}/user-guide SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/user-guide DESTINATION ${doc_dir}/vostrandimeko COMPONENT program)
install(FILES ${compressed_dir}/changelog.gz ${install_sources}/copyright
        DESTINATION ${doc_dir}/vostrandimeko-desktop COMPONENT desktop)

install(FILES ${install_sources}/vostrandimeko.bash RENAME vostrandimeko
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT program)
install(FILES ${install_sources}/vostrandimeko.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT desktop)
# The AppStream metadata is named after its component's id, as AppStream asks.
file(STRINGS ${install_sources}/vostrandimeko.metainfo.xml metainfo_id REGEX "<id>[^<]+</id>")
string(REGEX REPLACE ".*<id>([^<]+)</id>.*" "\\1" metainfo_id "${metainfo_id}")
install(FILES ${install_sources}/vostrandimeko.metainfo.xml RENAME ${metainfo_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)
install(FILES ${install_sources}/vostrandimeko-mime.xml RENAME vostrandimeko.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT desktop)
install(DIRECTORY ${install_sources}/icons/hicolor DESTINATION ${VDK_ICON_INSTALL_DIR} COMPONENT desktop)
install(FILES ${install_sources}/lintian/vostrandimeko-desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        COMPONENT desktop)

# The Debian packages: `cpack -G DEB` in the build folder writes vostrandimeko_<version>_amd64.deb and
# vostrandimeko-desktop_<version>_amd64.deb. Each one's dependencies are what dpkg-shlibdeps finds its own
# files linked against, so the program's name no toolkit.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vostrandimeko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Vostrandimeko maintainers")
set(CPACK_PACKAGE_CONTACT "Vostrandimeko maintainers <maintainers@vostrandimeko.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program desktop)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders the packages make are 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME vostrandimeko)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION text)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
    "converter of Word, Excel and AppleWorks files to RTF, text and CSV\n"
    "Vostrandimeko reads Word 2007 documents (.docx, .docm, .dotx, .dotm),\n"
    "Word 2003 XML, Excel 2007 workbooks (.xlsx, .xlsm, .xltx, .xltm) and\n"
    "AppleWorks 5 and 6 documents, and writes RTF, plain text, UTF-16 text\n"
    "and CSV. It converts files and whole folders from the command line,\n"
    "many at once if asked.\n"
    "\n"
    "This package holds the command line, which needs no windowing system.\n"
    "The window to drop files on comes with vostrandimeko-desktop.")
string(JOIN "" CPACK_COMPONENT_PROGRAM_DESCRIPTION ${CPACK_COMPONENT_PROGRAM_DESCRIPTION})
# libtiff is loaded by its soname only when a TIFF picture is met, so dpkg-shlibdeps cannot see it: the
# package named after that soname, as Debian names library packages (libtiff.so.6 in libtiff6), is added.
get_target_property(picture_definitions vdk_picture COMPILE_DEFINITIONS)
string(REGEX MATCH "VDK_TIFF_LIBRARY_NAME=\"lib([^\"]+)\\.so\\.([0-9]+)\"" tiff_soname "${picture_definitions}")
if(NOT tiff_soname)
  message(FATAL_ERROR "the package cannot name libtiff's package: no soname in '${picture_definitions}'")
endif()
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "lib${CMAKE_MATCH_1}${CMAKE_MATCH_2}")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME vostrandimeko-desktop)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION x11)
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION
    "windows of the Vostrandimeko converter, and its place on the desktop\n"
    "Vostrandimeko converts Word, Excel and AppleWorks files to RTF, text and\n"
    "CSV. This package adds its windows (a main window to drop files on,\n"
    "preferences, progress and summaries, over wxWidgets and GTK), and makes\n"
    "the desktop offer the program for every kind of file it reads: its\n"
    "desktop entry, icons, AppStream metadata and the Word 2003 XML type.")
string(JOIN "" CPACK_COMPONENT_DESKTOP_DESCRIPTION ${CPACK_COMPONENT_DESKTOP_DESCRIPTION})
# The module calls into the program that loads it: only the program of the same build serves.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "vostrandimeko (= ${PROJECT_VERSION})")
# CPack gives a package that holds a shared object below /usr/lib maintainer scripts that run ldconfig.
# The module is private (no soname, loaded by its path), so there is nothing for ldconfig to do, and
# lintian warns about the call. Naming postinst and postrm as the package's own control files turns
# CPack's off; no such files exist (CPack says it adds none), so the package has no maintainer scripts.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/no-maintainer-scripts/postinst
    ${CMAKE_BINARY_DIR}/no-maintainer-scripts/postrm)
include(CPack)
