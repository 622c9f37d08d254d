# The connection dialog and the new-connection wizard (windows), with the
# checks of the fields they edit (logic).
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/camposconexion.cpp ${CMAKE_CURRENT_LIST_DIR}/camposconexion.h
)
target_sources(telvora_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/entornoconexiones.h
    ${CMAKE_CURRENT_LIST_DIR}/twips.h
    ${CMAKE_CURRENT_LIST_DIR}/controlesconexion.cpp ${CMAKE_CURRENT_LIST_DIR}/controlesconexion.h
    ${CMAKE_CURRENT_LIST_DIR}/frmconexion.cpp ${CMAKE_CURRENT_LIST_DIR}/frmconexion.h
    ${CMAKE_CURRENT_LIST_DIR}/frmasistente.cpp ${CMAKE_CURRENT_LIST_DIR}/frmasistente.h
)

add_qt_test(tst_frmconexion GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_frmconexion.cpp
            LIBS telvora_ui telvora_testing)
add_qt_test(tst_frmasistente GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_frmasistente.cpp
            LIBS telvora_ui telvora_testing)

# Only for tools/screenshots/conexiones.sh: one window of this piece on a fresh store.
add_executable(telvora-conexiones-shot EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/tests/conexionesshot.cpp)
target_link_libraries(telvora-conexiones-shot PRIVATE telvora_ui)
