/*
 * Registers the render module's node and resource types with ClassDB and hands the resource loader
 * a format object for PNG textures. The class registrations run on every call, while a flag local
 * to the function limits the format to a single registration. Transformable is registered ahead of
 * Sprite, which derives from it.
 */
#include "engine/render/render_classes.h"

#include <memory>

#include "engine/object/class_db.h"
#include "engine/render/camera.h"
#include "engine/render/color_rect.h"
#include "engine/render/drawable.h"
#include "engine/render/gradient_texture.h"
#include "engine/render/line.h"
#include "engine/render/material.h"
#include "engine/render/parallax_background.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/png_texture_format.h"
#include "engine/render/polygon.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_rect.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {

void register_render_classes() {
    ClassDB::register_class<Drawable>();
    ClassDB::register_class<Transformable>();
    ClassDB::register_class<ScreenLayer>();
    ClassDB::register_class<Material>();
    ClassDB::register_class<Texture>();
    ClassDB::register_class<GradientTexture>();
    ClassDB::register_class<Sprite>();
    ClassDB::register_class<ColorRect>();
    ClassDB::register_class<TextureRect>();
    ClassDB::register_class<Polygon>();
    ClassDB::register_class<Line>();
    ClassDB::register_class<Camera>();
    ClassDB::register_class<ParallaxBackground>();
    ClassDB::register_class<ParallaxLayer>();

    // add_format is given a newly made object, so without the flag each further call would add
    // another one. The flag is set after add_format returns, so a call that throws there leaves it
    // false and the next call tries again.
    static bool format_added = false;
    if (!format_added) {
        ResourceLoader::add_format(std::make_unique<PngTextureFormat>());
        format_added = true;
    }
}

}  // namespace tarvik
