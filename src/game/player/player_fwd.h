// The classes of game/player that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class Player;

}  // namespace tarvik
