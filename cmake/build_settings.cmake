# Build settings baked into the program: where updates come from, the key they are signed with,
# the product's web site, and the version (the project's own, from project() above).
#
# The defaults build a program that never looks for updates: brimlet.example is a reserved name
# that resolves nowhere, and with no key the updater does not check. A release build sets all
# three, with the public half of the key that signs its published update files:
#   cmake --preset windows -DBRIMLET_WEB_ADDRESS=https://... -DBRIMLET_UPDATE_PUBLIC_KEY=...
set(BRIMLET_WEB_ADDRESS "https://brimlet.example" CACHE STRING
    "The product's web site (the uninstall entry's support link)")
set(BRIMLET_UPDATE_URL "${BRIMLET_WEB_ADDRESS}/updates/windows/version.json" CACHE STRING
    "The update feed's address (https)")
set(BRIMLET_UPDATE_PUBLIC_KEY "" CACHE STRING
    "Ed25519 public key of the update files: 32 bytes in standard Base64 with padding (44 characters); empty for none")
set(BRIMLET_WEBVIEW2_DOWNLOAD_ADDRESS "https://developer.microsoft.com/microsoft-edge/webview2/" CACHE STRING
    "The page Brimlet offers to open when the WebView2 runtime is missing")

# These values are pasted into a JSON text and C string literals, so only plain addresses and
# Base64 are let through.
foreach(var BRIMLET_WEB_ADDRESS BRIMLET_UPDATE_URL BRIMLET_WEBVIEW2_DOWNLOAD_ADDRESS)
  if(NOT ${var} MATCHES "^https://[A-Za-z0-9._~:/?#@!$&'()*+,;=%-]+$")
    message(FATAL_ERROR "${var} must be an https address without quotes, spaces or backslashes: '${${var}}'")
  endif()
endforeach()
if(NOT BRIMLET_UPDATE_PUBLIC_KEY STREQUAL "" AND
   NOT BRIMLET_UPDATE_PUBLIC_KEY MATCHES "^[A-Za-z0-9+/]+=$")
  message(FATAL_ERROR "BRIMLET_UPDATE_PUBLIC_KEY must be 32 bytes in standard Base64 with padding")
endif()
string(LENGTH "${BRIMLET_UPDATE_PUBLIC_KEY}" key_length)
if(NOT key_length EQUAL 0 AND NOT key_length EQUAL 44)
  message(FATAL_ERROR "BRIMLET_UPDATE_PUBLIC_KEY must be 44 characters, not ${key_length}")
endif()
# The last character holds four bits of the key and two that must be zero: any other spelling is
# a second name for the same bytes and would slip past the list below.
if(NOT key_length EQUAL 0 AND NOT BRIMLET_UPDATE_PUBLIC_KEY MATCHES "[AEIMQUYcgkosw048]=$")
  message(FATAL_ERROR "BRIMLET_UPDATE_PUBLIC_KEY is not canonical Base64 (its last bits must be zero)")
endif()
# The points of small order, and the same points written with y not reduced: with such a key a
# signature can be made without any secret. The program refuses them too when it loads the key.
set(small_order_keys
  "AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=" "7P///////////////////////////////////////38="
  "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=" "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAIA="
  "JuiVj8KyJ7BFw/SJ8u+Y8NXfrAXTxjM5sTgCiG1T/AU=" "JuiVj8KyJ7BFw/SJ8u+Y8NXfrAXTxjM5sTgCiG1T/IU="
  "xxdqcD1N2E+6PAt2DRBnDyogU/osOczGTsf9d5KsA3o=" "xxdqcD1N2E+6PAt2DRBnDyogU/osOczGTsf9d5KsA/o="
  "7f///////////////////////////////////////38=" "7f////////////////////////////////////////8="
  "7v///////////////////////////////////////38=" "7v////////////////////////////////////////8=")
if(BRIMLET_UPDATE_PUBLIC_KEY IN_LIST small_order_keys)
  message(FATAL_ERROR "BRIMLET_UPDATE_PUBLIC_KEY is a point of small order, which no signing key has")
endif()
if(NOT PROJECT_VERSION MATCHES "^[0-9.]*$")
  message(FATAL_ERROR "The project version must be numbers and dots: '${PROJECT_VERSION}'")
endif()

# The version resource wants four numbers.
foreach(part MAJOR MINOR PATCH TWEAK)
  set(BRIMLET_VERSION_${part} "${PROJECT_VERSION_${part}}")
  if(BRIMLET_VERSION_${part} STREQUAL "")
    set(BRIMLET_VERSION_${part} 0)
  endif()
endforeach()

set(BRIMLET_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_version.h.in
               ${BRIMLET_GENERATED_INCLUDE}/system/build_version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${BRIMLET_GENERATED_INCLUDE}/system/build_settings.h @ONLY)
