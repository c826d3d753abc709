// NetEntity: settings that an entity scene places as a direct child of its root. Its presence
// alone makes the root a replicated entity; it may name the display items to replicate, keep
// the entity in every snapshot, or make clients step from sample to sample.
#pragma once

#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class NetEntity : public Node {
    TARVIK_CLASS(NetEntity, Node)

public:
    static void bind(ClassBuilder<NetEntity>& b);

    /// Paths relative to the root of the display items to replicate after the root itself;
    /// empty: every display item under the root's child "Visual".
    std::vector<std::string> net_paths;
    /// Sent in every snapshot, wherever the entity stands.
    bool always_relevant = false;
    /// False: clients show each sample unchanged until the next one.
    bool interpolate = true;
};

}  // namespace tarvik
