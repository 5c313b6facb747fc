# The web build, configured with Emscripten's toolchain (tools/web-build): the game and the web
# platform linked into pegloom.js and pegloom.wasm, beside the page (web/) and the packed assets.
# Its libraries come from tools/web-deps, built with em++ from Debian's sources.

set(PEGLOOM_WEB_DEPS "$ENV{HOME}/.cache/pegloom-web-deps/prefix" CACHE PATH
    "The prefix tools/web-deps built the web build's libraries into")
if(NOT EXISTS ${PEGLOOM_WEB_DEPS}/lib/libfreetype.a)
  message(FATAL_ERROR "no web libraries in ${PEGLOOM_WEB_DEPS}: run tools/web-deps first")
endif()

add_compile_options(-Wall -Wextra -pthread)
# Clang's -Wall also flags the nodes' init(...) overloads that hide Node::init(); GCC's, which the
# native build uses, does not, and both compile the same code.
add_compile_options(-Wno-overloaded-virtual)
add_link_options(-pthread)

# Header-only libraries come from the machine's Debian packages; each gets a folder of its own,
# so the host's other headers stay out of sight.
set(HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HOST_HEADERS})
file(CREATE_LINK /usr/include/rapidjson ${HOST_HEADERS}/rapidjson SYMBOLIC)

# The engine without the other platforms; the web platform carries out HTTP transfers through
# the browser in place of libcurl.
pegloom_sources(ENGINE_SOURCES engine)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX
     "/engine/platform/(desktop|android|egl|headless)/|/engine/net/CurlSession\\.cpp$|/engine/host/UrlOpener\\.cpp$")
add_library(pegloom_engine STATIC ${ENGINE_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/web/StbImplementation.c)
target_include_directories(pegloom_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(pegloom_engine SYSTEM PUBLIC
  ${PEGLOOM_WEB_DEPS}/include ${PEGLOOM_WEB_DEPS}/include/freetype2 ${PEGLOOM_WEB_DEPS}/include/harfbuzz
  ${HOST_HEADERS} /usr/include/stb)
target_compile_definitions(pegloom_engine PUBLIC PEGLOOM_SOURCE_DIR="/")
target_link_directories(pegloom_engine PUBLIC ${PEGLOOM_WEB_DEPS}/lib)
target_link_libraries(pegloom_engine PUBLIC curl harfbuzz freetype thai datrie sqlite3 pugixml png z lz4)

pegloom_sources(GAME_SOURCES app puzzle progress gameplay menus effects leaderboard publisher)
# The command line is the desktop's and the headless runner's.
list(FILTER GAME_SOURCES EXCLUDE REGEX "/app/(main|WebMain|CommandLine)\\.cpp$")
add_library(pegloom_game STATIC ${GAME_SOURCES})
target_link_libraries(pegloom_game PUBLIC pegloom_engine utf8proc)

# The assets in two packs (tools/web-packs.py): the first screens' (what the game reads before it
# first asks whether an asset has arrived, as a headless run traced it), which the page waits for,
# and the rest, which downloads while those screens run. The page installs both; their names are
# content-hashed, so the browser's HTTP cache keeps them and they need no copy in IndexedDB.
set(PEGLOOM_FIRST_SCREEN_TRACE "" CACHE FILEPATH
    "The assets the game reads before it first asks whether one has arrived (pegloom --trace-assets; tools/web-build makes it)")
if(NOT EXISTS "${PEGLOOM_FIRST_SCREEN_TRACE}")
  message(FATAL_ERROR "no asset trace \"${PEGLOOM_FIRST_SCREEN_TRACE}\": build the web version with tools/web-build")
endif()
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
set(FILE_PACKAGER /usr/share/emscripten/tools/file_packager.py)
set(WEB_PACKS ${CMAKE_CURRENT_SOURCE_DIR}/tools/web-packs.py)
set(PACK_OUTPUTS)
foreach(pack first rest)
  list(APPEND PACK_OUTPUTS ${CMAKE_BINARY_DIR}/pegloom-${pack}.data ${CMAKE_BINARY_DIR}/pegloom-${pack}.js.metadata)
endforeach()
add_custom_command(
  OUTPUT ${PACK_OUTPUTS}
  COMMAND python3 ${WEB_PACKS} ${PEGLOOM_FIRST_SCREEN_TRACE} ${CMAKE_CURRENT_SOURCE_DIR}/assets
          ${CMAKE_BINARY_DIR} ${FILE_PACKAGER}
          # where platform.pre.js points libthai (LIBTHAI_DICTDIR); its first use is a Thai line
          # after the loading screen
          ${PEGLOOM_WEB_DEPS}/share/thbrk.tri@/usr/share/libthai/thbrk.tri
  DEPENDS ${ASSET_FILES} ${FILE_PACKAGER} ${WEB_PACKS} ${PEGLOOM_FIRST_SCREEN_TRACE}
  COMMENT "Packing the assets")
add_custom_target(pegloom_assets DEPENDS ${PACK_OUTPUTS})

add_executable(pegloom app/WebMain.cpp)
target_link_libraries(pegloom PRIVATE pegloom_game)
add_dependencies(pegloom pegloom_assets)
target_link_options(pegloom PRIVATE
  -sENVIRONMENT=web,worker -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=512MB -sPTHREAD_POOL_SIZE=4 -sFETCH=1
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/web/platform.pre.js)
set_property(TARGET pegloom APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/web/platform.pre.js)
set_target_properties(pegloom PROPERTIES SUFFIX ".js")
