/*
 * Turns a code address into the file name of the module holding it and the offset from that
 * module's base, and gives the program's own file name. Both go through fileName, which drops the
 * folder.
 */
#include "ModuleAddress.h"

#include <windows.h>

namespace {

std::wstring fileName(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the path was cut short; anything shorter is the
        // whole path.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // cut short: a long path, try again with more room
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

ModuleAddress moduleAddressOf(const void *address)
{
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    // With the reference count left unchanged, the handle needs no freeing. A failed lookup
    // returns no name and keeps the raw address as the offset.
    if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module) || module == nullptr)
        return {{}, value};
    return {fileName(module), value - reinterpret_cast<std::uintptr_t>(module)};
}

std::wstring programFileName()
{
    return fileName(nullptr);
}
