# A build for Windows made on Linux runs its test programs under Wine: CTest puts the wrapper
# written here in front of every test whose command is one of our programs. It gives Wine its own
# prefix and no dialogs, and finds Qt's, the libraries' and the compiler's DLLs where the build
# found them, without copying any of them beside the programs.
set(COTACAO_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix CACHE PATH "The Wine prefix the Windows tests run in")

# A Linux path as a Windows program under Wine reaches it: drive Z: is the root. Qt would take
# "/work/..." only while the current drive is Z:, which a test that changes folder does not keep.
function(cotacao_wine_path out path)
    set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

get_target_property(qt_core_dll Qt6::Core LOCATION)
get_filename_component(qt_bin ${qt_core_dll} DIRECTORY)
get_filename_component(qt_prefix ${qt_bin} DIRECTORY)
find_file(cotacao_sqlite_dll libsqlite3-0.dll PATH_SUFFIXES bin REQUIRED)
get_filename_component(deps_bin ${cotacao_sqlite_dll} DIRECTORY)
set(wine_path "")
foreach(folder ${qt_bin} ${deps_bin} /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
    string(REPLACE "/" "\\" folder "Z:${folder}")
    list(APPEND wine_path "${folder}")
endforeach()
string(JOIN ";" COTACAO_WINEPATH ${wine_path})
cotacao_wine_path(COTACAO_WINE_QT_PLUGINS ${qt_prefix}/plugins)
configure_file(${PROJECT_SOURCE_DIR}/tests/windows/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)

# The program loads libxlsxwriter and SQLite from its own folder only, by their whole paths: the test
# programs are built into one folder with copies of the two.
set(COTACAO_WINE_TEST_BIN ${PROJECT_BINARY_DIR}/tests/bin)
find_file(cotacao_xlsxwriter_dll libxlsxwriter.dll PATH_SUFFIXES bin REQUIRED)
file(COPY ${cotacao_sqlite_dll} ${cotacao_xlsxwriter_dll} DESTINATION ${COTACAO_WINE_TEST_BIN})

# The offscreen platform on Windows reads its fonts from one folder, not from its subfolders: the
# Liberation faces (metric twins of Arial, Times New Roman and Courier New) and DejaVu, gathered
# by links that Wine follows.
set(COTACAO_WINE_FONTS ${PROJECT_BINARY_DIR}/wine-fonts)
file(GLOB font_files /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf)
if(NOT font_files)
    message(FATAL_ERROR "The Windows tests need fonts-liberation2 and fonts-dejavu-core")
endif()
file(REMOVE_RECURSE ${COTACAO_WINE_FONTS})
file(MAKE_DIRECTORY ${COTACAO_WINE_FONTS})
foreach(font ${font_files})
    get_filename_component(name ${font} NAME)
    file(CREATE_LINK ${font} ${COTACAO_WINE_FONTS}/${name} SYMBOLIC)
endforeach()
