/*
 * Maps extension-less paths to files under a root folder, reads them through the registered
 * formats and caches the results. load strips a known extension, tries the cache, refuses a path
 * that is already being loaded, then lets the first format with a matching file read it. That read
 * may call load again for resources the file refers to, so the cache, the formats and the list of
 * running loads sit in one shared state that nested calls see.
 */
#include "engine/resource/resource_loader.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "engine/resource/json_resource_format.h"
#include "engine/resource/resource_path.h"

#ifndef TARVIK_DATA_DIR
// Used when the build defines no folder. It is relative, so it is resolved against the working
// directory.
#define TARVIK_DATA_DIR "data"
#endif

namespace tarvik {

namespace {

struct LoaderState {
    std::filesystem::path root;
    // Keyed by extension-less path. The transparent comparison lets a string_view be looked up
    // without building a string.
    std::map<std::string, std::shared_ptr<Resource>, std::less<>> cache;
    std::vector<std::unique_ptr<ResourceFormatLoader>> formats;
    /// Paths being loaded right now, to refuse a file that needs itself.
    std::vector<std::string> loading;
};

std::filesystem::path default_root() {
    // An empty value counts as unset and falls back to the built-in folder.
    const std::string env = Platform::env("TARVIK_DATA_DIR");
    return env.empty() ? std::filesystem::path(TARVIK_DATA_DIR) : std::filesystem::path(env);
}

// Never destroyed: resources are Objects, and objects held by statics may still unregister
// while the program exits.
LoaderState& state() {
    static LoaderState* instance = [] {
        auto* s = new LoaderState();
        s->root = default_root();
        s->formats.push_back(std::make_unique<JsonResourceFormat>());
        return s;
    }();
    return *instance;
}

bool is_file(const std::filesystem::path& file) {
    // The error_code overload reports failure instead of throwing, so a missing or unreadable
    // entry simply counts as no file.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

bool ends_with_any(std::string_view path, const std::vector<std::string>& extensions) {
    return std::any_of(extensions.begin(), extensions.end(),
                       [path](const std::string& ext) { return path.ends_with(ext); });
}

/// The identity of a resource is its extension-less path: "assets/x.png" names "assets/x".
std::string_view without_known_extension(std::string_view path) {
    for (const auto& format : state().formats) {
        for (const std::string& ext : format->extensions()) {
            // The strict size test keeps a path that is nothing but an extension from becoming
            // empty. The result is a view into the caller's text and must not outlive it.
            if (path.size() > ext.size() && path.ends_with(ext)) {
                return path.substr(0, path.size() - ext.size());
            }
        }
    }
    return path;
}

}  // namespace

std::filesystem::path ResourceLoader::data_root() {
    return state().root;
}

void ResourceLoader::set_data_root(std::filesystem::path root) {
    state().root = std::move(root);
    // Cache keys are relative to the root, so entries from the old folder would otherwise answer
    // for files in the new one.
    clear_cache();
}

void ResourceLoader::reset_data_root() {
    set_data_root(default_root());
}

std::filesystem::path ResourceLoader::find_file(std::string_view path,
                                                const std::vector<std::string>& extensions) {
    if (!ResourcePath::check(path, "ResourceLoader")) return {};
    const std::filesystem::path& root = state().root;
    for (const std::string& ext : extensions) {
        // The extension is appended, not replaced: for ".png", "assets/x.png" is first tried as
        // "assets/x.png.png" and only afterwards as given.
        std::filesystem::path candidate = root / (std::string(path) + ext);
        if (is_file(candidate)) return candidate;
    }
    if (ends_with_any(path, extensions)) {
        std::filesystem::path as_given = root / std::string(path);
        if (is_file(as_given)) return as_given;
    }
    return {};
}

bool ResourceLoader::exists(std::string_view path) {
    if (!ResourcePath::is_valid(path)) return false;
    // A cached resource counts as existing even if its file has since gone.
    if (cached(path)) return true;
    for (const auto& format : state().formats) {
        if (!find_file(path, format->extensions()).empty()) return true;
    }
    return false;
}

std::vector<std::string> ResourceLoader::list(std::string_view folder) {
    std::vector<std::string> names;
    if (!ResourcePath::check(folder, "ResourceLoader")) return names;
    const std::filesystem::path dir = state().root / std::string(folder);
    FileResult<std::vector<std::string>> entries = FileSystem::list(dir.string());
    if (!entries) return names;
    for (std::string& name : entries.value) {
        // Hidden files (".gitkeep") are not resources.
        if (name.starts_with('.') || !ResourcePath::is_valid_segment(name)) continue;
        if (!is_file(dir / name)) continue;
        names.push_back(std::move(name));
    }
    // Sorted again here: the order is part of what callers rely on, whatever lists it.
    std::sort(names.begin(), names.end());
    return names;
}

bool ResourceLoader::read_file(const std::filesystem::path& file, std::string& out,
                               const char* who) {
    FileResult<std::string> text = FileSystem::read_text(file.string(), MAX_FILE_BYTES);
    if (!text) {
        Log::error("%s: cannot read %s (%s)", who, file.string().c_str(), text.error.c_str());
        return false;
    }
    out = std::move(text.value);
    return true;
}

std::shared_ptr<Resource> ResourceLoader::load(std::string_view path) {
    if (!ResourcePath::check(path, "ResourceLoader")) return nullptr;
    path = without_known_extension(path);
    if (std::shared_ptr<Resource> hit = cached(path)) return hit;

    LoaderState& s = state();
    const std::string key(path);
    // A resource enters the cache only after its format returns, so the cache cannot stop a cycle.
    // If record A refers to B and B back to A, the inner load of A stops here with null; B is
    // finished without that reference, and then A completes.
    if (std::find(s.loading.begin(), s.loading.end(), key) != s.loading.end()) {
        Log::error("ResourceLoader: %s refers to itself while loading", key.c_str());
        return nullptr;
    }
    for (const auto& format : s.formats) {
        const std::filesystem::path file = find_file(path, format->extensions());
        if (file.empty()) continue;
        s.loading.push_back(key);
        std::shared_ptr<Resource> resource = format->load(key, file);
        s.loading.pop_back();
        // The first format that has a file decides: if it cannot read it, later formats are not
        // tried. Nothing is cached, so the next call reads the file again.
        if (!resource) return nullptr;
        // The path is set only after the format returns, so path() is still empty while fields are
        // being applied.
        resource->set_path(key);
        s.cache.insert_or_assign(key, resource);
        return resource;
    }
    Log::error("ResourceLoader: no file for %s in %s", key.c_str(), s.root.string().c_str());
    return nullptr;
}

std::shared_ptr<Resource> ResourceLoader::cached(std::string_view path) {
    const LoaderState& s = state();
    const auto it = s.cache.find(without_known_extension(path));
    return it == s.cache.end() ? nullptr : it->second;
}

void ResourceLoader::forget(std::string_view path) {
    LoaderState& s = state();
    const auto it = s.cache.find(without_known_extension(path));
    // Only the cache's share is dropped, so holders keep the old object and the next load makes a
    // new one.
    if (it != s.cache.end()) s.cache.erase(it);
}

void ResourceLoader::clear_cache() {
    state().cache.clear();
}

void ResourceLoader::add_format(std::unique_ptr<ResourceFormatLoader> format) {
    if (format) state().formats.push_back(std::move(format));
}

}  // namespace tarvik
