# The Debian package that `make package` builds with CPack from what
# `cmake --install` puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tomekeep)
set(CPACK_PACKAGE_VENDOR "Tomekeep Software")
set(CPACK_PACKAGE_CONTACT "Tomekeep Software <support@tomekeep.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tomekeep.example.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of the books a household owns, lends and reads")
# CPack puts the summary first and indents the lines of the description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tomekeep keeps every book of a household in one local SQLite library: title,
author, series, ISBN, publisher, format, genre, condition, lending, place,
rating and review. A searchable list stands beside a form with every detail
of the selected book. It sorts, prints a report of all books, exports them to
PDF and to spreadsheets, backs the library up, and has a command line for
imports from other catalogues, exports and backups.")
# The libraries the program links come from dpkg-shlibdeps. The report is
# laid out for Helvetica's metrics, which the URW fonts give; without them
# the columns collide.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
