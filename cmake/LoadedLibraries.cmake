# The headers of the libraries the program loads at run time instead of linking (libxlsxwriter,
# SQLite): through pkg-config on Linux, and from the folder the tool chain searches when building
# for Windows, which has no pkg-config.
foreach(library xlsxwriter sqlite3)
    add_library(cotacao_${library}_headers INTERFACE)
    if(WIN32)
        find_path(${library}_include_dir ${library}.h REQUIRED)
        target_include_directories(cotacao_${library}_headers INTERFACE ${${library}_include_dir})
    else()
        find_package(PkgConfig REQUIRED)
        pkg_check_modules(${library} REQUIRED IMPORTED_TARGET ${library})
        target_include_directories(cotacao_${library}_headers INTERFACE
                                   $<TARGET_PROPERTY:PkgConfig::${library},INTERFACE_INCLUDE_DIRECTORIES>)
    endif()
endforeach()
