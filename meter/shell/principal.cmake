# Start-up and exit, the main window and its splash, the single-instance
# guard and the platform probes; the widget, start-up and end-to-end tests.
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/sistema.cpp ${CMAKE_CURRENT_LIST_DIR}/sistema.h
)
target_sources(telvora_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/instanciaunica.cpp ${CMAKE_CURRENT_LIST_DIR}/instanciaunica.h
    ${CMAKE_CURRENT_LIST_DIR}/frmsplash.cpp ${CMAKE_CURRENT_LIST_DIR}/frmsplash.h
    ${CMAKE_CURRENT_LIST_DIR}/frmprincipal.cpp ${CMAKE_CURRENT_LIST_DIR}/frmprincipal.h
    ${CMAKE_CURRENT_LIST_DIR}/aplicacion.cpp ${CMAKE_CURRENT_LIST_DIR}/aplicacion.h
)

add_qt_test(tst_frmprincipal SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_frmprincipal.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/mundoprincipal.h
            LIBS telvora_ui telvora_testing GUI)
target_compile_definitions(tst_frmprincipal PRIVATE MUESTRA_REG="${CMAKE_CURRENT_LIST_DIR}/tests/data/muestra.reg")

add_qt_test(tst_arranque SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_arranque.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/mundoprincipal.h
            LIBS telvora_ui telvora_testing GUI)
target_compile_definitions(tst_arranque PRIVATE MUESTRA_REG="${CMAKE_CURRENT_LIST_DIR}/tests/data/muestra.reg")

# A key pressed on an X display, for the end-to-end test and the screenshots.
add_executable(xpulsa ${CMAKE_CURRENT_LIST_DIR}/tests/xpulsa.cpp)
target_link_libraries(xpulsa PRIVATE Qt6::Core)

# The real program under Xvfb: skipped where Xvfb or openbox is missing.
add_qt_test(tst_e2e_telvora SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_e2e_telvora.cpp LIBS Qt6::Core)
target_compile_definitions(tst_e2e_telvora PRIVATE
    MUESTRA_REG="${CMAKE_CURRENT_LIST_DIR}/tests/data/muestra.reg"
    TELVORA32="$<TARGET_FILE:telvora32>"
    TELVORA_REG="$<TARGET_FILE:telvora-reg>"
    XPULSA="$<TARGET_FILE:xpulsa>")
add_dependencies(tst_e2e_telvora telvora32 telvora-reg xpulsa)
set_tests_properties(tst_e2e_telvora PROPERTIES TIMEOUT 120)
