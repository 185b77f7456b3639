# The WebView2 SDK (NuGet package Microsoft.Web.WebView2), restored once into the build folder
# by the dotnet client from a small project file; no download address is written anywhere.
# Sets BRIMLET_WEBVIEW2_SDK to the package folder when it is there.
set(BRIMLET_WEBVIEW2_VERSION 1.0.2903.40)
set(webview2_root ${CMAKE_BINARY_DIR}/webview2)
set(webview2_package ${webview2_root}/packages/microsoft.web.webview2/${BRIMLET_WEBVIEW2_VERSION})
set(webview2_header ${webview2_package}/build/native/include/WebView2.h)

if(NOT EXISTS ${webview2_header})
  find_program(DOTNET_EXECUTABLE dotnet)
  if(DOTNET_EXECUTABLE)
    file(WRITE ${webview2_root}/restore/webview2_sdk.csproj
"<Project Sdk=\"Microsoft.NET.Sdk\">
  <!-- Only restored, never built: it brings the WebView2 SDK's headers and loader. -->
  <PropertyGroup><TargetFramework>netstandard2.0</TargetFramework></PropertyGroup>
  <ItemGroup><PackageReference Include=\"Microsoft.Web.WebView2\" Version=\"${BRIMLET_WEBVIEW2_VERSION}\" /></ItemGroup>
</Project>
")
    message(STATUS "Restoring the WebView2 SDK ${BRIMLET_WEBVIEW2_VERSION} with dotnet")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1
              DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
              ${DOTNET_EXECUTABLE} restore ${webview2_root}/restore/webview2_sdk.csproj
              --packages ${webview2_root}/packages
      RESULT_VARIABLE webview2_restore_result
      OUTPUT_VARIABLE webview2_restore_output
      ERROR_VARIABLE webview2_restore_output)
    if(NOT webview2_restore_result EQUAL 0)
      set(webview2_problem "dotnet restore failed:\n${webview2_restore_output}")
    endif()
  else()
    set(webview2_problem "the dotnet client is not installed")
  endif()
endif()

if(EXISTS ${webview2_header})
  set(BRIMLET_WEBVIEW2_SDK ${webview2_package})
  # WebView2.h asks for "EventToken.h"; mingw-w64 spells it in lower case.
  set(BRIMLET_WEBVIEW2_SHIMS ${webview2_root}/shims)
  file(WRITE ${BRIMLET_WEBVIEW2_SHIMS}/EventToken.h "#include <eventtoken.h>\n")
  # The runtime version the SDK was made for, which the environment options report.
  file(STRINGS ${webview2_package}/build/native/include/WebView2EnvironmentOptions.h webview2_target
       REGEX "define CORE_WEBVIEW_TARGET_PRODUCT_VERSION")
  string(REGEX MATCH "L\"[0-9.]+\"" BRIMLET_WEBVIEW2_TARGET_VERSION "${webview2_target}")
else()
  set(BRIMLET_WEBVIEW2_SDK "")
  if(BRIMLET_WEBVIEW2_REQUIRED)
    message(FATAL_ERROR "The WebView2 SDK could not be restored: ${webview2_problem}")
  endif()
  message(WARNING "The WebView2 SDK could not be restored (${webview2_problem}); Brimlet is built "
                  "without its WebView2 page host and can show its pages only through the page bridge.")
endif()
