# What lies beside the programs in an installed copy, laid out in the build tree as links.
function(tarvel_resource source name)
    set(link "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}")
    cmake_path(GET link PARENT_PATH folder)
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
endfunction()

tarvel_resource("${PROJECT_SOURCE_DIR}/marketplace/tarvel-curated" marketplace/tarvel-curated)

if(NOT WIN32)
    set(triple x86_64-unknown-linux-musl)
    set(codex "${PROJECT_SOURCE_DIR}/node_modules/@openai/codex-linux-x64/vendor/${triple}/bin")
    foreach(program codex codex-code-mode-host)
        tarvel_resource("${codex}/${program}" ${program})
        tarvel_resource("${codex}/${program}" binaries/${program}-${triple})
    endforeach()
endif()
