#include "engine/input/input_graph_link.h"

#include "engine/input/input.h"

namespace tarvik {

InputGraphLink::InputGraphLink(SceneGraph& graph) {
    // The graph's signals die with the graph, before its extensions, so these never run on
    // a destroyed link.
    graph.physics_frame.connect([this] {
        if (_input) _input->begin_physics_step();
    });
    graph.process_frame.connect([this] {
        if (_input) _input->begin_frame();
    });
}

InputGraphLink::~InputGraphLink() {
    if (_input) _input->_link = nullptr;
}

void InputGraphLink::attach(Input* input) {
    if (_input && _input != input) _input->_link = nullptr;
    _input = input;
}

Input& InputGraphLink::current() {
    if (_input) return *_input;
    if (!_own) _own = std::make_unique<Input>();
    attach(_own.get());
    _own->_link = this;
    return *_own;
}

}  // namespace tarvik
