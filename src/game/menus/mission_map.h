// MissionMap: the campaign map of the level select, a torn sheet of old paper painted in code,
// with one node per level placed at a fraction of its size and dotted trails between them. It
// knows nothing of levels: it places, links and draws.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/ui/control.h"

namespace tarvik {

class MissionMap : public Control {
    TARVIK_CLASS(MissionMap, Control)

public:
    MissionMap();
    static void bind(ClassBuilder<MissionMap>& b);

    Color paper{0.82f, 0.68f, 0.45f};
    Color paper_dark{0.64f, 0.49f, 0.29f};
    Color ink{0.36f, 0.22f, 0.1f};
    Color ink_faint{0.36f, 0.22f, 0.1f, 0.22f};
    Color trail_color{0.3f, 0.16f, 0.06f};
    Color trail_locked{0.3f, 0.16f, 0.06f, 0.35f};
    Color mark_color{0.75f, 0.16f, 0.1f};
    float trail_step = 6.0f;
    /// Sideways bend of a trail, as a share of its length.
    float trail_bow = 0.18f;
    float tear_depth = 4.0f;
    int tear_seed = 31;

    /// Frees every placed node at the end of the frame (a node may be the one whose press led
    /// here) and forgets nodes, anchors and links.
    void clear();
    /// Adds `node` as a child centred on `normalized` (shares of the map's size); its index.
    int place(std::unique_ptr<Control> node, Vector2 normalized);
    void link(int from_index, int to_index, bool open);

    int node_count() const { return static_cast<int>(_nodes.size()); }
    Control* node(int index) const;
    struct Link {
        int from;
        int to;
        bool open;
    };
    const std::vector<Link>& links() const { return _links; }
    const std::vector<Vector2>& outline() const { return _outline; }

protected:
    void _ready() override;
    void _draw_control(Canvas& canvas) override;

private:
    void _layout();
    void _rebuild_outline();
    Vector2 _centre_of(int index);
    void _draw_contours(Canvas& canvas, Vector2 s) const;
    void _draw_compass(Canvas& canvas, Vector2 s) const;
    void _draw_trail(Canvas& canvas, const Link& link);

    std::vector<Ref<Control>> _nodes;
    std::vector<Vector2> _anchors;
    std::vector<Link> _links;
    std::vector<Vector2> _outline;
    bool _layout_queued = false;
};

}  // namespace tarvik
