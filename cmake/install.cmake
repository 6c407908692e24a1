# install.cmake - install rules at the GNUInstallDirs places: the library and its headers,
# the programs, a CMake package (tris::tris, with a version file), a pkg-config file and
# the licence.
include(CMakePackageConfigHelpers)

set(TRIS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tris)

install(TARGETS tris EXPORT trisTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# An installed program finds a shared libtris beside it, wherever the prefix is moved.
file(RELATIVE_PATH TRIS_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
foreach(program IN ITEMS tris_demo tris_trace)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/${TRIS_BIN_TO_LIB}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(EXPORT trisTargets NAMESPACE tris:: DESTINATION ${TRIS_CMAKE_DIR})
configure_package_config_file(cmake/trisConfig.cmake.in ${PROJECT_BINARY_DIR}/trisConfig.cmake
                              INSTALL_DESTINATION ${TRIS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/trisConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/trisConfig.cmake ${PROJECT_BINARY_DIR}/trisConfigVersion.cmake
        DESTINATION ${TRIS_CMAKE_DIR})

# The .pc file finds its prefix from where it lies (pkg-config's ${pcfiledir}), so that
# it stays right under `cmake --install --prefix P`, which picks the prefix after configure.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TRIS_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(TRIS_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(TRIS_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH up "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" up "${up}")
  set(TRIS_PC_PREFIX "\${pcfiledir}/${up}")
  set(TRIS_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(TRIS_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(cmake/tris.pc.in ${PROJECT_BINARY_DIR}/tris.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tris.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
