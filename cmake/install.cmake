# What `cmake --install` puts under CMAKE_INSTALL_PREFIX, in the GNU layout: the program in
# bin, its assets in share/sprung (where the program looks for them beside itself, see
# src/CMakeLists.txt), and what a desktop shows of it: an entry, icons and AppStream metadata.
include(GNUInstallDirs)

# Names the desktop entry, the icon and the metadata alike, as desktops and software centres
# match them by it.
set(SPRUNG_APP_ID org.sprung.Sprung)
# The day this version was released; moves with the version in the top-level CMakeLists.txt.
set(SPRUNG_RELEASE_DATE 2027-01-02)

install(TARGETS sprung RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Everything the game reads at run time, sounds and sprites included; the fonts come from the
# system (cmake/package.cmake names their packages).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sprung)

set(dist ${PROJECT_BINARY_DIR}/dist)
configure_file(${PROJECT_SOURCE_DIR}/dist/sprung.desktop.in ${dist}/${SPRUNG_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/sprung.metainfo.xml.in ${dist}/${SPRUNG_APP_ID}.metainfo.xml @ONLY)
install(FILES ${dist}/${SPRUNG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/${SPRUNG_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is drawn by the project's own tool at each size a desktop commonly asks for, so
# none is a blurry scale of another.
set(icons "")
foreach(size 48 64 128 256 512)
  set(icon ${dist}/icons/${size}/${SPRUNG_APP_ID}.png)
  add_custom_command(OUTPUT ${icon} COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/icons/${size}
                     COMMAND icon_maker ${size} ${icon} DEPENDS icon_maker
                     COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(sprung_icons ALL DEPENDS ${icons})
