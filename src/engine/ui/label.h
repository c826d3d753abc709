// Label: text in the theme's font, aligned in its rectangle, optionally wrapped to its width,
// limited to a number of lines (ending the cut text with an ellipsis), clipped, outlined and
// shadowed. The text is a translation key unless auto-translation is off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/text/text_fwd.h"
#include "engine/ui/control.h"
#include "engine/ui/text_layout.h"

namespace tarvik {

enum HorizontalAlignment { HALIGN_LEFT, HALIGN_CENTER, HALIGN_RIGHT };
enum VerticalAlignment { VALIGN_TOP, VALIGN_CENTER, VALIGN_BOTTOM };

class Label : public Control {
    TARVIK_CLASS(Label, Control)

public:
    Label();
    explicit Label(std::string text);
    static void bind(ClassBuilder<Label>& b);

    const std::string& text() const { return _text; }
    void set_text(std::string text);
    /// The text as shown: translated when auto-translation is on.
    const std::string& displayed_text() const { return _shown; }

    int horizontal_alignment() const { return _halign; }
    void set_horizontal_alignment(int alignment);
    int vertical_alignment() const { return _valign; }
    void set_vertical_alignment(int alignment);
    int autowrap_mode() const { return _wrap; }
    void set_autowrap_mode(int mode);
    /// Lines shown at most; negative for all.
    int max_lines_visible() const { return _max_lines; }
    void set_max_lines_visible(int lines);
    /// End text cut by the line limit or the width with an ellipsis.
    bool ellipsis() const { return _ellipsis; }
    void set_ellipsis(bool on);
    /// Draw only inside the rectangle, and ask for no width of its own.
    bool clip_text() const { return _clip_text; }
    void set_clip_text(bool clip);

    /// The lines as laid out at the current width, after the line limit.
    std::vector<std::string> visible_lines();

    Vector2 _minimum_size() override;
    void _draw_control(Canvas& canvas) override;
    void _translation_changed() override;

private:
    std::vector<std::string> _lines_for(float width);
    float _line_height();

    /// The last layout, reused while nothing it depends on changes (wrapping measures every
    /// word, and labels are drawn every frame).
    struct LineCache {
        std::string text;
        std::shared_ptr<Font> font;  /// held, so its address names it while cached
        float width = -1.0f;
        int size = 0, wrap = 0, max_lines = 0;
        bool ellipsis = false, clip = false;
        std::vector<std::string> lines;
    };

    std::string _text;
    std::string _shown;
    LineCache _cache;
    int _halign = HALIGN_LEFT;
    int _valign = VALIGN_TOP;
    int _wrap = TextLayout::WRAP_OFF;
    int _max_lines = -1;
    bool _ellipsis = false;
    bool _clip_text = false;
};

}  // namespace tarvik
