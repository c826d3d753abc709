// BoxContainer: children in a row or a column, `separation` (theme constant) pixels apart.
// Children that expand share the room left over by their stretch ratios; when none expands,
// the row sits at the start, centre or end by `alignment`.
#pragma once

#include "engine/ui/container.h"

namespace tarvik {

class BoxContainer : public Container {
    TARVIK_CLASS(BoxContainer, Container)

public:
    enum Alignment { ALIGNMENT_BEGIN, ALIGNMENT_CENTER, ALIGNMENT_END };

    explicit BoxContainer(bool vertical = false);
    static void bind(ClassBuilder<BoxContainer>& b);

    bool is_vertical() const { return _vertical; }
    void set_vertical(bool vertical);
    int alignment() const { return _alignment; }
    void set_alignment(int alignment);
    /// Shorthand for the "separation" constant override.
    void set_separation(int pixels) { add_theme_constant_override("separation", pixels); }

    Vector2 _minimum_size() override;
    void _sort_children() override;

private:
    void _share_among_expanding(const std::vector<Control*>& children, std::vector<float>& lengths,
                                float room) const;

    bool _vertical;
    int _alignment = ALIGNMENT_BEGIN;
};

}  // namespace tarvik
