// Poolable: the optional hooks of a node that Pools hands out and takes back. A pooled scene's
// root implements it when it must reset itself; Pools finds it with dynamic_cast.
#pragma once

namespace tarvik {

class Poolable {
public:
    virtual ~Poolable() = default;

    /// The node is attached and running again: at the end of the frame in which it was taken,
    /// after the caller configured it.
    virtual void on_pool_spawn() {}
    /// The node is being given back; it is still active while this runs.
    virtual void on_pool_release() {}
};

}  // namespace tarvik
