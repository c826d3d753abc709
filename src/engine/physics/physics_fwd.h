// The classes of engine/physics that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class Collider;
class OverlapArea;
class PhysicsObject;
class PhysicsWorld;
class RayCast;

}  // namespace tarvik
