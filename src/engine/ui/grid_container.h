// GridContainer: children in rows of `columns` cells, h_separation and v_separation (theme
// constants) apart. A column is as wide as its widest child and a row as tall as its tallest;
// columns (rows) holding a child that expands share the room left over.
#pragma once

#include "engine/ui/container.h"

namespace tarvik {

class GridContainer : public Container {
    TARVIK_CLASS(GridContainer, Container)

public:
    static void bind(ClassBuilder<GridContainer>& b);

    int columns() const { return _columns; }
    /// At least 1.
    void set_columns(int columns);
    /// Shorthand for the two separation overrides.
    void set_separation(int h, int v);

    Vector2 _minimum_size() override;
    void _sort_children() override;

private:
    struct Tracks {
        std::vector<float> widths, heights;
        std::vector<bool> expand_columns, expand_rows;
    };
    Tracks _tracks(const std::vector<Control*>& children);

    int _columns = 1;
};

}  // namespace tarvik
