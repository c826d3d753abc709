// The text field: typing within the length limit, editing keys, submitting, and set_text
// that emits nothing.
#include "engine/ui/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_router.h"
#include "widget_test_events.h"

namespace tarvik {
namespace {

using namespace ui_test;

// Events go through the input and the attached router to whichever control has the focus, so the
// field grabs it at the end of SetUp. The graph is declared after the input and is therefore
// destroyed first, while the input it was attached to still exists.
struct LineEditTest : testing::Test {
    void SetUp() override {
        DefaultInputMap::install(input);
        GuiRouter::of(graph).attach(input);
        edit = graph.root()->add_new_child<LineEdit>();
        edit->set_size({80, 20});
        edit->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
        edit->text_submitted.connect([this](const std::string& t) { submitted.push_back(t); });
        edit->grab_focus();
    }
    // Takes a copy, so the handled mark is lost to the caller. Tests that check it call
    // parse_event on their own event.
    void send(InputEvent e) { input.parse_event(e); }
    Input input;
    SceneGraph graph;
    LineEdit* edit = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> submitted;
};

TEST_F(LineEditTest, TypingAndEditingWithinTheLimit) {
    struct Case {
        const char* name;
        // Zero means no limit, as the first case shows by keeping all of "abc".
        int max_length;
        std::vector<InputEvent> events;
        std::string expected;
        int caret;
    };
    // In "insert in the middle", LEFT moves the caret between "a" and "d". The limit of 4 leaves
    // room for two more characters, so "bc" goes in, "x" is dropped and the caret ends at 3.
    // Columns count characters too: "éèêà" ends at 4 though it takes eight bytes in UTF-8.
    const Case cases[] = {
        {"typing appends", 0, {text("ab"), text("c")}, "abc", 3},
        {"the limit cuts what does not fit", 4, {text("ab"), text("cdef")}, "abcd", 4},
        {"the limit counts characters, not bytes", 4, {text("éèêàç")}, "éèêà", 4},
        {"a full field takes nothing more", 2, {text("ab"), text("c")}, "ab", 2},
        {"control characters are dropped", 0, {text("a\nb\tc")}, "abc", 3},
        {"backspace after moving left",
         0,
         {text("abc"), key(Key::LEFT), key(Key::BACKSPACE)},
         "ac",
         1},
        {"delete at home", 0, {text("abc"), key(Key::HOME), key(Key::DELETE)}, "bc", 0},
        {"insert in the middle", 4, {text("ad"), key(Key::LEFT), text("bcx")}, "abcd", 3},
        {"backspace at the start does nothing", 0, {key(Key::BACKSPACE)}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one field, so limit, text and caret are set anew each time.
        edit->set_max_length(c.max_length);
        edit->set_text("");
        edit->set_caret_column(0);
        for (const InputEvent& e : c.events) send(e);
        EXPECT_EQ(edit->text(), c.expected);
        EXPECT_EQ(edit->caret_column(), c.caret);
    }
}

TEST_F(LineEditTest, SignalsComeFromEditsOnly) {
    send(text("ab"));
    edit->set_text("xyz");  // by code: no signal
    // Puts the caret after the "z", so the backspace does not depend on where set_text leaves it.
    send(key(Key::END));
    send(key(Key::BACKSPACE));
    send(key(Key::ENTER));
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "xy"}));
    EXPECT_EQ(submitted, std::vector<std::string>{"xy"});
}

TEST_F(LineEditTest, ShorterLimitCutsTheTextAndReadOnlyTakesNothing) {
    edit->set_text("ABCDEF");
    // The limit applies at once to text already there, and the empty list of changes at the end
    // shows that this cut emits nothing either.
    edit->set_max_length(4);
    EXPECT_EQ(edit->text(), "ABCD");
    edit->set_editable(false);
    send(text("x"));
    send(key(Key::BACKSPACE));
    EXPECT_EQ(edit->text(), "ABCD");
    EXPECT_TRUE(changes.empty());
}

TEST_F(LineEditTest, TypingKeysStayInTheFieldAndTextInputFollowsTheFocus) {
    EXPECT_TRUE(input.is_text_input_active());
    // Gives the focus somewhere to go when DOWN is pressed.
    auto* below = graph.root()->add_new_child<Button>();
    below->set_position({0, 40});
    InputEvent letter = key(Key::P);
    // Parsed directly and not through send, because the handled mark is read from this very event.
    input.parse_event(letter);
    EXPECT_TRUE(letter.is_handled());  // a letter never reaches the game's shortcuts
    InputEvent down = key(Key::DOWN);
    send(down);  // navigation still leaves the field
    EXPECT_FALSE(edit->has_focus());
    // The button takes no text, so text input ends when the focus reaches it.
    EXPECT_FALSE(input.is_text_input_active());
}

}  // namespace
}  // namespace tarvik
