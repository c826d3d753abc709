// The classes of game/components that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class HealthComponent;
class HitboxComponent;
class HurtboxComponent;
class PredictionComponent;

}  // namespace tarvik
