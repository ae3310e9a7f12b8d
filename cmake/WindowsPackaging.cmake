# What the Windows program needs beside it, installed with it into one folder: Qt's libraries and
# the plugins it loads, the compiler's run-time libraries, the DLLs loaded at run time
# (libxlsxwriter, SQLite), Qt's Portuguese texts, and qt.conf, which tells Qt to look for all of
# them there. `cmake --install` gives the folder the installer packs (scripts/windows).
set(qt_libraries Core Gui Widgets PrintSupport)
foreach(library ${qt_libraries})
    install(FILES $<TARGET_FILE:Qt6::${library}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# Thread model and all: the very files the program was linked against.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_path}")
        find_file(runtime_path_${runtime} ${runtime} PATHS /usr/x86_64-w64-mingw32/lib NO_CMAKE_FIND_ROOT_PATH REQUIRED)
        set(runtime_path ${runtime_path_${runtime}})
    endif()
    install(FILES ${runtime_path} DESTINATION .)
endforeach()

foreach(dll libxlsxwriter.dll libsqlite3-0.dll)
    find_file(loaded_${dll} ${dll} PATH_SUFFIXES bin REQUIRED)
    install(FILES ${loaded_${dll}} DESTINATION .)
endforeach()

set(COTACAO_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Qt's .qm files (Debian's qt6-translations-l10n)")
install(FILES ${COTACAO_QT_TRANSLATIONS}/qtbase_pt_BR.qm DESTINATION translations)
install(FILES ${PROJECT_SOURCE_DIR}/data/windows/qt.conf DESTINATION .)

# The copies of the run-time libraries lose their symbols as the program does (libstdc++ goes
# from 24 MB to 2 MB).
install(CODE "
    file(GLOB installed_dlls \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(dll \${installed_dlls})
        execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \${dll})
    endforeach()
")
