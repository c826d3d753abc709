/*
 * Keeps spare nodes in one free list per scene path, so that spawn can reuse a node where it would
 * otherwise create one. A taken node leaves its list at once, but it is activated only by _attach
 * at the end of the frame; a released node goes back on the list through _detach, also at the end
 * of the frame. The active flag in the node's metadata links these steps: spawn and release set
 * it, and the deferred steps read it to see whether their work still applies. Nodes from scenes
 * without a path bypass the lists: _waiting owns them until _attach adopts them.
 */
#include "game/services/pools.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/object/cached_cast.h"
#include "engine/render/drawable.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/role.h"
#include "game/services/poolable.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

// The path is logged with an explicit length because a string_view need not end in a null
// character.
std::shared_ptr<SceneAsset> load_scene(std::string_view path) {
    std::shared_ptr<SceneAsset> scene = ResourceLoader::load_as<SceneAsset>(path);
    if (!scene) {
        Log::error("Pools: cannot load scene %.*s", static_cast<int>(path.size()), path.data());
    }
    return scene;
}

}  // namespace

Pools::Pools() = default;

Pools::~Pools() = default;

void Pools::_enter_tree() {
    Services::of(*graph()).attach(this);
}

void Pools::_exit_tree() {
    Services::of(*graph()).detach(this);
}

std::unique_ptr<Node> Pools::_create(const SceneAsset& scene) const {
    std::unique_ptr<Node> node = scene.create();
    // The key is the scene's path, never the scene object's address: the path is the same on
    // every run and every peer, and a reloaded scene still finds its pool.
    if (node && !scene.path().empty()) node->set_meta(KEY_META, scene.path());
    return node;
}

// The count is tested first, so a request for zero nodes does not load the scene.
void Pools::prewarm(std::string_view scene, int count) {
    if (count > 0) prewarm(load_scene(scene), count);
}

// The first count wins: after a call with 5, a later call with 10 for the same path adds nothing.
// The count is checked before the path is inserted, so a call with 0 does not use up the one
// prewarm.
void Pools::prewarm_once(const std::shared_ptr<SceneAsset>& scene, int count) {
    if (!scene || count <= 0 || !_prewarmed.insert(scene->path()).second) return;
    prewarm(scene, count);
}

void Pools::prewarm(const std::shared_ptr<SceneAsset>& scene, int count) {
    if (!scene || count <= 0) return;
    if (scene->path().empty()) {
        Log::warning("Pools: cannot prewarm %s: a scene without a path has no pool",
                     scene->display_name().c_str());
        return;
    }
    // std::map keeps references to its elements valid when other keys are added, so this one holds
    // through the loop even if an entering node makes a pool for another scene.
    std::vector<Ref<Node>>& free_list = _free[scene->path()];
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Node> node = _create(*scene);
        // A scene that yields no node ends the loop; the nodes made before that stay in the free
        // list.
        if (!node) return;
        node->set_meta(ACTIVE_META, false);
        _deactivate(*node);  // before it enters, so it never runs a frame
        free_list.emplace_back(add_child(std::move(node)));
    }
}

Node* Pools::spawn(std::string_view scene, Vector2 position) {
    std::shared_ptr<SceneAsset> asset = load_scene(scene);
    return asset ? spawn(asset, position) : nullptr;
}

// Takes the most recently returned live node of the scene's pool, or makes one when the list runs
// out. If the list holds a live node and, behind it, one that has since been freed, the freed one
// is popped and dropped and the live one is handed out.
Node* Pools::spawn(const std::shared_ptr<SceneAsset>& scene, Vector2 position) {
    if (!scene) {
        Log::error("Pools: spawn without a scene");
        return nullptr;
    }
    SceneGraph* graph = this->graph();
    if (graph == nullptr) {
        Log::error("Pools: cannot spawn %s outside the scene tree", scene->display_name().c_str());
        return nullptr;
    }
    Node* node = nullptr;
    const std::string& key = scene->path();
    if (!key.empty()) {
        std::vector<Ref<Node>>& free_list = _free[key];
        // Nodes freed by someone else meanwhile are dropped on the way.
        while (node == nullptr && !free_list.empty()) {
            node = free_list.back().get();
            free_list.pop_back();
        }
    } else {
        Log::warning("Pools: %s has no path, so its nodes are not reused",
                     scene->display_name().c_str());
    }
    if (node == nullptr) {
        std::unique_ptr<Node> fresh = _create(*scene);
        if (!fresh) return nullptr;
        node = fresh.get();
        if (key.empty()) {
            // The unique_ptr has to be stored here, since the function returns only a raw pointer
            // and the node has no parent to own it yet.
            _waiting.push_back(std::move(fresh));
        } else {
            // Parked under the pools, inactive, like a reused node: the caller configures it
            // inside this world (its role, its services) whether it is new or not.
            _deactivate(*node);
            add_child(std::move(fresh));
        }
    }
    // Set now and not in _attach, so that a release later in the same frame sees a taken node and
    // can cancel it.
    node->set_meta(ACTIVE_META, true);
    if (auto* body = cached_cast<Transformable>(node)) body->set_position(position);
    // Captures a Ref instead of the raw pointer: if the node is freed before the end of the frame,
    // _attach gets null and returns.
    graph->call_deferred([this, ref = Ref<Node>(node)] { _attach(ref); }, this);
    return node;
}

Node* Pools::spawn_visual(std::string_view scene, Vector2 position) {
    return Role::of(this).renders() ? spawn(scene, position) : nullptr;
}

