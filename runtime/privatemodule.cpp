// A module found in its installed folder or beside the program, opened with dlopen, its entry
// looked up, and the reason said where either fails.
#include "runtime/privatemodule.h"

#include "runtime/exceptions.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Empty when the program's own path cannot be read; the caller then reports the module as not
// found.
std::vector<std::filesystem::path> moduleFolders(const char *fromProgramFolder)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = program.parent_path();
    return {folder / fromProgramFolder, folder};
}

// dlerror() is null where nothing failed: an entry whose address is null.
std::string dynamicLinkerError()
{
    const char *error = dlerror();
    return error ? error : "入口がありません";
}

} // namespace

void *privateModuleEntry(const char *module, const char *entry, const char *fromProgramFolder, const std::string &what)
{
    std::string failure = "見つかりません";
    for (const std::filesystem::path &folder : moduleFolders(fromProgramFolder)) {
        const std::filesystem::path file = folder / module;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            continue;
        // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first
        // call.
        void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = dynamicLinkerError();
            break;
        }
        dlerror(); // an earlier failure is not this one's
        if (void *address = dlsym(handle, entry))
            return address;
        failure = dynamicLinkerError();
        break;
    }
    throw Exception(
        std::string(what).append(" ").append(module).append(" を読み込めません（").append(failure).append("）"));
}
