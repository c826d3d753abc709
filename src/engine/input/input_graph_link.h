// InputGraphLink: counts a graph's physics steps and frames into an Input, so that "just
// pressed" follows the graph's stepping. It lives as long as the graph (a graph extension);
// either side going away first cuts the link. With no input attached, the graph's own input
// (made on first use) stands in.
#pragma once

#include <memory>

#include "engine/input/input_fwd.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

class InputGraphLink : public GraphExtension {
public:
    explicit InputGraphLink(SceneGraph& graph);
    ~InputGraphLink() override;
    InputGraphLink(const InputGraphLink&) = delete;
    InputGraphLink& operator=(const InputGraphLink&) = delete;

    /// The graph's link, made on first use.
    static InputGraphLink& of(SceneGraph& graph) { return graph.extension<InputGraphLink>(); }

    /// Drives `input` from now on (replacing the input driven before, which is told).
    void attach(Input* input);
    void detach() { _input = nullptr; }
    Input* input() const { return _input; }
    /// The attached input, else the graph's own, which is made and attached for that.
    Input& current();

private:
    Input* _input = nullptr;
    std::unique_ptr<Input> _own;
};

}  // namespace tarvik
