# The Debian package (cpack -G DEB, or scripts/package): every field of its metadata lives here,
# its copyright and changelog beside this file.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fivegame)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The FiveGame developers <fivegame@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five in a row for two players at one computer")
# Lines of the long description are wrapped here: CPack keeps them as they are.
set(CPACK_PACKAGE_DESCRIPTION
    "Two people take turns clicking the empty cells of a grid; whoever lines up five
or more stones in a row, a column or a diagonal wins. A settings dialog changes
the size of the board, up to 2147483647 cells each way, and the colours of the
grid and of both players' stones.

The game's texts are in Chinese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# Control files 0644 whatever the umask; CPack's staging folders follow the umask, so
# scripts/package and the test set 022.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The libraries the program links come from dpkg-shlibdeps. What it needs without linking is
# named here: every caption is Chinese, so without a CJK font nothing can be read; without
# Qt's translations only Qt's own dialogs fall back to English. The X11 platform plugin comes
# with libqt6gui6 (qt6-qpa-plugins holds only VNC and touch plugins on Debian 12).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-wqy-zenhei | fonts-noto-cjk")
# Recommended: Qt's Wayland platform plugin, without which a Wayland desktop shows the game
# through XWayland instead of natively.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

# Only the package carries these: a plain cmake --install needs no Debian changelog.
set(FIVEGAME_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
fivegame_gzip(debian_changelog ${FIVEGAME_DEBIAN_DIR}/changelog)
install(FILES ${FIVEGAME_DEBIAN_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${FIVEGAME_DEBIAN_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME}
        COMPONENT debian EXCLUDE_FROM_ALL)

# One package holding the program's files and the Debian-only ones above.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)

include(CPack)
