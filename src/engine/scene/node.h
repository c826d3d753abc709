// Node: a named element of the scene tree. It owns its children, belongs to groups, carries
// metadata, receives enter / ready / exit notifications and per-frame and physics callbacks, and
// can be paused or disabled through its process mode.
//
// Order of the tree notifications when a subtree enters a graph:
//   enter  top-down: a parent's _enter_tree runs before its children's;
//   ready  bottom-up: children are ready before their parent, once per node for its life;
//   exit   bottom-up, the mirror of enter: children (last child first) exit before their parent.
// A child added to a node that is in the graph (also from inside that node's _enter_tree or
// _ready) enters and is ready before add_child returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/cached_cast.h"
#include "engine/object/object.h"
#include "engine/scene/node_allocator.h"
#include "engine/scene/scene_fwd.h"
#include "engine/signal/signal.h"

namespace tarvik {

enum class ProcessMode : uint8_t {
    INHERIT = 0,  ///< as the parent (the root counts as PAUSABLE)
    PAUSABLE,     ///< runs while the graph is not paused
    WHEN_PAUSED,  ///< runs only while the graph is paused
    ALWAYS,       ///< runs paused or not
    DISABLED,     ///< never runs; physics objects leave the space
};

/// Notification codes passed to Node::_notification.
enum Notification : int {
    NOTIFICATION_ENTER_TREE = 10,
    NOTIFICATION_EXIT_TREE = 11,
    NOTIFICATION_READY = 13,
    NOTIFICATION_PAUSED = 14,    ///< the node stopped running because the graph paused
    NOTIFICATION_UNPAUSED = 15,  ///< the node runs again after a pause
    NOTIFICATION_DISABLED = 28,  ///< the node's effective mode became DISABLED
    NOTIFICATION_ENABLED = 29,   ///< the node's effective mode stopped being DISABLED
    NOTIFICATION_PARENTED = 18,
    NOTIFICATION_UNPARENTED = 19,
    NOTIFICATION_PREDELETE = 1,
    NOTIFICATION_APPLICATION_FOCUS_OUT = 2005,
    NOTIFICATION_APPLICATION_FOCUS_IN = 2004,
    NOTIFICATION_APPLICATION_PAUSED = 2015,   ///< sent to the background
    NOTIFICATION_APPLICATION_RESUMED = 2014,  ///< back from the background
    NOTIFICATION_WM_CLOSE_REQUEST = 1006,
};

class Node : public Object {
    TARVIK_CLASS(Node, Object)

public:
    Node();
    explicit Node(std::string name);
    ~Node() override;

    static void bind(ClassBuilder<Node>& b);

    /// Nodes are packed together (NodeAllocator); a class aligned beyond the heap's default
    /// gets the ordinary aligned heap.
    static void* operator new(std::size_t size) { return NodeAllocator::allocate(size); }
    static void operator delete(void* memory, std::size_t size) {
        NodeAllocator::release(memory, size);
    }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* memory, std::size_t /*size*/, std::align_val_t align) {
        // The unsized form: clang offers the sized global one only with -fsized-deallocation.
        ::operator delete(memory, align);
    }

