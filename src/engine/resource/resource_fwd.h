// The classes of engine/resource that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class Resource;
class SceneAsset;
struct SceneNodeData;

}  // namespace tarvik
