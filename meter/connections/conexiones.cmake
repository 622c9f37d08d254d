# The connections register: the connection record and its stored form, the
# register with the records of the run, and billing periods.
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/accionesaplicacion.h
    ${CMAKE_CURRENT_LIST_DIR}/conexion.cpp ${CMAKE_CURRENT_LIST_DIR}/conexion.h
    ${CMAKE_CURRENT_LIST_DIR}/conexiones.cpp ${CMAKE_CURRENT_LIST_DIR}/conexiones.h
    ${CMAKE_CURRENT_LIST_DIR}/periodos.cpp ${CMAKE_CURRENT_LIST_DIR}/periodos.h
)

add_qt_test(tst_periodos SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_periodos.cpp
            LIBS telvora_core telvora_testing)

add_qt_test(tst_conexiones SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_conexiones.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/mundoregistro.h
            LIBS telvora_core telvora_testing)

add_benchmark(bench_grabatotales SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/bench_grabatotales.cpp
              LIBS telvora_core)
