find_package(PkgConfig REQUIRED)

# On Linux, libcurl is one of our own build, which scripts/build makes first.
if(NOT WIN32)
    execute_process(
        COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/build-libraries" linux --prefix
        OUTPUT_VARIABLE tarvel_linux_libraries
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{PKG_CONFIG_PATH} "${tarvel_linux_libraries}/lib/pkgconfig:$ENV{PKG_CONFIG_PATH}")
endif()
find_package(Threads REQUIRED)

# tarvel_library(NAME PKG-CONFIG-MODULES...) defines lib::NAME.
function(tarvel_library name)
    pkg_check_modules(pkg_${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${ARGN})
    add_library(lib::${name} ALIAS PkgConfig::pkg_${name})
endfunction()

tarvel_library(brotli libbrotlidec)
tarvel_library(curl libcurl)
tarvel_library(fmt fmt)
tarvel_library(json nlohmann_json)
tarvel_library(openssl libssl libcrypto)
tarvel_library(simdjson simdjson)
tarvel_library(sqlite sqlite3)
tarvel_library(toml tomlplusplus)
tarvel_library(utf8proc libutf8proc)

add_library(lib::system INTERFACE IMPORTED)
if(WIN32)
    target_link_libraries(lib::system INTERFACE advapi32 bcrypt crypt32 iphlpapi mswsock ole32 shell32 uuid ws2_32)
    add_library(lib::desktop INTERFACE IMPORTED)
    target_link_libraries(lib::desktop INTERFACE comdlg32 shlwapi)
else()
    tarvel_library(desktop webkit2gtk-4.1 ayatana-appindicator3-0.1 libsecret-1)
endif()
