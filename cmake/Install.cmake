# What `cmake --install` puts where, as a Debian system lays a program out (the data's own rules are in
# resources/CMakeLists.txt), and the Debian package `cpack -G DEB` makes of it. The program finds its
# data and desktop module from where it stands (platform/files/InstalledLayout.h), so the tree works
# under any prefix and moved whole.
include(GNUInstallDirs)
set(install_sources ${PROJECT_SOURCE_DIR}/resources/install)

install(TARGETS vostrandimeko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A private module, not a library others link: lib/vostrandimeko/, which the program searches.
install(TARGETS vostrandimeko-desktop LIBRARY DESTINATION lib/vostrandimeko)

# The manual page and the package's change log are installed compressed, as Debian keeps them.
set(compressed_dir ${CMAKE_BINARY_DIR}/compressed)
set(compressed_files)
foreach(pair "${PROJECT_SOURCE_DIR}/docs/vostrandimeko.1|vostrandimeko.1.gz"
             "${install_sources}/changelog|changelog.gz")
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
install(FILES ${compressed_dir}/vostrandimeko.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_dir}/changelog.gz ${install_sources}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(FILES ${install_sources}/vostrandimeko.bash RENAME vostrandimeko
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${install_sources}/vostrandimeko.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${install_sources}/vostrandimeko.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${install_sources}/vostrandimeko-mime.xml RENAME vostrandimeko.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${install_sources}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package: `cpack -G DEB` in the build folder writes vostrandimeko_<version>_amd64.deb. Its
# dependencies are what dpkg-shlibdeps finds the program and its module linked against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vostrandimeko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Vostrandimeko maintainers")
set(CPACK_PACKAGE_CONTACT "Vostrandimeko maintainers <maintainers@vostrandimeko.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter of Word, Excel and AppleWorks files to RTF, text and CSV")
set(CPACK_PACKAGE_DESCRIPTION
    "Vostrandimeko reads Word 2007 documents (.docx, .docm, .dotx, .dotm),\n"
    "Word 2003 XML, Excel 2007 workbooks (.xlsx, .xlsm, .xltx, .xltm) and\n"
    "AppleWorks 5 and 6 documents, and writes RTF, plain text, UTF-16 text\n"
    "and CSV. It converts files and whole folders from the command line,\n"
    "many at once if asked, and offers a window to drop files on where a\n"
    "desktop is available.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libtiff is loaded by its soname only when a TIFF picture is met, so dpkg-shlibdeps cannot see it: the
# package named after that soname, as Debian names library packages (libtiff.so.6 in libtiff6), is added.
get_target_property(picture_definitions vdk_picture COMPILE_DEFINITIONS)
string(REGEX MATCH "VDK_TIFF_LIBRARY_NAME=\"lib([^\"]+)\\.so\\.([0-9]+)\"" tiff_soname "${picture_definitions}")
if(NOT tiff_soname)
  message(FATAL_ERROR "the package cannot name libtiff's package: no soname in '${picture_definitions}'")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "lib${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders the package makes are 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
