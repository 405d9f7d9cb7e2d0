# Runs at install time, after every file of the suite is in place: writes
# version.xml listing each installed file with the suite's version, in the
# form the updater writes it, so that the first update compares real
# versions. Expects QUORLEX_VERSION; reads the files installed so far from
# CMAKE_INSTALL_MANIFEST_FILES.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entries "")
foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    # The manifest names files with or without DESTDIR, by CMake version.
    if(NOT installed MATCHES "^$ENV{DESTDIR}")
        set(installed "$ENV{DESTDIR}${installed}")
    endif()
    file(RELATIVE_PATH path "${root}" "${installed}")
    # Links are not files of their own, and the record does not list itself.
    if(path MATCHES "^\\.\\./" OR path STREQUAL "version.xml" OR IS_SYMLINK "${installed}")
        continue()
    endif()
    list(APPEND entries "${path}")
endforeach()
list(REMOVE_DUPLICATES entries)
list(SORT entries)
list(LENGTH entries count)

set(files "")
foreach(path IN LISTS entries)
    if(files)
        string(APPEND files "\n\n")
    endif()
    string(APPEND files "<FILE version=\"${QUORLEX_VERSION}\">${path}</FILE>")
endforeach()
set(text "<?xml version = \"1.0\"?>\n\n<Quorlex>\n<COUNT>${count}</COUNT>\n\n<FILES>\n${files}\n</FILES>\n</Quorlex>\n\n")
message(STATUS "Installing: ${root}/version.xml (${count} files)")
file(WRITE "${root}/version.xml" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${root}/version.xml")
