// The interface dump that tests outside the program read (the browser test): what is shown, in
// tree order, with the focus marked, and nothing that is hidden.
#include "engine/ui/ui_dump.h"

#include <gtest/gtest.h>

#include "engine/render/screen_layer.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/v_box_container.h"

namespace tarvik {
namespace {

TEST(UiDump, ListsWhatIsShownInTreeOrderWithTheFocusMarked) {
    SceneGraph graph;
    auto* page = graph.root()->add_new_child<VBoxContainer>();
    page->add_new_child<Label>("Say \"hi\"");
    page->add_new_child<Label>("");  // says nothing: left out
    Button* play = page->add_new_child<Button>("Play");
    auto* vibration = page->add_new_child<CheckButton>("Vibration");
    vibration->set_pressed(true);
    page->add_new_child<Slider>()->set_value(0.0);
    play->grab_focus();

    auto* hidden_layer = graph.root()->add_new_child<ScreenLayer>();
    hidden_layer->visible = false;
    hidden_layer->add_new_child<Button>("Under a hidden layer");
    auto* hidden_box = graph.root()->add_new_child<VBoxContainer>();
    hidden_box->set_visible(false);
    hidden_box->add_new_child<Button>("In a hidden box");
    auto* faded = graph.root()->add_new_child<VBoxContainer>();
    faded->set_modulate(Color(1.0f, 1.0f, 1.0f, 0.0f));
    faded->add_new_child<Label>("Under a faded overlay");

    EXPECT_EQ(UiDump::describe(graph.root()),
              "Label \"Say \\\"hi\\\"\"; Button \"Play\"*; CheckButton \"Vibration\" on; Slider 0");
    EXPECT_EQ(UiDump::describe(nullptr), "");
}

}  // namespace
}  // namespace tarvik
