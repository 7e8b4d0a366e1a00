# The Debian package (CPack's DEB generator): the executable and its encoder link in
# /usr/lib/sigilora, a link to the executable in /usr/bin, the starter files of the program
# folder in /usr/share/sigilora, and the desktop integration of dist/linux.
# Packaging installs what the build made; it does not build everything again (tests, benchmarks).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(SIGILORA_LINUX_DIR ${PROJECT_SOURCE_DIR}/dist/linux)
set(staged ${CMAKE_BINARY_DIR}/package-files)

file(MAKE_DIRECTORY ${staged})
file(CREATE_LINK ../lib/sigilora/sigilora ${staged}/sigilora SYMBOLIC)
file(CREATE_LINK ../../bin/zint ${staged}/gebzint SYMBOLIC)

find_program(GZIP_EXECUTABLE gzip REQUIRED)
foreach(doc sigilora.1 changelog)
  add_custom_command(OUTPUT ${staged}/${doc}.gz
    COMMAND ${GZIP_EXECUTABLE} -9nc ${SIGILORA_LINUX_DIR}/${doc} > ${staged}/${doc}.gz
    DEPENDS ${SIGILORA_LINUX_DIR}/${doc})
endforeach()
add_custom_target(sigilora_package_docs ALL DEPENDS ${staged}/sigilora.1.gz ${staged}/changelog.gz)

install(TARGETS sigilora RUNTIME DESTINATION lib/sigilora)
install(FILES ${staged}/gebzint DESTINATION lib/sigilora)
install(FILES ${staged}/sigilora DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/dist/param.txt ${PROJECT_SOURCE_DIR}/dist/font.txt ${PROJECT_SOURCE_DIR}/dist/pre2print.lrf
              ${PROJECT_SOURCE_DIR}/dist/roll-50x30.lrf
        DESTINATION share/sigilora)
install(FILES ${SIGILORA_LINUX_DIR}/sigilora.desktop DESTINATION share/applications)
install(FILES ${SIGILORA_LINUX_DIR}/org.example.sigilora.metainfo.xml DESTINATION share/metainfo)
install(FILES ${SIGILORA_LINUX_DIR}/sigilora.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${SIGILORA_LINUX_DIR}/icons/sigilora-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME sigilora.png)
endforeach()
install(FILES ${staged}/sigilora.1.gz DESTINATION share/man/man1)
install(FILES ${staged}/changelog.gz ${SIGILORA_LINUX_DIR}/copyright DESTINATION share/doc/sigilora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sigilora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_CONTACT "Sigilora developers <developers@sigilora.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepare and print labels that carry a QR symbol")
# CPack puts the summary above this as the package's synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Sigilora keeps a list of label records, each with a code, a quantity and
lines of information, and prints them as labels that carry the code as a
QR symbol drawn by zint. Label designs on the common label sheets, preview,
designer, printing with calibration per printer, PDF, an HTML sheet of
labels and CSV exchange. Jobs run without the window too, for scripts and
stock systems. The program speaks Indonesian.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from dpkg-shlibdeps; the rest is run or loaded, not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "zint, qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "glabels-data")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
