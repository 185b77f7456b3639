# Libraries from Debian packages, for both builds.
#
# Header-only libraries reach the cross compiler through a folder of links in the build tree:
# /usr/include itself must never be on its path, since glibc's headers would shadow mingw's.
set(BRIMLET_INC ${CMAKE_BINARY_DIR}/inc)
file(MAKE_DIRECTORY ${BRIMLET_INC})
foreach(dir rapidjson stb boost)
  if(NOT EXISTS ${BRIMLET_INC}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${BRIMLET_INC}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(brimlet_third_party INTERFACE)
target_include_directories(brimlet_third_party SYSTEM INTERFACE ${BRIMLET_INC})
target_compile_definitions(brimlet_third_party INTERFACE RAPIDJSON_HAS_STDSTRING=1)

# libgcrypt (SHA-256 now, Ed25519 for updates later).
find_library(GCRYPT_LIB gcrypt REQUIRED)
find_library(GPG_ERROR_LIB gpg-error REQUIRED)
add_library(brimlet_gcrypt INTERFACE)
if(WIN32)
  # Static archives; gpg-error wants winsock.
  target_link_libraries(brimlet_gcrypt INTERFACE
    ${CMAKE_FIND_ROOT_PATH}/lib/libgcrypt.a ${CMAKE_FIND_ROOT_PATH}/lib/libgpg-error.a ws2_32)
else()
  target_link_libraries(brimlet_gcrypt INTERFACE ${GCRYPT_LIB} ${GPG_ERROR_LIB})
endif()

# GoogleTest: Debian's prebuilt libraries natively, built from its sources for Windows.
if(WIN32)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own CMake defines the GTest:: aliases.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
