#pragma once

#include <cstdint>
#include <string>

// Where a code address lies: the file name of the module holding it (no folder) and its offset from the
// module's start, as error texts give them. An address in no module keeps itself as the offset and no name.
struct ModuleAddress {
    std::wstring moduleName;
    std::uintptr_t offset = 0;
};

ModuleAddress moduleAddressOf(const void *address);

// The file name of the program itself, no folder.
std::wstring programFileName();
