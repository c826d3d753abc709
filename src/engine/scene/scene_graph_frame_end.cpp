// SceneGraph: the end of the frame. Deferred calls run first, in request order, then deferred
// frees, then a pending scene change; work that any of these asks for runs in the same end of
// frame, so the frame ends with nothing pending.
#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

void SceneGraph::call_deferred(std::function<void()> fn, const Object* bound) {
    if (_shutting_down) return;
    _deferred.push(std::move(fn), bound);
}

void SceneGraph::queue_free(Node* node) {
    if (!node || node->_queued_free || _shutting_down) return;
    if (node == _root.get()) {
        Log::warning("SceneGraph: the root cannot be freed");
        return;
    }
    node->_queued_free = true;
    _free_queue.emplace_back(node);
}

void SceneGraph::_end_of_frame() {
    for (int round = 0; round < MAX_END_OF_FRAME_ROUNDS; ++round) {
        _flush_deferred();
        if (!_has_pending_scene) break;
        _apply_pending_scene();
    }
    _drop_finished();
}

void SceneGraph::_flush_deferred() {
    for (int round = 0; round < MAX_END_OF_FRAME_ROUNDS; ++round) {
        if (_deferred.empty() && _free_queue.empty()) return;
        if (!_deferred.run()) {
            Log::warning(
                "SceneGraph: deferred calls keep asking for more; the rest waits for "
                "the next frame");
            return;
        }
        _run_frees();
    }
    if (!_deferred.empty() || !_free_queue.empty()) {
        Log::warning(
            "SceneGraph: frees keep asking for more work; the rest waits for the next "
            "frame");
    }
}

void SceneGraph::_run_frees() {
    // Frees queued while these run (by exit callbacks) wait for the next round, after the
    // calls queued meanwhile, so "calls first, then frees" holds in every round.
    std::vector<Ref<Node>> batch;
    batch.swap(_free_queue);
    for (const Ref<Node>& ref : batch) {
        Node* n = ref.get();
        if (!n) continue;  // gone already, with an ancestor freed before it
        if (!n->_parent) {
            n->_queued_free = false;
            Log::warning(
                "SceneGraph: cannot free %s: it was taken out of the tree, so its holder "
                "owns it",
                n->name().c_str());
            continue;
        }
        _destroy(n->_parent->remove_child(n));
    }
}

void SceneGraph::_destroy(std::unique_ptr<Node> node) {
    if (!node) return;
    std::vector<Ref<Node>> subtree;
    std::vector<Node*> stack{node.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        subtree.emplace_back(n);
        for (size_t i = n->_children.size(); i-- > 0;) stack.push_back(n->_children[i].get());
    }
    for (const Ref<Node>& ref : subtree) {
        if (Node* n = ref.get()) n->_notification(NOTIFICATION_PREDELETE);
    }
    node.reset();
}

// --- scene changes -------------------------------------------------------------------------------

void SceneGraph::change_scene_to_node(std::unique_ptr<Node> scene) {
    if (!scene) {
        Log::error("SceneGraph: change_scene_to_node without a scene");
        return;
    }
    if (_shutting_down) return;
    _pending_scene = std::move(scene);
    _has_pending_scene = true;
}

bool SceneGraph::change_scene_to_file(std::string_view path, std::string* error) {
    std::string reason;
    std::unique_ptr<Node> scene;
    if (!_scene_factory) {
        reason = "no scene factory is installed";
    } else {
        scene = _scene_factory(path, &reason);
        if (!scene && reason.empty()) reason = "the scene could not be made";
    }
    if (!scene) {
        if (error) {
            *error = reason;
        } else {
            Log::error("SceneGraph: cannot change scene to %.*s (%s)",
                       static_cast<int>(path.size()), path.data(), reason.c_str());
        }
        return false;
    }
    change_scene_to_node(std::move(scene));
    return true;
}

void SceneGraph::_apply_pending_scene() {
    _has_pending_scene = false;
    std::unique_ptr<Node> next = std::move(_pending_scene);
    if (!next) return;
    if (Node* old = _current_scene.get()) {
        _current_scene.reset();
        if (old->_parent) _destroy(old->_parent->remove_child(old));
    }
    // Current before it enters, so its own callbacks already find it as the current scene.
    _current_scene = next.get();
    _root->add_child(std::move(next));
    scene_changed.emit();
}

}  // namespace tarvik
