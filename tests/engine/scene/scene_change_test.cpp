// Changing the current scene at the end of the frame, by node or by path through the factory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

using Trace = std::vector<std::string>;

// Logs its tree callbacks and whether it was the current scene when it got ready.
class SceneRoot : public Node {
public:
    SceneRoot(std::string name, Trace* trace) : Node(std::move(name)), _trace(trace) {}

protected:
    void _ready() override {
        // current_scene() has to point at the new scene before its _ready runs. Otherwise the
        // suffix is missing and the expected traces fail.
        const bool current = graph()->current_scene() == this;
        _trace->push_back("ready:" + name() + (current ? " (current)" : ""));
    }
    void _exit_tree() override { _trace->push_back("exit:" + name()); }

private:
    Trace* _trace;
};

// A change by path asks the factory at once but swaps scenes only at the end of the frame. Each
// case starts with Old in place, so a failure can be told from a change that merely has not
// happened yet.
TEST(SceneChange, ByPathGoesThroughTheFactory) {
    enum class Factory { NONE, MAKES_SCENE, FAILS_WITH_REASON, FAILS_SILENTLY };
    struct Case {
        const char* name;
        Factory factory;
        bool ok;
        const char* current_after;
        const char* error;
    };
    const Case cases[] = {
        {"a made scene replaces the old one", Factory::MAKES_SCENE, true, "Menu", ""},
        {"a failure leaves the old scene", Factory::FAILS_WITH_REASON, false, "Old",
         "no such file"},
        {"a failure without a reason still explains", Factory::FAILS_SILENTLY, false, "Old",
         "the scene could not be made"},
        {"no factory installed", Factory::NONE, false, "Old", "no scene factory is installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace trace;
        SceneGraph graph;
        graph.change_scene_to_node(std::make_unique<SceneRoot>("Old", &trace));
        // Old also enters through a queued change, so it takes this step to make it the current
        // scene.
        graph.step_physics(1);
        std::string asked;
        if (c.factory != Factory::NONE) {
            const Factory kind = c.factory;
            graph.set_scene_factory(
                [&trace, &asked, kind](std::string_view path,
                                       std::string* error) -> std::unique_ptr<Node> {
                    asked = std::string(path);
                    if (kind == Factory::MAKES_SCENE)
                        return std::make_unique<SceneRoot>("Menu", &trace);
                    // The silent failure leaves the string untouched and returns null, so the text
                    // expected for that case must come from the graph.
                    if (kind == Factory::FAILS_WITH_REASON) *error = "no such file";
                    return nullptr;
                });
        }
        std::string error;
        EXPECT_EQ(graph.change_scene_to_file("scenes/menus/menu", &error), c.ok);
        EXPECT_EQ(error, c.error);
        // Holds for the successful case too: accepting the request does not yet replace anything.
        EXPECT_EQ(graph.current_scene()->name(), "Old") << "the change waits for the frame's end";
        graph.step_physics(1);
        ASSERT_NE(graph.current_scene(), nullptr);
        EXPECT_EQ(graph.current_scene()->name(), c.current_after);
        // One child means that a replaced scene has left the root and that a failed request added
        // nothing beside Old.
        EXPECT_EQ(graph.root()->child_count(), 1u);
        // Without a factory nobody is asked and the string stays empty. Otherwise the path must
        // arrive unchanged.
        EXPECT_EQ(asked, c.factory == Factory::NONE ? "" : "scenes/menus/menu");
    }
}

// Of two requests made before the same frame end, the later one wins. Ignored never logs anything,
// and scene_changed fires twice in total: once for Level1 and once for Level2.
TEST(SceneChange, TheOldSceneExitsAndIsFreedBeforeTheNewOneEnters) {
    Trace trace;
    SceneGraph graph;
    int changes = 0;
    graph.scene_changed.connect([&] { ++changes; });
    graph.change_scene_to_node(std::make_unique<SceneRoot>("Level1", &trace));
    graph.step_physics(1);
    // A weak handle, so it can tell later whether the old scene was really freed and not just
    // taken out of the tree.
    Ref<Node> old(graph.current_scene());
    graph.change_scene_to_node(std::make_unique<SceneRoot>("Ignored", &trace));
    graph.change_scene_to_node(std::make_unique<SceneRoot>("Level2", &trace));
    graph.step_physics(1);
    // The exit entry comes before the ready entry, so the two scenes are never in the tree
    // together.
    EXPECT_EQ(trace, (Trace{"ready:Level1 (current)", "exit:Level1", "ready:Level2 (current)"}));
    EXPECT_FALSE(old);
    EXPECT_EQ(graph.current_scene()->path(), "/root/Level2");
    EXPECT_EQ(changes, 2);
}

TEST(SceneChange, WorkTheNewSceneDefersRunsInTheSameFrameEnd) {
    SceneGraph graph;
    bool started = false;
    class Deferring : public Node {
    public:
        explicit Deferring(bool* flag) : Node("Deferring"), _flag(flag) {}

    protected:
        void _ready() override {
            // _ready runs while the frame is already ending, so this call is queued late. It must
            // still run before the step returns, or the flag would stay false. The lambda copies
            // the pointer to the flag and does not reach through the node.
            graph()->call_deferred([flag = _flag] { *flag = true; }, this);
        }

    private:
        bool* _flag;
    };
    graph.change_scene_to_node(std::make_unique<Deferring>(&started));
    graph.step_physics(1);
    EXPECT_TRUE(started);
}

TEST(SceneChange, AdoptingAndLosingTheCurrentScene) {
    // Created first, so that messages logged by the calls below are captured.
    LogCapture capture;
    SceneGraph graph;
    Node* level = graph.root()->add_new_child<Node>("Level");
    graph.set_current_scene(level);
    EXPECT_EQ(graph.current_scene(), level);
    // This node never joins the graph, so it cannot become the current scene. The refusal is
    // logged and Level stays current.
    Node loose("Loose");
    graph.set_current_scene(&loose);
    EXPECT_EQ(graph.current_scene(), level);
    EXPECT_TRUE(capture.contains("SceneGraph: set_current_scene of Loose"));
    level->queue_free();
    graph.step_physics(1);
    // Freeing the current scene by hand must leave null behind, not a pointer to the freed node.
    EXPECT_EQ(graph.current_scene(), nullptr);
    graph.change_scene_to_node(nullptr);
    EXPECT_TRUE(capture.contains("SceneGraph: change_scene_to_node without a scene"));
    // No factory is installed and no error string is passed, so the caller learns of the failure
    // from the result and the log.
    EXPECT_FALSE(graph.change_scene_to_file("scenes/x"));
    EXPECT_TRUE(capture.contains("SceneGraph: cannot change scene to scenes/x"));
}

}  // namespace
}  // namespace tarvik
