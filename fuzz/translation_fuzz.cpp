// Translation files, read from a data folder of their own: any text loads or is refused.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/file_system.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/translation_server.h"
#include "fuzz_support.h"

namespace {
// At namespace scope because the exit handler, a lambda without captures, has to reach it.
std::string data_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvik_fuzz_tr_XXXXXX").string();
    // mkdtemp fills in the X characters in place and returns a pointer into pattern, so the name
    // is copied to data_dir before pattern goes away.
    const char* made = ::mkdtemp(pattern.data());
    tarvik::fuzz::require(made != nullptr, "cannot make a data folder");
    data_dir = made;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(data_dir, ignored);
    });
    tarvik::ResourceLoader::set_data_root(data_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    const std::string file = data_dir + "/" + TranslationServer::FOLDER + "/fuzz.json";
    FileSystem::write_bytes(file, Bytes(data, data + size));
    TranslationServer& server = TranslationServer::instance();
    // The server is one instance that outlives the run; clearing it before loading keeps a result
    // from depending on the previous input's translations.
    server.clear();
    server.load_translations();
    for (const std::string& locale : server.loaded_locales()) server.set_locale(locale);
    (void)server.translate("title");
    return 0;
}
