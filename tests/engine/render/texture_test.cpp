/*
 * Covers how textures get their pixels and who keeps them alive: loading PNG files, assigning
 * textures by property name, painting gradients and passing through a packed scene. Tests on the
 * TextureLoading fixture write images into a temporary data root and load them by a path without
 * extension. The others build their textures in memory and touch no files.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/object/class_db.h"
#include "engine/render/gradient_texture.h"
#include "engine/render/render_classes.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_rect.h"
#include "engine/resource/property_decoder.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/scene_packer.h"

namespace tarvik {
namespace {

// Points ResourceLoader at a directory of its own for the length of a test. The data root is
// static state, so TearDown puts it back; otherwise later tests would look for files in a deleted
// directory.
class TextureLoading : public ::testing::Test {
protected:
    void SetUp() override {
        register_render_classes();
        // The process id keeps test processes that run at the same time apart. Tests in one
        // process reuse the name, so the directory is emptied before use.
        _root = std::filesystem::temp_directory_path() /
                ("tarvik_texture_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "assets");
        ResourceLoader::set_data_root(_root);
    }
    void TearDown() override {
        ResourceLoader::reset_data_root();
        std::filesystem::remove_all(_root);
    }
    std::filesystem::path _root;
};

TEST_F(TextureLoading, PngLoadsByExtensionlessPathAndIsShared) {
    // The sides differ, so a swapped width and height would show.
    Image picture(24, 10, Color(1, 0, 0, 1));
    ASSERT_TRUE(picture.save_png_file((_root / "assets/crate.png").string()));

    const std::shared_ptr<Texture> texture = ResourceLoader::load_as<Texture>("assets/crate");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 24);
    EXPECT_EQ(texture->height(), 10);
    EXPECT_EQ(texture->path(), "assets/crate");
    EXPECT_EQ(texture->image(), picture);
    EXPECT_EQ(texture->get("width"), Variant(24));
    // Compares pointers, not pixels: a second load of the path returns the object already held
    // here.
    EXPECT_EQ(Texture::load("assets/crate"), texture);
    EXPECT_EQ(Texture::load(""), nullptr);
}

TEST_F(TextureLoading, SceneFileTexturePathsReachSpritesThroughTheDecoder) {
    ASSERT_TRUE(Image(6, 4).save_png_file((_root / "assets/gun.png").string()));
    Sprite sprite;
    // The value is a path string, which the decoder turns into a loaded texture before it reaches
    // the property.
    ASSERT_TRUE(PropertyDecoder::apply(sprite, "texture", Variant("assets/gun"), nullptr, "test"));
    ASSERT_NE(sprite.texture(), nullptr);
    EXPECT_EQ(sprite.texture()->path(), "assets/gun");
    EXPECT_EQ(sprite.rect(), Rect2(-3, -2, 6, 4));
}

TEST_F(TextureLoading, CorruptPngIsReportedAndNotCached) {
    {
        std::FILE* f = std::fopen((_root / "assets/broken.png").string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The text begins with the eight-byte PNG signature, so a check of the signature alone
        // would let the file pass; the decoding has to fail.
        std::fputs("\x89PNG\r\n\x1a\n but not really", f);
        // Closing flushes the buffered bytes, so the loader sees them all.
        std::fclose(f);
    }
    LogCapture log;
    EXPECT_EQ(ResourceLoader::load_as<Texture>("assets/broken"), nullptr);
    EXPECT_TRUE(log.contains("PngTextureFormat: cannot decode assets/broken"));
    EXPECT_EQ(ResourceLoader::cached("assets/broken"), nullptr);
}

TEST(Texture, PropertyByNameSharesOwnershipOfTheTexture) {
    register_render_classes();
    std::unique_ptr<Object> made = ClassDB::create("Sprite");
    auto* sprite = dynamic_cast<Sprite*>(made.get());
    ASSERT_NE(sprite, nullptr);
    // Observes the texture without keeping it alive, so expired() tells whether an owner is left.
    std::weak_ptr<Texture> watch;
    {
        auto texture = Texture::from_image(Image(8, 8));
        watch = texture;
        // The Variant is built from a bare pointer, yet the sprite has to share ownership with the
        // local shared_ptr. If it kept only the pointer, the texture would be destroyed at the
        // closing brace below.
        EXPECT_TRUE(sprite->set("texture", Variant(static_cast<const Object*>(texture.get()))));
        EXPECT_EQ(sprite->get("texture").to_object(), texture.get());
    }
    // The sprite now holds the only reference.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(sprite->texture().get(), watch.lock().get());
    sprite->set("texture", Variant());
    // Setting an empty value drops the sprite's reference, which was the last one.
    EXPECT_TRUE(watch.expired());
}

TEST(Texture, ReplacingPixelsBumpsTheRevision) {
    auto texture = Texture::from_image(Image(2, 2));
    const uint64_t before = texture->revision();
    texture->set_image(Image(4, 1));
    EXPECT_GT(texture->revision(), before);
    EXPECT_EQ(texture->size(), Vector2(4, 1));
}

TEST(GradientTexture, PaintsStopsFromTopToBottom) {
    GradientTexture sky;
    sky.set_gradient_size({4, 64});
    sky.set_colors({Color(0, 0, 0, 1), Color(1, 1, 1, 1)});
    ASSERT_EQ(sky.width(), 4);
    ASSERT_EQ(sky.height(), 64);
    // Pixel centres: the first row is 0.5 / 64 of the way down.
    EXPECT_EQ(sky.image().get_pixel_rgba32(0, 0),
              Color(0.5f / 64, 0.5f / 64, 0.5f / 64).to_rgba32());
    EXPECT_EQ(sky.image().get_pixel_rgba32(3, 63),
              Color(63.5f / 64, 63.5f / 64, 63.5f / 64).to_rgba32());
    // Red must rise strictly from row to row, while the first and last columns stay equal, so the
    // colour depends on y alone.
    for (int y = 1; y < 64; ++y) {
        EXPECT_GT(sky.image().get_pixel(0, y).r, sky.image().get_pixel(0, y - 1).r);
        EXPECT_EQ(sky.image().get_pixel_rgba32(0, y), sky.image().get_pixel_rgba32(3, y));
    }

    sky.set_vertical(false);
    // With the direction switched, the colour follows x: in one row, column 3 is now brighter than
    // column 0.
    EXPECT_LT(sky.image().get_pixel(0, 10).r, sky.image().get_pixel(3, 10).r);
    // Each side is clamped to the range from 1 to Image::MAX_DIMENSION, so -5 becomes 1 and 1e9
    // becomes the maximum.
    sky.set_gradient_size({-5, 1e9f});
    EXPECT_EQ(sky.width(), 1);
    EXPECT_EQ(sky.height(), Image::MAX_DIMENSION);
    EXPECT_EQ(sky.get("colors"), Variant(Array{Color(0, 0, 0, 1), Color(1, 1, 1, 1)}));
}

TEST(GradientTexture, SurvivesBeingPackedIntoASceneAndBack) {
    register_render_classes();
    auto layer = std::make_unique<ScreenLayer>();
    layer->set_name("Background");
    layer->layer = -10;
    auto* sky = layer->add_new_child<TextureRect>();
    sky->set_name("Sky");
    sky->set_owner(layer.get());
    sky->fill_view = true;
    auto gradient = std::make_shared<GradientTexture>();
    gradient->set_colors({Color(0.5f, 0.6f, 0.7f), Color(0.8f, 0.75f, 0.6f)});
    sky->set_texture(gradient);

    const std::shared_ptr<SceneAsset> scene = ScenePacker::capture(layer.get());
    ASSERT_NE(scene, nullptr);
    std::unique_ptr<Node> copy = scene->create();
    ASSERT_NE(copy, nullptr);
    auto* copied_sky = copy->get_node_as<TextureRect>("Sky");
    ASSERT_NE(copied_sky, nullptr);
    ASSERT_NE(copied_sky->texture(), nullptr);
    // The unpacked scene has its own texture object; only the pixels match, so the two skies do
    // not share one gradient.
    EXPECT_NE(copied_sky->texture(), gradient);
    EXPECT_EQ(copied_sky->texture()->image(), gradient->image());
    EXPECT_TRUE(copied_sky->fill_view);
}

TEST(Texture, OpacityFollowsThePixels) {
    const auto t = Texture::from_image(Image(3, 2, Color(0, 0, 0, 1)));
    EXPECT_TRUE(t->is_opaque());
    Image holed(3, 2, Color(0, 0, 0, 1));
    holed.set_pixel(2, 1, Color(0, 0, 0, 0));
    // The opacity has been asked for once already, so an answer kept from the old pixels would
    // fail the next check.
    t->set_image(holed);
    EXPECT_FALSE(t->is_opaque());
    // The hole is at (2, 1). This rectangle covers columns 0 and 1 and misses it, while the next
    // one covers columns 1 and 2 and includes it.
    EXPECT_TRUE(holed.is_opaque({0, 0, 2, 2}));
    EXPECT_FALSE(holed.is_opaque({1, 0, 2, 2}));
    EXPECT_FALSE(holed.is_opaque({0, 0, 4, 1})) << "past the picture is transparent";
    EXPECT_FALSE(holed.is_opaque({0, 0, 0, 1})) << "an empty rectangle paints nothing";
    EXPECT_FALSE(Texture().is_opaque());
}

}  // namespace
}  // namespace tarvik