    // --- names and paths -------------------------------------------------------------------
    const std::string& name() const { return _name; }
    /// Renames the node; in a parent, a clash with a sibling gets an automatic "@" name.
    void set_name(std::string_view name);
    /// Path from the graph root ("/root/Level/Player"), or from the topmost ancestor when the
    /// node is not in a graph.
    std::string path() const;
    /// Relative path from this node to `target` ("Sprite", "../Gun", "."); empty when the two
    /// are in different trees.
    std::string path_to(const Node* target) const;
    /// Looks a node up by a path relative to this one ("A/B", "../C", ".") or absolute
    /// ("/root/Level"). Returns nullptr when nothing is there.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return cached_cast<T>(get_node(path));
    }
    bool has_node(std::string_view path) const { return get_node(path) != nullptr; }
    /// First descendant (depth first, in child order) whose name matches `pattern` ("*" and "?"
    /// wildcards), optionally only among direct children.
    Node* find_child(std::string_view pattern, bool recursive = true) const;

    // --- hierarchy ----------------------------------------------------------------------------
    Node* parent() const { return _parent; }
    size_t child_count() const { return _children.size(); }
    Node* child(size_t index) const { return _children[index].get(); }
    /// The children in order (the vector owns them).
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    /// Index among the parent's children, -1 without a parent.
    int index() const;
    /// Adds a child at the end and returns it. An unnamed child, or one whose name a sibling
    /// already has, gets an automatic name "@<class>@<number>", unique among its siblings. When
    /// this node is in a graph, the child enters it (and is ready) before add_child returns. A
    /// child that already has a parent, or that is this node or one of its ancestors, is
    /// refused with an error line (and not freed: its real owner still holds it).
    Node* add_child(std::unique_ptr<Node> child);
    template <class T>
    T* add_child(std::unique_ptr<T> child) {
        return static_cast<T*>(add_child(std::unique_ptr<Node>(std::move(child))));
    }
    /// Creates a T, adds it and returns it.
    template <class T, class... A>
    T* add_new_child(A&&... args) {
        return add_child(std::make_unique<T>(std::forward<A>(args)...));
    }
    /// Detaches a child (exiting the graph first) and hands ownership back; nullptr with an error
    /// line when `child` is not a child of this node.
    std::unique_ptr<Node> remove_child(Node* child);
    /// Moves a child to another index (tree order follows).
    void move_child(Node* child, int to_index);
    /// Detaches this node from its parent and adds it under `new_parent`.
    void reparent(Node* new_parent);
    bool is_ancestor_of(const Node* node) const;

    // --- graph membership ----------------------------------------------------------------------
    bool is_inside_tree() const { return _graph != nullptr; }
    bool is_ready() const { return _ready_done; }
    SceneGraph* graph() const { return _graph; }
    /// Frees the node and its subtree at the end of the frame (flushed after deferred calls).
    /// Asking again, or for a node whose ancestor is already queued, is harmless. Outside a
    /// graph there is no frame to wait for: a node with a parent is freed at once, and a node
    /// without one is left to whoever holds it (warning line).
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }

    // --- groups and metadata -------------------------------------------------------------------
    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return _extras_or_none().groups; }

    void set_meta(std::string_view key, Variant value);
    Variant get_meta(std::string_view key, const Variant& fallback = {}) const;
    bool has_meta(std::string_view key) const;
    void remove_meta(std::string_view key);

    // --- processing ------------------------------------------------------------------------------
    ProcessMode process_mode() const { return _process_mode; }
    /// Switchable at run time; descendants that inherit follow at once.
    void set_process_mode(ProcessMode mode);
    /// The mode after resolving INHERIT up the tree.
    ProcessMode effective_process_mode() const;
    /// Whether the node runs now, given the graph's pause state and the effective mode.
    bool can_process() const;
    bool is_disabled() const { return effective_process_mode() == ProcessMode::DISABLED; }

    /// Per-frame callback (`_process`) on or off; off by default, on when a subclass asks.
    void set_process(bool enabled);
    bool is_processing() const { return _process_enabled; }
    /// Fixed-step callback (`_physics_process`) on or off.
    void set_physics_process(bool enabled);
    bool is_physics_processing() const { return _physics_enabled; }
    /// Lower priorities run first, across the whole tree; ties run in tree order.
    void set_process_priority(int priority);
    int process_priority() const { return _process_priority; }
    void set_physics_process_priority(int priority);
    int physics_process_priority() const { return _physics_priority; }

    // --- instancing ----------------------------------------------------------------------------
    /// The scene path this node was instanced from ("scenes/player/player"), empty otherwise.
    const std::string& scene_file_path() const { return _extras_or_none().scene_file_path; }
    void set_scene_file_path(std::string path) { _extras_made().scene_file_path = std::move(path); }
    /// The root of the scene that created this node (scene files group nodes by owner); null
    /// for nodes added in code.
    Node* owner() const { return _owner.get(); }
    void set_owner(Node* owner) { _owner = owner; }

    /// Bits that the bases of the node's class declare as they are constructed, so that walks
    /// over the tree learn which bases a node has without a cast (the render module's roles).
    uint8_t base_bits() const { return _base_bits; }
    /// The base bits of every node that was ever below this one (never cleared on removal):
    /// a walk looking for a base may skip a subtree whose bits lack it.
    uint8_t bits_below() const { return _bits_below; }

    // --- signals ---------------------------------------------------------------------------------
    Signal<> tree_entered;
    Signal<> ready_signal;
    Signal<> tree_exiting;
    Signal<> tree_exited;
    Signal<Node*> child_entered_tree;
    Signal<Node*> child_exiting_tree;

