# A folder of src/ is one static library. Files ending in _win32.cpp call Win32 and are compiled
# only in the Windows build; files ending in _posix.cpp are their native counterparts.
function(brimlet_folder_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A program's entry point belongs to its executable, not to the library.
  list(FILTER sources EXCLUDE REGEX "/main_win32\\.cpp$")
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC brimlet_third_party ${ARGN})
  else()
    # A folder of headers only (so far).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE brimlet_third_party ${ARGN})
  endif()
endfunction()
