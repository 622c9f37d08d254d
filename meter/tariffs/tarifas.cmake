# The tariff model with its storage, holidays and day types, and the band in
# force with the length of the next step.
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tramo.cpp ${CMAKE_CURRENT_LIST_DIR}/tramo.h
    ${CMAKE_CURRENT_LIST_DIR}/tarifas.cpp ${CMAKE_CURRENT_LIST_DIR}/tarifas.h
    ${CMAKE_CURRENT_LIST_DIR}/seleccion.cpp ${CMAKE_CURRENT_LIST_DIR}/seleccion.h
)
