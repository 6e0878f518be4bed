# What lies beside the programs in an installed copy, laid out in the build tree as links.
function(tarvel_resource source name)
    set(link "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}")
    cmake_path(GET link PARENT_PATH folder)
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
endfunction()

tarvel_resource("${PROJECT_SOURCE_DIR}/marketplace/tarvel-curated" marketplace/tarvel-curated)

# Codex beside the programs, and the agent and its code-mode host once more under the names that the page looks for.
if(WIN32)
    # The programs that the installer packs, from the packaging code's cache, which fetches them the first time.
    set(triple x86_64-pc-windows-msvc)
    execute_process(
        COMMAND "${PROJECT_SOURCE_DIR}/node_modules/.bin/tsx" packaging/codex-programs.ts
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE codex_programs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" codex_programs "${codex_programs}")
else()
    set(triple x86_64-unknown-linux-musl)
    set(codex "${PROJECT_SOURCE_DIR}/node_modules/@openai/codex-linux-x64/vendor/${triple}/bin")
    set(codex_programs "${codex}/codex" "${codex}/codex-code-mode-host")
endif()

set(page_programs codex codex-code-mode-host)
foreach(program IN LISTS codex_programs)
    cmake_path(GET program FILENAME name)
    cmake_path(GET program STEM LAST_ONLY stem)
    cmake_path(GET program EXTENSION LAST_ONLY extension)
    tarvel_resource("${program}" ${name})
    if(stem IN_LIST page_programs)
        tarvel_resource("${program}" binaries/${stem}-${triple}${extension})
    endif()
endforeach()
