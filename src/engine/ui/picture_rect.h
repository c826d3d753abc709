// PictureRect: a texture shown in a control: at its own size centred in the box (the default),
// stretched over the box, or scaled to fit it keeping its proportions. Unless it may shrink,
// it asks for the texture's size as its minimum.
#pragma once

#include <memory>

#include "engine/render/render_fwd.h"
#include "engine/ui/control.h"

namespace tarvik {

class PictureRect : public Control {
    TARVIK_CLASS(PictureRect, Control)

public:
    enum StretchMode { STRETCH_KEEP_CENTERED, STRETCH_SCALE, STRETCH_KEEP_ASPECT_CENTERED };

    PictureRect();
    static void bind(ClassBuilder<PictureRect>& b);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> texture);
    int stretch_mode() const { return _stretch; }
    void set_stretch_mode(int mode);
    /// When on, the minimum size ignores the texture.
    bool expand() const { return _expand; }
    void set_expand(bool expand);

    /// Where the texture lands, in local pixels.
    Rect2 texture_rect();

    Vector2 _minimum_size() override;
    void _draw_control(Canvas& canvas) override;

private:
    std::shared_ptr<Texture> _texture;
    int _stretch = STRETCH_KEEP_CENTERED;
    bool _expand = false;
};

}  // namespace tarvik
