// Label text: wrapping at words, smartly or anywhere, the line limit with its ellipsis, and
// translation that follows the language.
#include "engine/ui/label.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/resource/translation_server.h"
#include "engine/scene/scene_graph.h"
#include "engine/text/font.h"
#include "engine/ui/text_layout.h"

namespace tarvik {
namespace {

using Lines = std::vector<std::string>;
// Held as a std::string so that an expression such as "one two" + E builds a string; two plain
// literals could not be joined with +.
const std::string E = TextLayout::ELLIPSIS;

// Widths are never written as numbers. Each case names a text and the label is made exactly as
// wide as that text in the label's own font, so the expected lines don't depend on one font's
// metrics.
TEST(LabelText, WrapsAndCutsToTheLineLimit) {
    // Lends only its font and font size. It is a Label like the ones under test, so it looks up
    // the same theme items and the measured widths match theirs.
    Label probe;
    const auto font = probe.theme_font("font");
    ASSERT_TRUE(font && font->is_valid());
    const int size = probe.theme_font_size("font_size");
    const auto width_of = [&](const std::string& s) {
        return TextLayout::width_of(*font, size, s);
    };
    struct Case {
        const char* name;
        std::string text;
        std::string fits;  ///< the label is exactly as wide as this text
        int mode;
        // The cases pass -1 where no limit is wanted.
        int max_lines;
        bool ellipsis;
        Lines expected;
    };
    // The two cases with "a abcdefghij b" differ only in the mode. At the width of "abcde" the
    // long word does not fit: WRAP_WORD leaves it whole and too wide on its own line, while
    // WRAP_WORD_SMART cuts it into "abcde" and "fghij". In both, the word starts on a new line and
    // does not fill up the one holding "a".
    const Case cases[] = {
        {"no wrap keeps lines whole",
         "alpha beta gamma",
         "alpha",
         TextLayout::WRAP_OFF,
         -1,
         false,
         {"alpha beta gamma"}},
        {"line breaks always break",
         "alpha\nbeta",
         "alpha beta",
         TextLayout::WRAP_OFF,
         -1,
         false,
         {"alpha", "beta"}},
        {"words fill each line",
         "alpha beta alpha beta",
         "alpha beta",
         TextLayout::WRAP_WORD,
         -1,
         false,
         {"alpha beta", "alpha beta"}},
        {"a long word stands alone",
         "a abcdefghij b",
         "abcde",
         TextLayout::WRAP_WORD,
         -1,
         false,
         {"a", "abcdefghij", "b"}},
        {"smart wrap breaks only the long word",
         "a abcdefghij b",
         "abcde",
         TextLayout::WRAP_WORD_SMART,
         -1,
         false,
         {"a", "abcde", "fghij", "b"}},
        {"arbitrary wrap breaks anywhere",
         "abc def",
         "abc d",
         TextLayout::WRAP_ARBITRARY,
         -1,
         false,
         {"abc d", "ef"}},
        {"line limit drops the rest",
         "one two three four",
         "one two",
         TextLayout::WRAP_WORD,
         1,
         false,
         {"one two"}},
        {"line limit with an ellipsis",
         "one two three four",
         "one two" + E,
         TextLayout::WRAP_WORD,
         1,
         true,
         {"one two" + E}},
        {"text within the limit gets no ellipsis",
         "one two",
         "one two three",
         TextLayout::WRAP_WORD,
         2,
         true,
         {"one two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label label(c.text);
        // The text is then laid out as written and not looked up as a translation key.
        label.set_auto_translate(false);
        label.set_autowrap_mode(c.mode);
        label.set_max_lines_visible(c.max_lines);
        label.set_ellipsis(c.ellipsis);
        // Set after the mode, because a wrapped label asks for no width of its own and can be as
        // narrow as c.fits.
        label.set_size({width_of(c.fits), 10});
        EXPECT_EQ(label.visible_lines(), c.expected);
        for (const std::string& line : label.visible_lines()) {
            // Other modes may exceed the width: WRAP_OFF never breaks "alpha beta gamma", and
            // WRAP_WORD keeps a long word whole. With an ellipsis the mark itself counts, so "one
            // two" and E together must fit.
            if (c.mode == TextLayout::WRAP_WORD_SMART || c.ellipsis) {
                EXPECT_LE(width_of(line), width_of(c.fits)) << line;
            }
        }
    }
}

TEST(LabelText, HeightFollowsTheWrappedLinesAndTheLimit) {
    Label label("one two one two one two");
    const auto font = label.theme_font("font");
    const int size = label.theme_font_size("font_size");
    label.set_autowrap_mode(TextLayout::WRAP_WORD);
    // Six words at the width of "one two" make three lines. The height of 0 is less than the text
    // needs, so the label takes the height of its lines instead.
    label.set_size({TextLayout::width_of(*font, size, "one two"), 0});
    const float line = font->line_height(size);
    EXPECT_EQ(label.size().y, 3 * line);
    EXPECT_EQ(label.combined_minimum_size().x, 0.0f);  // wrapping asks for no width
    // No new set_size follows: the limit alone must lay the label out again and shrink it from
    // three lines to two.
    label.set_max_lines_visible(2);
    EXPECT_EQ(label.size().y, 2 * line);
}

// No wrap mode is set, so the caption stays on one line. Clipping removes the width the text would
// ask for, which lets the label be narrower than its caption.
TEST(LabelText, ClippedTextAsksForNoWidthAndEndsInAnEllipsis) {
    Label label("a rather long caption");
    label.set_clip_text(true);
    label.set_ellipsis(true);
    EXPECT_EQ(label.combined_minimum_size().x, 0.0f);
    const auto font = label.theme_font("font");
    const int size = label.theme_font_size("font_size");
    label.set_size({TextLayout::width_of(*font, size, "a rather" + E), 10});
    // An ASSERT, since the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(label.visible_lines().size(), 1u);
    EXPECT_EQ(label.visible_lines()[0], "a rather" + E);
}

// The translation server is one instance shared by the whole test program, so it is emptied before
// each test and again after it. TearDown runs before the members are destroyed, so labels still in
// the graph are alive while the server is cleared.
struct Translated : testing::Test {
    void SetUp() override {
        auto& ts = TranslationServer::instance();
        ts.clear();
        ts.add_messages("en", {{"UI_PLAY", "Play"}});
        ts.add_messages("fr", {{"UI_PLAY", "Jouer"}});
        ts.set_locale("en");
    }
    void TearDown() override { TranslationServer::instance().clear(); }
    SceneGraph graph;
};

TEST_F(Translated, LabelsShowTheirKeyInTheCurrentLanguageAndFollowChanges) {
    auto* translated = graph.root()->add_new_child<Label>("UI_PLAY");
    auto* raw = graph.root()->add_new_child<Label>("UI_PLAY");
    raw->set_auto_translate(false);
    EXPECT_EQ(translated->displayed_text(), "Play");
    EXPECT_EQ(raw->displayed_text(), "UI_PLAY");
    // Read before the switch, as the label resizes itself as soon as the language changes; no
    // frame is stepped in this test.
    const float english_width = translated->size().x;
    TranslationServer::instance().set_locale("fr");
    EXPECT_EQ(translated->displayed_text(), "Jouer");
    EXPECT_EQ(raw->displayed_text(), "UI_PLAY");
    EXPECT_GT(translated->size().x, english_width);  // laid out again for the new text
    // The key comes back, not "Jouer", so translating must leave the label's own text untouched.
    translated->set_auto_translate(false);
    EXPECT_EQ(translated->displayed_text(), "UI_PLAY");
}

TEST_F(Translated, AFreedLabelNoLongerListens) {
    auto* label = graph.root()->add_new_child<Label>("UI_PLAY");
    // From this statement on the pointer dangles and must not be used.
    graph.root()->remove_child(label);  // the returned owner frees it here
    // Emits the change with the label gone; a connection left behind would call into freed memory.
    TranslationServer::instance().set_locale("fr");
    // The signal belongs to the shared server, so a count of zero also needs every earlier test to
    // have dropped its connections.
    EXPECT_EQ(TranslationServer::instance().language_changed.connection_count(), 0u);
}

}  // namespace
}  // namespace tarvik
