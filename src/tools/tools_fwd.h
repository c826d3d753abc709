// The classes of the content tools that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class LevelSceneKit;
class TileLegend;

}  // namespace tarvik
