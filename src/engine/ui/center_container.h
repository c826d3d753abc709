// CenterContainer: each child at its minimum size, centred (rounded down to whole pixels).
#pragma once

#include "engine/ui/container.h"

namespace tarvik {

class CenterContainer : public Container {
    TARVIK_CLASS(CenterContainer, Container)

public:
    Vector2 _minimum_size() override;
    void _sort_children() override;
};

}  // namespace tarvik
