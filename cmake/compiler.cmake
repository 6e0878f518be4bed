set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-g1 -D_GLIBCXX_ASSERTIONS")
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

# Our files are short and the libraries' headers are long, so a folder compiled as one unit takes a sixth of the time.
# The price: two files of one folder cannot both have a private name.
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 0)

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # GCC 12 raises these falsely inside std::string and std::optional.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    # Clang finds GCC 12's own library using what C++23 deprecates.
    add_compile_options(-Wno-deprecated-declarations)
endif()

if(WIN32)
    set(system windows)
    add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
    add_link_options(-Wl,--gc-sections,--dynamicbase,--high-entropy-va,--nxcompat -s)
    # In C++23, GCC 12 may emit type_info's operator==, which its static library for Windows defines as well.
    # The Linux build still refuses any duplicate of our own.
    add_link_options(-Wl,--allow-multiple-definition)
else()
    set(system linux)
    add_link_options(-fuse-ld=mold -Wl,--as-needed)
endif()

if(TARVEL_SANITIZERS)
    add_compile_options(-fsanitize=${TARVEL_SANITIZERS} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${TARVEL_SANITIZERS})
    if(TARVEL_SANITIZERS MATCHES thread AND CMAKE_CXX_COMPILER_ID STREQUAL GNU)
        # Boost.Asio fences its handlers with atomic_thread_fence, which ThreadSanitizer does not model; its queues
        # are locked as well, so the fence orders nothing that TSan would miss.
        add_compile_options(-Wno-tsan)
    endif()
endif()

# For clang's libFuzzer: every library reports the branches it takes, and is optimised a little to be run often.
option(TARVEL_FUZZ "Build the fuzz targets of fuzz/ for libFuzzer" OFF)
if(TARVEL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link -O1)
endif()

# With paths relative to the checkout, every checkout on the machine shares one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 "${CCACHE}")
endif()
