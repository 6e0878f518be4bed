# Compiles a text file in: after `#include "embedded/NAME.h"`, with NAME the file's name without its ending,
# the `std::string_view` called `constant` holds its content.
function(tarvel_embed_text target constant file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" content)
    cmake_path(GET file STEM name)
    set(folder "${CMAKE_BINARY_DIR}/embedded/${target}")
    file(CONFIGURE OUTPUT "${folder}/embedded/${name}.h" @ONLY CONTENT [[
#pragma once
#include <string_view>
namespace tarvel {
inline constexpr std::string_view @constant@ = R"embedded(@content@)embedded";
}
]])
    target_include_directories(${target} PRIVATE "${folder}")
endfunction()

# Compiles in the Mozilla list of root certificates. It comes from the files of the ca-certificates package, never from
# the machine's trust store, which holds whatever its administrator has added.
function(tarvel_embed_mozilla_roots target)
    file(GLOB certificates CONFIGURE_DEPENDS /usr/share/ca-certificates/mozilla/*.crt)
    if(NOT certificates)
        message(FATAL_ERROR "The package ca-certificates is not installed.")
    endif()
    foreach(certificate ${certificates})
        file(READ "${certificate}" pem)
        string(APPEND roots "${pem}")
    endforeach()
    set(bundle "${CMAKE_BINARY_DIR}/mozilla_roots.pem")
    file(CONFIGURE OUTPUT "${bundle}" CONTENT "${roots}" @ONLY)
    tarvel_embed_text(${target} kMozillaRoots "${bundle}")
endfunction()

# Builds the page, and compiles it in as the table behind `embedded_assets`.
function(tarvel_embed_page target)
    file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS ui/*)
    list(FILTER page_sources EXCLUDE REGEX "\\.test\\.ts$")
    set(page "${CMAKE_BINARY_DIR}/page")
    set(table "${CMAKE_BINARY_DIR}/embedded/assets.cpp")
    add_custom_command(
        OUTPUT "${table}"
        COMMAND env "TARVEL_SETTINGS=${TARVEL_SETTINGS}" node_modules/.bin/vite build --outDir "${page}" --logLevel warn
        COMMAND node scripts/embed-page.mjs "${page}" "${table}"
        DEPENDS ${page_sources} vite.config.ts package-lock.json scripts/embed-page.mjs "${TARVEL_SETTINGS}"
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        COMMENT "Building the page"
        VERBATIM)
    target_sources(${target} PRIVATE "${table}")
    set_source_files_properties("${table}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
