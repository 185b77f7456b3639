# A Brimlet.exe built from the app library into `folder`: windowed, static (the toolchain links
# statically); its manifest, its icon, the window's picture, its version and the WebView2 loader
# `loader` (a WebView2Loader.dll; none when empty) in its resources. `dev_tools` turns on the web views'
# developer tools. The release program is one; a test build carrying another loader is another.
function(brimlet_program target folder loader dev_tools)
  set(app ${PROJECT_SOURCE_DIR}/src/app)
  set(resources ${app}/resources)
  add_executable(${target} WIN32 ${app}/main_win32.cpp ${resources}/brimlet.rc)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME Brimlet RUNTIME_OUTPUT_DIRECTORY ${folder})
  # windres looks for the pictures named in brimlet.rc on the include path.
  target_include_directories(${target} PRIVATE ${resources})
  set_source_files_properties(${resources}/brimlet.rc PROPERTIES OBJECT_DEPENDS
    "${resources}/brimlet.manifest;${resources}/brimlet.ico;${resources}/window-256.png;${resources}/resource_ids.h")
  if(loader)
    set(loader_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_webview2_loader.rc)
    file(GENERATE OUTPUT ${loader_rc}
         CONTENT "#include \"resource_ids.h\"\nBRIMLET_IDR_WEBVIEW2_LOADER RCDATA \"${loader}\"\n")
    target_sources(${target} PRIVATE ${loader_rc})
    set_source_files_properties(${loader_rc} PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${loader}")
  endif()
  if(dev_tools)
    target_compile_definitions(${target} PRIVATE BRIMLET_WEBVIEW2_DEV_TOOLS=1)
  endif()
  target_link_libraries(${target} PRIVATE brimlet_app)
  # The static libraries bring their debug sections, which a loader may map with the image;
  # a release keeps none of them (the executable drops from about 11 MB to 3.5 MB).
  target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)
endfunction()
