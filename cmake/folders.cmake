# The .cpp files in `folder` and below it.
function(tarvel_sources variable folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# tarvel_folder(NAME [LIBRARIES...] [PRIVATE LIBRARIES...]) makes src/NAME a library on top of the one declared before.
function(tarvel_folder name)
    tarvel_sources(sources src/${name})
    list(FILTER sources EXCLUDE REGEX "/src/app/main.cpp$|/src/platform/[a-z]+/desktop/")
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "/src/platform/linux/")
    else()
        list(FILTER sources EXCLUDE REGEX "/src/platform/windows/")
    endif()
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${folder_above} ${ARGN})
    set(folder_above ${name} PARENT_SCOPE)

    # The include path shows this folder alone rather than all of src/, so that a wrong arrow does not compile.
    set(includes "${CMAKE_BINARY_DIR}/include/${name}")
    file(MAKE_DIRECTORY "${includes}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${name}" "${includes}/${name}" SYMBOLIC)
    target_include_directories(${name} PUBLIC "${includes}")
endfunction()
