# Versions the game reports with `sprung --version` that no header carries.
#
# Debian's Recast/Detour package has no version macro, CMake config or
# pkg-config file: a pkg-config file wins where one exists (a from-source
# install), else the Debian package is asked, else the version is unknown.
set(SPRUNG_RECAST_VERSION "unknown")
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(SPRUNG_RECAST_PC QUIET recastnavigation)
endif()
if(SPRUNG_RECAST_PC_FOUND AND SPRUNG_RECAST_PC_VERSION)
  set(SPRUNG_RECAST_VERSION "${SPRUNG_RECAST_PC_VERSION}")
else()
  find_program(SPRUNG_DPKG_QUERY dpkg-query)
  if(SPRUNG_DPKG_QUERY)
    execute_process(COMMAND ${SPRUNG_DPKG_QUERY} -W "-f=\${Version}\\n" librecast-dev
                    OUTPUT_VARIABLE recast_version RESULT_VARIABLE recast_status ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(recast_status EQUAL 0 AND recast_version)
      # One line per installed architecture; the first will do. The epoch and
      # the Debian revision are packaging, not the library's version.
      string(REGEX REPLACE "\n.*" "" recast_version "${recast_version}")
      string(REGEX REPLACE "^[0-9]+:" "" recast_version "${recast_version}")
      string(REGEX REPLACE "-[^-]*$" "" recast_version "${recast_version}")
      set(SPRUNG_RECAST_VERSION "${recast_version}")
    endif()
  endif()
endif()
