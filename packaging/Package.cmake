# The Debian package: CPack over the install rules, with the files Debian asks of every package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmark makers")
set(CPACK_PACKAGE_CONTACT "Quillmark makers <${QUILLMARK_MAKER_MAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${QUILLMARK_MAKER_HOST}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialog texts in German and the print dialog's queues come from
# packages no library links to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqscintilla2-qt6-l10n, xdg-utils")
# The first line is the summary; CPack indents the long description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "editor for source code and web pages
Quillmark edits one document per window with highlighting for fifteen
languages and a live preview of HTML. It searches and replaces with
confirmation, exports to HTML and RTF (file or clipboard), prints with
header and footer, runs a command per language with its output in a pane,
and offers snippet toolbars from plug-in files. Its interface speaks German
and English.")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian's changelog and copyright, compressed as Debian wants: best
# compression, no name or time in the gzip header.
set(_doc ${CMAKE_INSTALL_DOCDIR})
set(_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.Debian > ${_changelog}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.Debian VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${_changelog})
install(FILES ${_changelog} DESTINATION ${_doc})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright DESTINATION ${_doc})

include(CPack)
