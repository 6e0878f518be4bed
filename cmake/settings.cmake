# The build settings. The choice of file is not cached, so a company's build never leaks into the next one.
set(TARVEL_SETTINGS "$ENV{TARVEL_SETTINGS}")
if(NOT TARVEL_SETTINGS)
    set(TARVEL_SETTINGS settings.json)
endif()
cmake_path(ABSOLUTE_PATH TARVEL_SETTINGS NORMALIZE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TARVEL_SETTINGS}" package.json)

file(READ "${TARVEL_SETTINGS}" settings)
foreach(key identifier adminUrl gatewayUrl downloadUrl relayUrl updaterPublicKey placeholderKey)
    string(JSON setting_${key} GET "${settings}" ${key})
endforeach()

option(TARVEL_DEVELOPMENT_SERVER "Load the page from `npx vite` instead of from the program" OFF)
if(TARVEL_DEVELOPMENT_SERVER)
    set(development_server "http://localhost:1420")
endif()

configure_file(src/base/settings.h.in generated/base/settings.h @ONLY)
include_directories("${CMAKE_BINARY_DIR}/generated")
