# Installs the build tree BUILD into PREFIX and checks that the files land where the installed
# program looks for them:
#   cmake -DBUILD=... -DSOURCE=... -DPREFIX=... -DPROBE=... -DAPP_ID=... -DICON_SIZES=...
#         -P install_check.cmake
cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE "${PREFIX}")
file(MAKE_DIRECTORY "${PREFIX}")
# Every rule installs into the default component; naming it makes the install write its list of
# installed files as install_manifest_Unspecified.txt, so that install_manifest.txt of a real
# install, which the uninstall reads, stays as it is.
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" --component Unspecified
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The install failed (${result}):\n${output}")
endif()

set(failures "")
function(expect_file relative)
    if(NOT EXISTS "${PREFIX}/${relative}" OR IS_DIRECTORY "${PREFIX}/${relative}")
        set(failures "${failures}not installed: ${relative}\n" PARENT_SCOPE)
    endif()
endfunction()

expect_file(bin/framewright)
# Every file of resources/ (language files and flags, skin, splash, help) in the data folder.
file(GLOB_RECURSE resources RELATIVE "${SOURCE}/resources" "${SOURCE}/resources/*")
if(NOT resources)
    string(APPEND failures "resources/ is empty\n")
endif()
foreach(resource IN LISTS resources)
    expect_file(share/framewright/${resource})
endforeach()
foreach(name English German French Spanish)
    expect_file(share/framewright/Language/${name}.ini)
    expect_file(share/framewright/Language/${name}.bmp)
endforeach()
expect_file(share/applications/${APP_ID}.desktop)
foreach(size IN LISTS ICON_SIZES)
    expect_file(share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
expect_file(share/icons/hicolor/scalable/apps/${APP_ID}.svg)

# Nothing but the program beside the executable: its files live in the data folder.
file(GLOB beside RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*")
if(NOT beside STREQUAL "framewright")
    string(APPEND failures "bin/ holds more than the program: ${beside}\n")
endif()

# The desktop entry starts the installed program by its name and shows the installed icon.
set(entry "${PREFIX}/share/applications/${APP_ID}.desktop")
if(EXISTS "${entry}")
    file(STRINGS "${entry}" exec REGEX "^Exec=")
    file(STRINGS "${entry}" icon REGEX "^Icon=")
    if(NOT exec MATCHES "^Exec=framewright( |$)")
        string(APPEND failures "the desktop entry does not start framewright: ${exec}\n")
    endif()
    if(NOT icon STREQUAL "Icon=${APP_ID}")
        string(APPEND failures "the desktop entry's icon is not ${APP_ID}: ${icon}\n")
    endif()
    find_program(VALIDATE desktop-file-validate REQUIRED)
    execute_process(COMMAND "${VALIDATE}" "${entry}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR output MATCHES "error")
        string(APPEND failures "desktop-file-validate: ${output}\n")
    endif()
endif()

# The program's own lookup, run from the installed program's folder, finds the data folder.
get_filename_component(probe_name "${PROBE}" NAME)
file(COPY "${PROBE}" DESTINATION "${PREFIX}/bin")
execute_process(COMMAND "${PREFIX}/bin/${probe_name}"
    RESULT_VARIABLE result OUTPUT_VARIABLE found ERROR_VARIABLE errors
    OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE "${PREFIX}/bin/${probe_name}")
file(REAL_PATH "${PREFIX}/share/framewright" wanted)
if(NOT result EQUAL 0)
    string(APPEND failures "the resource probe failed (${result}): ${errors}\n")
elseif(NOT EXISTS "${found}")
    string(APPEND failures "the program looks in ${found}, which does not exist (wanted ${wanted})\n")
else()
    file(REAL_PATH "${found}" found)
    if(NOT found STREQUAL wanted)
        string(APPEND failures "the installed program looks in ${found}, not in ${wanted}\n")
    elseif(NOT EXISTS "${found}/Language/German.ini")
        string(APPEND failures "no Language/German.ini in ${found}\n")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "Install tree under ${PREFIX}:\n${failures}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "Every installed file is where the program looks for it")
