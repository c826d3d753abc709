// SceneTextSplice: sets one property of one node entry inside a saved scene file's text and
// leaves every other byte as it was, so hand edits made to a built scene survive a rebuild of
// its tiles. The text is read as JSON just far enough to find the spans of the node list, the
// entry and its "properties"; the new value takes the layout (one line or indented) of the
// text around it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace tarvik {

class SceneTextSplice {
public:
    enum class Outcome {
        DONE,
        /// No entry of the node list has that name and parent.
        NO_NODE,
        /// The text is not a scene: no object with a "nodes" list, or broken JSON.
        MALFORMED,
    };

    /// In `text`, the first node entry whose "name" is `name` and whose "parent" is `parent`
    /// ("." for a child of the root, "" for the root, which has none) gets `value` as its
    /// property `property`: every occurrence of the key is replaced, or the key is added to
    /// its "properties" (made when missing). `text` is changed only on DONE.
    static Outcome set_property(std::string& text, std::string_view name, std::string_view parent,
                                std::string_view property, const Variant& value);
};

}  // namespace tarvik
