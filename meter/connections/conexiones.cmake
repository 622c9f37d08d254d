# The connections register: the connection record and its stored form, the
# register with the records of the run, and billing periods.
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/accionesaplicacion.h
    ${CMAKE_CURRENT_LIST_DIR}/conexion.cpp ${CMAKE_CURRENT_LIST_DIR}/conexion.h
    ${CMAKE_CURRENT_LIST_DIR}/conexiones.cpp ${CMAKE_CURRENT_LIST_DIR}/conexiones.h
    ${CMAKE_CURRENT_LIST_DIR}/periodos.cpp ${CMAKE_CURRENT_LIST_DIR}/periodos.h
)
