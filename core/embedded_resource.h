// Resources compiled into the program, found by name and type (as a module resource would be).
#pragma once

#include <cstddef>
#include <cstdint>

// Registers bytes that stay valid for the whole run; a second registration of a name and type replaces it.
void SetEmbeddedResource(const char* name, const char* type, const uint8_t* data, size_t size);
// 1 and the bytes when a resource of that name and type is registered (names compared without case), else 0.
int FindEmbeddedResource(const char* name, const char* type, const uint8_t** data, size_t* size);
// Forgets a registration; 1 when there was one.
int RemoveEmbeddedResource(const char* name, const char* type);

// Registers at static initialisation: generated resource files define one of these.
struct EmbeddedResourceRegistrar {
    EmbeddedResourceRegistrar(const char* name, const char* type, const uint8_t* data, size_t size)
    {
        SetEmbeddedResource(name, type, data, size);
    }
};
