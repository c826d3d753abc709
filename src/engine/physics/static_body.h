// StaticBody: a solid that does not move by itself (it may be moved by code). It can be told to
// stay solid while its processing is disabled, so scenery that a disabled entity carries keeps
// blocking bodies.
#pragma once

#include "engine/physics/physics_object.h"

namespace tarvik {

class StaticBody : public PhysicsObject {
    TARVIK_CLASS(StaticBody, PhysicsObject)

public:
    StaticBody();
    static void bind(ClassBuilder<StaticBody>& b);

    PhysicsKind physics_kind() const override { return PhysicsKind::STATIC_BODY; }

    bool stay_solid_when_disabled() const { return _stay_solid; }
    void set_stay_solid_when_disabled(bool stay);

protected:
    bool _stays_when_disabled() const override { return _stay_solid; }

private:
    bool _stay_solid = false;
};

}  // namespace tarvik
