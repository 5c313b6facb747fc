# `cmake --install build --prefix PREFIX`: the game, its assets, the launcher entry, the icon in
# every size of the icon theme, the AppStream metadata and the services program when it was
# built. The installed
# game finds its assets at ../share/pegloom from its own executable.

set(PEGLOOM_APP_ID io.pegloom.Pegloom)
set(PEGLOOM_HOMEPAGE "https://pegloom.io/" CACHE STRING "The game's home page, named in its AppStream metadata")
set(PEGLOOM_SCREENSHOT_URL "https://pegloom.io/screenshots" CACHE STRING
    "Where the pictures of docs/ are published, for the AppStream metadata")

install(TARGETS pegloom RUNTIME DESTINATION bin)
# `./run` builds only the game: an install after it installs what was built.
install(TARGETS pegloom-services RUNTIME DESTINATION bin OPTIONAL)
# The leaderboard's score bounds for our puzzles' boards (pegloom-services --score-bounds).
install(FILES dist/leaderboard-score-bounds.json DESTINATION share/pegloom-services RENAME score-bounds.json)
install(DIRECTORY assets/ DESTINATION share/pegloom)
install(FILES dist/${PEGLOOM_APP_ID}.desktop DESTINATION share/applications)
install(DIRECTORY dist/icons/ DESTINATION share/icons)
configure_file(dist/${PEGLOOM_APP_ID}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${PEGLOOM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${PEGLOOM_APP_ID}.metainfo.xml DESTINATION share/metainfo)
