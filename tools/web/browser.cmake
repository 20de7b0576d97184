# The browser build: emcc with the libraries that ./web builds from Debian's
# source packages into CANNONFALL_WEB_PREFIX. Included by the top-level
# CMakeLists.txt when the toolchain is emscripten.

set(CANNONFALL_WEB_PREFIX "" CACHE PATH "Where ./web installed the browser build's libraries")
if(NOT CANNONFALL_WEB_PREFIX OR NOT EXISTS "${CANNONFALL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "CANNONFALL_WEB_PREFIX must name the libraries ./web builds (build/web/prefix)")
endif()
set(CANNONFALL_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
    "The font file bundled with the page (the one the desktop finds through fontconfig)")

# Routines hand over to each other by tail calls; the game throws and
# catches its errors as on the desktop.
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)
# What the browser's C++ library lacks (coroutine names in std, float
# conversions in <charconv>, atomic shared pointers) comes first.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/src/platform/web/compat)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/compat/atomic_shared_ptr.h")
include_directories(SYSTEM ${CANNONFALL_WEB_PREFIX}/include)
# <SDL.h> is SDL2's here, not the old SDL that emscripten's own headers hold.
include_directories(BEFORE ${CANNONFALL_WEB_PREFIX}/include/SDL2)

function(cannonfall_web_library name file)
  add_library(web::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(web::${name} PROPERTIES IMPORTED_LOCATION ${CANNONFALL_WEB_PREFIX}/lib/${file})
endfunction()
cannonfall_web_library(SDL2 libSDL2.a)
cannonfall_web_library(SDL2_ttf libSDL2_ttf.a)
cannonfall_web_library(SDL2_mixer libSDL2_mixer.a)
cannonfall_web_library(SDL2_image libSDL2_image.a)
cannonfall_web_library(freetype libfreetype.a)
cannonfall_web_library(box2d libbox2d.a)
cannonfall_web_library(sqlite3 libsqlite3.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
# One thread: worker threads need shared memory, which needs a
# cross-origin-isolated page.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

set(CANNONFALL_PLATFORM_LIBRARIES web::SDL2_ttf web::freetype web::SDL2_mixer web::SDL2_image web::SDL2
    web::box2d web::sqlite3)
set(CANNONFALL_ASSETS_PATH /assets)
# Desktop sources on what the browser has not (libcurl, threads, network
# interfaces); their browser counterparts are the *_web.cpp files beside them
# (net/) or the files of the same name in services/web/.
set(CANNONFALL_DESKTOP_ONLY_SOURCES
    "^platform/(net/(curl_http_client|curl_request|blocking_http|file_download)|services/desktop/(desktop_reachability|desktop_remote_config_requests))\\.cpp$")

# The program of the page: index.js, which loads index.wasm and index.data
# (assets/ at /assets, the font at /fonts). ./web puts the page together
# around it (tools/web/site.js).
function(cannonfall_browser_page)
  add_executable(cannonfall src/content/web/main.cpp)
  target_link_libraries(cannonfall PRIVATE cannonfall_content)
  set(page ${CMAKE_SOURCE_DIR}/tools/web)
  set_target_properties(cannonfall PROPERTIES OUTPUT_NAME index SUFFIX .js LINK_DEPENDS "${page}/address.js;${page}/pre.js;${page}/save.js;${page}/library_page.js;${page}/library_functions.json")
  target_link_options(cannonfall PRIVATE
    "SHELL:--pre-js ${page}/address.js"
    "SHELL:--pre-js ${page}/pre.js"
    "SHELL:--pre-js ${page}/save.js"
    "SHELL:--js-library ${page}/library_page.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${CANNONFALL_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    -sFETCH=1
    -sENVIRONMENT=web,node
    -sEXPORTED_RUNTIME_METHODS=FS,callMain
    # SDL's sound output asks for the functions in this file by name; one
    # wakes the browser's sound on the first touch, click or key (browsers
    # start it only then). A file, as the names start with a dollar sign.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library_functions.json")
endfunction()
