# The numbered text table, the formatting helpers and the small window helpers.
target_sources(telvora_core PRIVATE
    textos.cpp textos.h
)
