// The classes of engine/scene that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class Node;
class SceneGraph;
class Tween;

}  // namespace tarvik
