# Checks the include lines of every source against the layers: run as
#   cmake -DROOT=<source folder> -P layering_check.cmake
# Each rule names the folders it holds for and the includes those folders must not have.
cmake_minimum_required(VERSION 3.22)

set(models common ui app sources convert extract info lang shell)
set(features common ui sources convert extract info lang shell)
set(qt_or_ffmpeg "<Q[A-Za-z]*>|<Qt[A-Za-z]*/|<qt[56]/|<lib(av|sw)[a-z]*/")

set(failures "")
# Sources in `folders` must not include what `pattern` (a regular expression on the text after
# "#include") matches, because of `why`.
function(forbid folders pattern why)
    foreach(folder IN LISTS folders)
        file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
        foreach(source IN LISTS sources)
            file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
            foreach(line IN LISTS includes)
                if(line MATCHES "include[ \t]*(${pattern})")
                    file(RELATIVE_PATH relative "${ROOT}" "${source}")
                    string(APPEND failures "${relative}: ${line}  (${why})\n")
                endif()
            endforeach()
        endforeach()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(windows "app|sources|convert|extract|info|lang|shell")
set(internals "\"video/src/|\"(buffers|ffmpeg_ptr|ffmpeg_video_file|[a-z_]+_(cursor|encoder|writer|index))\\.h\"")
forbid("${models}" "${qt_or_ffmpeg}" "the models build without Qt and FFmpeg")
forbid("${models};qt;bench" "${internals}" "only the video component and its tests see its internals")
forbid("${features}" "\"app/" "a feature folder never includes the main window's folder")
forbid("common" "\"(ui|${windows}|qt|video)/" "common/ is below every window")
forbid("ui" "\"(${windows}|qt)/" "ui/ is below every window")
forbid("video" "<Q[A-Za-z]*>|<Qt[A-Za-z]*/|\"(common|ui|qt|${windows})/" "the video component stands alone")
forbid("qt" "<lib(av|sw)[a-z]*/" "FFmpeg is private to the video component")

if(failures)
    message(FATAL_ERROR "Includes that cross the layers:\n${failures}")
endif()
message(STATUS "Every include keeps to its layer")
