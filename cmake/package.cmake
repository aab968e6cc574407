# The Debian package, made by CPack from the install rules (cmake/install.cmake):
# `cpack --config build/<preset>/CPackConfig.cmake`, or scripts/package for the whole way from
# a fresh clone. Installs under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sprung)
set(CPACK_PACKAGE_VENDOR "The Sprung developers")
# No real address yet: .invalid can never be delivered to, so nobody is mailed by mistake.
set(CPACK_PACKAGE_CONTACT "The Sprung developers <sprung@sprung.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D racing game with spring pads, for touch screens")
set(CPACK_PACKAGE_DESCRIPTION
    "Two to ten runners race along a track; spring pads lock a runner and launch it, and the\n"
    "finish row decides who wins. Played in portrait with touch, mouse, keyboard or gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links are read off the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program opens by path and no linker sees: the fonts it draws text with
# (/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf) and its icons from
# (/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf). The package test checks every
# font path in the sources against this list.
set(SPRUNG_FONT_PACKAGES fonts-dejavu-core fonts-font-awesome)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${SPRUNG_FONT_PACKAGES}")
# GL programs do not depend on a driver, but without Mesa's there is no window to play in
# (headless play needs none).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
