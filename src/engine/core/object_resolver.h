// ObjectResolver: how a Variant's object handle meets the live objects. Core knows no Object
// class, so the object module's table installs itself here when the first object registers;
// until then no handle resolves, which is right, since no object lives.
#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

class Object;

struct ObjectResolver {
    /// The live object with this id, or nullptr.
    Object* (*find)(uint64_t id);
    uint64_t (*id_of)(const Object& object);
    std::string (*class_name_of)(const Object& object);

    static void install(const ObjectResolver* resolver);
    /// The installed table, or nullptr while none is.
    static const ObjectResolver* installed();
};

}  // namespace tarvik
