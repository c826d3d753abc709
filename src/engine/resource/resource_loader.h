// ResourceLoader: finds packaged files under the data folder and loads them into shared,
// cached resources. A resource is named by its extension-less path relative to the data
// folder ("resources/weapons/shotgun"); loading a path twice gives the same object.
//
// The data folder is $TARVIK_DATA_DIR when set, else the folder the build was configured with;
// tests point it at a temporary folder with set_data_root.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/resource/resource.h"
#include "engine/resource/resource_format_loader.h"

namespace tarvik {

class ResourceLoader {
public:
    /// Largest file read whole, in bytes (a built level scene stays far below it).
    static constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;

    static std::filesystem::path data_root();
    /// Uses another data folder and empties the cache.
    static void set_data_root(std::filesystem::path root);
    /// Back to $TARVIK_DATA_DIR or the configured folder; empties the cache.
    static void reset_data_root();

    /// The file for `path` with the first of `extensions` (".png", tried in order) that
    /// exists; a path that already ends in one of them is also tried as it is. Empty when
    /// there is none or the path is invalid.
    static std::filesystem::path find_file(std::string_view path,
                                           const std::vector<std::string>& extensions);
    /// True when some registered format has a file for `path`.
    static bool exists(std::string_view path);
    /// Names of the regular files in a data folder ("en.json"), sorted by byte value; names
    /// that are not valid path segments are left out. Empty for a missing folder.
    static std::vector<std::string> list(std::string_view folder);
    /// Reads a whole file of at most MAX_FILE_BYTES; logs "<who>: ..." and returns false when
    /// it cannot.
    static bool read_file(const std::filesystem::path& file, std::string& out, const char* who);

    /// The resource at `path`, from the cache or loaded by the first registered format that
    /// has a file for it. Null (with an error line) when the path is invalid, no file exists
    /// or the file is unusable; failures are not cached. A path given with the extension of a
    /// registered format names the same resource as without it ("assets/x.png" is "assets/x").
    static std::shared_ptr<Resource> load(std::string_view path);
    /// load() for a resource of class T; null (with an error line) for another class.
    template <class T>
    static std::shared_ptr<T> load_as(std::string_view path) {
        std::shared_ptr<Resource> resource = load(path);
        if (!resource) return nullptr;
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(resource);
        if (!typed) {
            Log::error("ResourceLoader: %s is a %s, not a %s", resource->path().c_str(),
                       resource->class_name().c_str(), T::static_class_name());
        }
        return typed;
    }
    /// A data record of class T (a JSON file whose "type" is T or a subclass).
    template <class T>
    static std::shared_ptr<T> load_record(std::string_view path) {
        return load_as<T>(path);
    }

    /// The cached resource at `path`, or null when it has not been loaded.
    static std::shared_ptr<Resource> cached(std::string_view path);
    /// Forgets the cached resource at `path` (after a tool rewrote its file).
    static void forget(std::string_view path);
    /// Forgets every cached resource (holders keep theirs alive).
    static void clear_cache();
    /// Adds a file format; formats are asked in registration order, after the built-in JSON
    /// format for scenes and records.
    static void add_format(std::unique_ptr<ResourceFormatLoader> format);
};

}  // namespace tarvik
