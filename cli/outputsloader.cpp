// zorvan-calc's outputs: the module loaded on first use.
#include "cli/outputsloader.h"

#include "runtime/exceptions.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr const char *kModule = "zorvan-calc-outputs.so";

// The folders to look in: the installed module's, then the program's own (the build tree).
std::vector<std::filesystem::path> moduleFolders()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = program.parent_path();
    return {folder / ZORVAN_OUTPUTS_FROM_BINDIR, folder};
}

const CommandOutputs &load()
{
    std::string failure = "見つかりません";
    for (const std::filesystem::path &folder : moduleFolders()) {
        const std::filesystem::path module = folder / kModule;
        std::error_code error;
        if (!std::filesystem::is_regular_file(module, error))
            continue;
        // Never closed: the outputs live until the program ends.
        void *handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = dlerror();
            break;
        }
        using Entry = const CommandOutputs *(*)();
        if (const auto entry = reinterpret_cast<Entry>(dlsym(handle, "zorvanCommandOutputs")))
            return *entry();
        failure = dlerror();
        break;
    }
    throw Exception(std::string("描画とダウンロードと測定記録のモジュール ") + kModule + " を読み込めません（" + failure
                    + "）");
}

} // namespace

const CommandOutputs &loadedOutputs()
{
    static const CommandOutputs &outputs = load();
    return outputs;
}
