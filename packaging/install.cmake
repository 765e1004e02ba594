# Installing the program as a desktop application, and its Debian package.
#
#   cmake --install build [--prefix DIR]   (default prefix /usr/local)
#   cpack --config build/CPackConfig.cmake  (framewright_<version>_<arch>.deb)
#
# The executable goes to bin/, everything resources/ holds (language files and flags, skin,
# splash, help) to share/framewright/, where the program looks when nothing of its own lies beside
# the executable (QtPlatform::programFolder), with a desktop entry and its icon under the
# freedesktop names.
include(GNUInstallDirs)

set(FW_APP_ID framewright)
set(FW_DATA_DIR ${CMAKE_INSTALL_DATADIR}/framewright)
set(FW_ICON_SIZES 16 32 48 64 128 256)

if(FW_BUILD_GUI)
    install(TARGETS framewright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(DIRECTORY ${FW_RESOURCE_DIR}/ DESTINATION ${FW_DATA_DIR})
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/${FW_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size IN LISTS FW_ICON_SIZES)
        install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/hicolor/${size}x${size}/apps/${FW_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${FW_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

    if(FW_BUILD_TESTS)
        # Installs into a folder of the build tree and checks that every file lands where the
        # installed program looks for it.
        add_executable(framewright-resource-probe ${CMAKE_CURRENT_LIST_DIR}/resource_folder_probe.cpp)
        target_link_libraries(framewright-resource-probe PRIVATE fw_qt fw_models fw_video)
        add_test(NAME install.Tree
            COMMAND ${CMAKE_COMMAND}
                -DBUILD=${CMAKE_BINARY_DIR}
                -DSOURCE=${CMAKE_SOURCE_DIR}
                -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                -DPROBE=$<TARGET_FILE:framewright-resource-probe>
                -DAPP_ID=${FW_APP_ID}
                "-DICON_SIZES=${FW_ICON_SIZES}"
                -P ${CMAKE_CURRENT_LIST_DIR}/install_check.cmake)
        set_tests_properties(install.Tree PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp;ASAN_OPTIONS=detect_leaks=1:suppressions=${CMAKE_SOURCE_DIR}/tests/support/asan.supp")
    endif()
endif()

# The Debian package: dependencies from the shared libraries the program links (dpkg-shlibdeps),
# plus the Qt platform plugins, which Qt loads at run time and no library names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${FW_APP_ID})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KVL")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Video converter and frame extractor for AVI, MPEG and Windows Media files")
set(CPACK_PACKAGE_DESCRIPTION
    "Framewright converts lists of AVI, MPEG and WMV/ASF files into AVI, MPEG-1/2, Windows Media or RealMedia files, extracts frames as still images in eleven formats and shows the facts of a video.")
set(CPACK_PACKAGE_CONTACT "KVL Framewright <framewright@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The help and the web link open in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