Node* Pools::spawn_visual(const std::shared_ptr<SceneAsset>& scene, Vector2 position) {
    return Role::of(this).renders() ? spawn(scene, position) : nullptr;
}

// Sorts nodes into three cases: one still in _waiting is dropped from there, another node without
// a pool key is queued for freeing, and a pooled node goes back to its free list. The
// on_pool_release hook is called for pooled nodes only.
void Pools::release(Node* node) {
    if (node == nullptr) return;
    if (!_is_pooled(*node)) {
        auto waiting = std::find_if(_waiting.begin(), _waiting.end(),
                                    [node](const auto& held) { return held.get() == node; });
        if (waiting != _waiting.end()) {
            // Made by spawn from a scene without a path and not attached yet: the attach step
            // skips it, and it is dropped with the frame's other frees.
            node->set_meta(ACTIVE_META, false);
            auto drop = [this, ref = Ref<Node>(node)] {
                std::erase_if(_waiting, [&](const auto& held) { return held.get() == ref.get(); });
            };
            if (SceneGraph* graph = this->graph()) {
                graph->call_deferred(drop, this);
            } else {
                // Outside a graph there is no end of frame to defer to, so the drop happens at
                // once. The pooled case below does the same with _detach.
                drop();
            }
            return;
        }
        node->queue_free();
        return;
    }
    if (!is_active(node)) return;  // given back twice
    // Cleared before the hook runs, so a hook that releases its own node again stops at the check
    // above.
    node->set_meta(ACTIVE_META, false);
    if (auto* hooks = cached_cast<Poolable>(node)) hooks->on_pool_release();
    if (SceneGraph* graph = this->graph()) {
        graph->call_deferred([this, ref = Ref<Node>(node)] { _detach(ref); }, this);
    } else {
        _detach(node);
    }
}

void Pools::give_back(Node* node) {
    if (node == nullptr) return;
    Pools* pools = Services::of(node).pools();
    if (pools != nullptr) {
        pools->release(node);
    } else if (node->is_inside_tree()) {
        node->queue_free();
    }
}

bool Pools::is_active(const Node* node) {
    return node != nullptr && node->get_meta(ACTIVE_META, false).to_bool();
}

// Collects the nodes first and releases them afterwards, because release can change _waiting, and
// hooks may alter the children while they run.
void Pools::release_all() {
    std::vector<Ref<Node>> handed_out;
    for (const auto& child : children()) {
        // Children without the flag were not handed out by spawn or prewarm and are left alone.
        if (child->has_meta(ACTIVE_META)) handed_out.emplace_back(child.get());
    }
    // Taken in this very frame and not attached yet: they would otherwise come alive after a
    // scene change.
    for (const auto& node : _waiting) handed_out.emplace_back(node.get());
    for (const Ref<Node>& node : handed_out) {
        // Checked again for each node, as the hook of an earlier one may have freed it or given it
        // back. This also skips the idle nodes that sit in a free list.
        if (is_active(node.get())) release(node.get());
    }
}

// Counts live nodes only: entries whose node was freed elsewhere stay in the list until spawn pops
// them. An unknown path gives 0 and adds no pool.
size_t Pools::free_count(std::string_view scene_path) const {
    auto found = _free.find(scene_path);
    if (found == _free.end()) return 0;
    return static_cast<size_t>(std::count_if(found->second.begin(), found->second.end(),
                                             [](const Ref<Node>& n) { return n.is_valid(); }));
}

// Does nothing when the node is not in _waiting. Otherwise ownership passes from _waiting to this
// node's children, and the emptied slot is erased before the child enters the tree.
void Pools::_adopt(Node* node) {
    auto held = std::find_if(_waiting.begin(), _waiting.end(),
                             [node](const auto& n) { return n.get() == node; });
    if (held == _waiting.end()) return;
    std::unique_ptr<Node> owned = std::move(*held);
    _waiting.erase(held);
    add_child(std::move(owned));
}

void Pools::_attach(const Ref<Node>& ref) {
    Node* node = ref.get();
    if (node == nullptr || !is_active(node)) return;  // given back before it ever ran
    if (node->parent() == nullptr) _adopt(node);
    _activate(*node);
    if (auto* hooks = cached_cast<Poolable>(node)) hooks->on_pool_spawn();
}

void Pools::_detach(const Ref<Node>& ref) {
    Node* node = ref.get();
    if (node == nullptr || is_active(node)) return;  // taken again meanwhile
    if (node->parent() == nullptr) _adopt(node);     // given back before its first attach
    _deactivate(*node);
    // The pool is found from the key stored on the node, so the scene object need not be loaded
    // any more. This is the only place where a used node rejoins a free list.
    _free[node->get_meta(KEY_META).as_string()].emplace_back(node);
}

void Pools::_activate(Node& node) {
    node.set_process_mode(ProcessMode::INHERIT);
    if (auto* drawable = cached_cast<Drawable>(&node)) drawable->show();
}

void Pools::_deactivate(Node& node) {
    node.set_process_mode(ProcessMode::DISABLED);
    if (auto* drawable = cached_cast<Drawable>(&node)) drawable->hide();
}

// Tells pooled nodes by the key _create gives them. A node from a scene without a path never gets
// one, even though spawn sets its active flag.
bool Pools::_is_pooled(const Node& node) {
    return node.get_meta(KEY_META).is(VariantType::STRING);
}

}  // namespace tarvik
