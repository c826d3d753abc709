// Resource: a shared, read-only piece of packaged data (a scene, a data record, a texture),
// named by its extension-less path under the data folder. The loader caches resources by that
// path, so every holder of "resources/weapons/shotgun" shares one object.
#pragma once

#include <memory>
#include <string>

#include "engine/object/object.h"

namespace tarvik {

// Shared ownership can be recovered from a plain pointer (a property set from an object
// handle keeps the resource alive); resources are always made as shared_ptr.
class Resource : public Object, public std::enable_shared_from_this<Resource> {
    TARVIK_CLASS(Resource, Object)

public:
    Resource() = default;

    /// The path the resource was loaded from ("scenes/player/player"); empty for resources
    /// made in code or embedded in a scene file.
    const std::string& path() const { return _path; }
    /// Set by the loader once; resources are identified by it everywhere.
    void set_path(std::string path) { _path = std::move(path); }

private:
    std::string _path;
};

}  // namespace tarvik
