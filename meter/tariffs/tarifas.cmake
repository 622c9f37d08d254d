# The tariff model with its storage, holidays and day types, and the band in
# force with the length of the next step.
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tramo.cpp ${CMAKE_CURRENT_LIST_DIR}/tramo.h
    ${CMAKE_CURRENT_LIST_DIR}/tarifas.cpp ${CMAKE_CURRENT_LIST_DIR}/tarifas.h
    ${CMAKE_CURRENT_LIST_DIR}/seleccion.cpp ${CMAKE_CURRENT_LIST_DIR}/seleccion.h
)

add_qt_test(tst_tarifas SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_tarifas.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/mundotarifas.h
            LIBS telvora_core telvora_testing)
add_qt_test(tst_seleccion SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_seleccion.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/mundotarifas.h
            LIBS telvora_core telvora_testing)

add_benchmark(bench_seleccion SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/bench_seleccion.cpp
              LIBS telvora_core telvora_testing)
