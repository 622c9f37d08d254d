# The settings record with its load from and save to the store.
target_sources(telvora_core PRIVATE
    configuracion.cpp configuracion.h
)