protected:
    /// Overridable callbacks. `_ready` runs once, after the children are ready. For enter and
    /// ready, _notification runs first and the callback after it (engine classes set up in
    /// _notification, so game code sees them ready); for exit the callback runs first.
    virtual void _enter_tree() {}
    virtual void _ready() {}
    virtual void _exit_tree() {}
    virtual void _process(double /*delta*/) {}
    virtual void _physics_process(double /*delta*/) {}
    /// Every notification, including the ones above (which the callbacks mirror). DISABLED and
    /// ENABLED go to each node in the graph whose effective mode starts or stops being
    /// DISABLED; PAUSED and UNPAUSED to each node that is not disabled and stops or starts
    /// running because the pause state (or its mode, while paused) changed. A node that enters
    /// the graph already disabled gets neither: it asks is_disabled() when it enters.
    virtual void _notification(int /*what*/) {}
    /// For base classes' constructors: adds to base_bits().
    void _declare_base_bits(uint8_t bits) {
        _base_bits |= bits;
        _note_bits_below(_parent, bits);
    }

private:
    friend class SceneGraph;
    friend class SceneGraphAccess;
    friend class ProcessOrder;

    // Tree membership (node_tree.cpp). See the notes at the top of that file for the order.
    void _propagate_enter(SceneGraph* graph);
    void _propagate_ready();
    void _propagate_exit();
    /// Recomputes the cached effective mode of this subtree; records in-tree nodes whose mode
    /// changed when `changes` is given.
    struct ModeChange;
    void _refresh_effective_mode(std::vector<ModeChange>* changes);
    /// Asked of every node with a callback in every step: inline.
    static bool _runs(ProcessMode effective, bool paused) {
        switch (effective) {
            case ProcessMode::DISABLED:
                return false;
            case ProcessMode::ALWAYS:
                return true;
            case ProcessMode::WHEN_PAUSED:
                return paused;
            case ProcessMode::INHERIT:
            case ProcessMode::PAUSABLE:
                break;
        }
        return !paused;
    }

    /// Adds `bits` to bits_below() of `from` and its ancestors.
    static void _note_bits_below(Node* from, uint8_t bits) {
        for (Node* n = from; n != nullptr && (n->_bits_below & bits) != bits; n = n->_parent) {
            n->_bits_below |= bits;
        }
    }

    // Names (node.cpp).
    bool _has_child_named(std::string_view name, const Node* except) const;
    std::string _unique_child_name(std::string_view wanted, const Node* for_child);
    void _renumber_children(size_t from);
    void _set_name_property(std::string name) { set_name(name); }

    /// What few nodes have: kept aside so that the part every step and draw walk reads stays
    /// small (a level holds thousands of nodes).
    struct Extras {
        std::vector<std::string> groups;
        Dictionary meta;
        std::string scene_file_path;
    };
    Extras& _extras_made();
    static const Extras& _no_extras();
    const Extras& _extras_or_none() const { return _extras ? *_extras : _no_extras(); }

    // Read by every step and draw walk (the children, the switches): next to the object's
    // header, in its first cache line; what only lookups and edits read follows.
    std::vector<std::unique_ptr<Node>> _children;
    ProcessMode _process_mode = ProcessMode::INHERIT;
    ProcessMode _effective_mode = ProcessMode::PAUSABLE;
    bool _process_enabled = false;
    bool _physics_enabled = false;
    bool _ready_done = false;
    bool _exiting = false;
    bool _queued_free = false;
    uint8_t _base_bits = 0;
    uint8_t _bits_below = 0;
    uint32_t _index = 0;         ///< position among the parent's children
    int32_t _process_slot = -1;  ///< index in the graph's process list, -1 when absent
    int32_t _physics_slot = -1;
    int _process_priority = 0;
    int _physics_priority = 0;
    Node* _parent = nullptr;
    SceneGraph* _graph = nullptr;
    uint32_t _auto_name_counter = 0;  ///< numbers of the "@" names given to children
    uint32_t _exit_count = 0;         ///< times the node left a graph (timers and tweens compare)
    std::string _name;
    Ref<Node> _owner;
    std::unique_ptr<Extras> _extras;
};

}  // namespace tarvik
