// The classes of game/bosses that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class ArenaBoss;
class ArenaBossPart;
class MachineBoss;
class MachineBossPart;

}  // namespace tarvik
