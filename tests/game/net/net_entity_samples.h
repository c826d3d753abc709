// Entities for the capture and snapshot tests: a positioned node with the "Visual" child that
// the registry takes as the mark of an entity.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/render/transformable.h"
#include "engine/scene/node.h"

namespace tarvik::testing {

inline Transformable* add_sample_entity(Node& parent, const std::string& name, Vector2 at) {
    auto* root = parent.add_new_child<Transformable>();
    root->set_name(name);
    root->set_position(at);
    root->add_new_child<Transformable>()->set_name("Visual");
    return root;
}

}  // namespace tarvik::testing
