# Stand-ins used by the metering engine: the modem's carrier line, the sound
# player and the dial-up networking interface.
target_sources(telvora_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/carrierprobe.cpp ${CMAKE_CURRENT_LIST_DIR}/carrierprobe.h
    ${CMAKE_CURRENT_LIST_DIR}/soundplayer.h
    ${CMAKE_CURRENT_LIST_DIR}/dialupservice.h
)

target_sources(telvora_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/qtsoundplayer.cpp ${CMAKE_CURRENT_LIST_DIR}/qtsoundplayer.h
)
