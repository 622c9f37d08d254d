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

# The first start on a new store, on a real X server: under xvfb-run when it
# is installed (the test skips without a display).
add_executable(tst_primerarranque ${CMAKE_CURRENT_LIST_DIR}/tests/tst_primerarranque.cpp)
target_link_libraries(tst_primerarranque PRIVATE Qt6::Test telvora_ui telvora_testing)
find_program(TELVORA_XVFB_RUN xvfb-run)
if(TELVORA_XVFB_RUN)
  add_test(NAME tst_primerarranque COMMAND ${TELVORA_XVFB_RUN} -a -s "-screen 0 1024x768x24 -nolisten tcp"
           $<TARGET_FILE:tst_primerarranque>)
else()
  add_test(NAME tst_primerarranque COMMAND tst_primerarranque)
endif()
set(primer_home ${CMAKE_CURRENT_BINARY_DIR}/tst_primerarranque.home)
file(MAKE_DIRECTORY ${primer_home}/run)
set_tests_properties(tst_primerarranque PROPERTIES TIMEOUT 120 ENVIRONMENT
    "HOME=${primer_home};XDG_CONFIG_HOME=${primer_home}/.config;XDG_DATA_HOME=${primer_home}/.local/share;XDG_RUNTIME_DIR=${primer_home}/run;LC_ALL=C.UTF-8;QT_QPA_PLATFORM=xcb")
