# The metering engine: the call clock, the tick, call start and end and the
# detection modes, with the interface the main window implements.
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/reloj.cpp ${CMAKE_CURRENT_LIST_DIR}/reloj.h
    ${CMAKE_CURRENT_LIST_DIR}/medidor.cpp ${CMAKE_CURRENT_LIST_DIR}/medidor.h
    ${CMAKE_CURRENT_LIST_DIR}/vistamedidor.h
)

add_qt_test(tst_reloj SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_reloj.cpp
            LIBS telvora_core telvora_testing)

add_qt_test(tst_carrierprobe SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_carrierprobe.cpp
            LIBS telvora_core)

add_qt_test(tst_medidor SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_medidor.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/mundo.h ${CMAKE_CURRENT_LIST_DIR}/tests/dobles.h
            ${CMAKE_CURRENT_LIST_DIR}/tests/vistagrabadora.h
            LIBS telvora_core telvora_testing)

add_benchmark(bench_tick SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/bench_tick.cpp
              LIBS telvora_core telvora_testing)

add_qt_test(tst_qtsoundplayer SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_qtsoundplayer.cpp
            LIBS telvora_ui GUI)
