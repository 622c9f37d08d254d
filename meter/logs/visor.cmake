# The log viewer: reading, totalling and rewriting a log (core) and its
# window (ui).
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/visorlog.cpp ${CMAKE_CURRENT_LIST_DIR}/visorlog.h
)
target_sources(telvora_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/frmlog.cpp ${CMAKE_CURRENT_LIST_DIR}/frmlog.h
)

add_qt_test(tst_frmlog GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_frmlog.cpp
            LIBS telvora_ui telvora_testing)
