/*
 * Exposes whether the body stays solid while disabled as a bound property, and refreshes its
 * membership when that flag really changes.
 */
#include "engine/physics/static_body.h"

namespace tarvik {

StaticBody::StaticBody() = default;

void StaticBody::bind(ClassBuilder<StaticBody>& b) {
    b.property("stay_solid_when_disabled", &StaticBody::stay_solid_when_disabled,
               &StaticBody::set_stay_solid_when_disabled);
}

void StaticBody::set_stay_solid_when_disabled(bool stay) {
    if (_stay_solid == stay) return;
    _stay_solid = stay;
    _update_membership();
}

}  // namespace tarvik
