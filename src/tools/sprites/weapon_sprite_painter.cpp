/*
 * Builds small pictures in two ways and saves them as PNG files. The shots and icons are text maps
 * whose letters are looked up in palette(). The saw disc is computed: disc() takes 16 samples per
 * pixel from disc_sample(), lets majority_class() pick one letter, and colours the pixel from the
 * same palette. disc_icon() joins both ways by blending a shrunken disc over a mapped launcher.
 * pictures() collects the results and write_pictures() saves them.
 */
#include "tools/sprites/weapon_sprite_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

// One tooth covers 2 pi / 8, or 45 degrees; turning the disc by this angle gives the same outline
// again.
constexpr double TOOTH_ANGLE = 2.0 * std::numbers::pi / WeaponSpritePainter::DISC_TEETH;
constexpr double DISC_CENTRE = WeaponSpritePainter::DISC_SIZE / 2.0;
// Samples per pixel along each axis: 4 x 4 = 16, at offsets 0.125, 0.375, 0.625 and 0.875.
constexpr int SUBSAMPLES = 4;
/// Size of the disc drawn over the launcher's icon, and where its top-left corner goes.
constexpr double ICON_DISC_FACTOR = 0.7;
constexpr int ICON_DISC_X = 11;
// The small disc's centre lands at (11 + 7, -2 + 7) = (18, 5). Its radius is at most 6.8 * 0.7 =
// 4.76, so it fits the icon's ten rows, and the two rows pushed above the icon hold only
// transparent pixels.
constexpr int ICON_DISC_Y = -2;

// In all these maps a character is one pixel and a string one row, so the strings of a map must
// stay equally long. Every letter needs an entry in palette(); '.' has none and marks an empty
// pixel.
constexpr std::array<std::string_view, 7> SPREAD_SHOT = {
    ".....tgGGg..", "..ttgGLLLGg.", ".ttgGLWWWLGg", "ttgGLWWWWWLG",
    ".ttgGLWWWLGg", "..ttgGLLLGg.", ".....tgGGg..",
};

constexpr std::array<std::string_view, 10> BOUNCER_BALL = {
    "...kkkk...", "..kmhhmk..", ".kmhHHhmk.", "kmhHhhmmdk", "kRRyyyRRrk",
    "krRRyRRrrk", "kmmmmmmddk", ".kmmmddck.", "..kddcck..", "...kkkk...",
};

constexpr std::array<std::string_view, 9> SPREAD_ICON = {
    "....................kkk...", "...................kmmGk..", "..kkkkkkkkkkkkkkkkkmmkkkk.",
    ".kOOOOOOOppppppppOOmmmmmGk", "kOOooOOgGGgGGoOOOOOmmkkkk.", "kookkkkoooOOOOkkkkkmmGk...",
    ".kk..kOOok..kooOk..kmmkk..", ".....kOok....kook...kkk...", "......kkk.....kk..........",
};

constexpr std::array<std::string_view, 9> BOUNCER_ICON = {
    "..........kkkk..........", ".........kmhhmk.........", ".kkkkkkkkmhHhmdkkkkkkkk.",
    "kOOOOOOOkRRyRRrkmmmmmmmk", "kOOooOOOkrRRRrrkmhhhhhmk", "koookkkkkmmmmddkmmmmmmmk",
    ".kk..kOOokdddckkkddddddk", ".....kOok.kkkk...kkkkkk.", "......kk................",
};

// The launcher alone: the upper right is left empty because disc_icon() puts the disc there.
constexpr std::array<std::string_view, 10> DISC_ICON = {
    "........................", "........................", "........................",
    ".kkkkkkkkkkkkkkk........", "kOOOOOOOppppppOOk.......", "kOOooOOOOOOOOOOOkkkkkkk.",
    "kookkkkoooOOOOkkmmmmmmmk", ".kk..kOOok..kooOkkkkkkk.", ".....kOok....kook.......",
    "......kk......kk........",
};

// std::fmod keeps the sign of its first argument, which would break the tooth pattern for negative
// angles. With b = 0.785, a = -0.1 gives 0.685 here instead of -0.1; b must be positive.
double positive_mod(double a, double b) {
    const double r = std::fmod(a, b);
    return r < 0.0 ? r + b : r;
}

}  // namespace

const Palette& WeaponSpritePainter::palette() {
    static const Palette colors = {
        {'k', {0.1f, 0.09f, 0.08f}},       {'c', {0.2f, 0.2f, 0.22f}},
        {'d', {0.3f, 0.31f, 0.33f}},       {'m', {0.46f, 0.48f, 0.5f}},
        {'h', {0.68f, 0.7f, 0.72f}},       {'H', {0.92f, 0.94f, 0.95f}},
        {'o', {0.3f, 0.31f, 0.2f}},        {'O', {0.44f, 0.45f, 0.28f}},
        {'p', {0.58f, 0.58f, 0.38f}},      {'r', {0.8f, 0.33f, 0.05f}},
        {'R', {1.0f, 0.58f, 0.12f}},       {'y', {1.0f, 0.86f, 0.35f}},
        {'t', {0.95f, 0.25f, 0.8f, 0.4f}}, {'g', {0.75f, 0.12f, 0.62f}},
        {'G', {1.0f, 0.35f, 0.82f}},       {'L', {1.0f, 0.72f, 0.95f}},
        {'W', {1.0f, 1.0f, 1.0f}},
    };
    return colors;
}

Image WeaponSpritePainter::from_map(std::span<const std::string_view> rows) {
    return PixelPainter::from_map(rows, palette());
}

Image WeaponSpritePainter::spread_shot() {
    return from_map(SPREAD_SHOT);
}

Image WeaponSpritePainter::bouncer_ball() {
    return from_map(BOUNCER_BALL);
}

Image WeaponSpritePainter::spread_icon() {
    return from_map(SPREAD_ICON);
}

Image WeaponSpritePainter::bouncer_icon() {
    return from_map(BOUNCER_ICON);
}

// The tests run in a fixed order, and each relies on those before it having returned. What is left
// for the x + y tests is the ring from 2.6 to 4.0, shaded from light at the upper left to dark at
// the lower right: (-2, -2) gives 'h' and (3, 0) gives 'd'. Only the rim depends on the phase, so
// the shading stays still while the teeth turn.
char WeaponSpritePainter::disc_sample(double x, double y, double phase) {
    const double r = std::hypot(x, y);
    // Position within the current tooth, from 0 at its low end towards 1 at its tip. As y points
    // down, a growing phase turns the disc clockwise on the screen.
    const double tooth = positive_mod(std::atan2(y, x) - phase, TOOTH_ANGLE) / TOOTH_ANGLE;
    // Each tooth rises linearly from 4.9 to 6.8 pixels, then drops back: a saw-tooth rim.
    const double outer = 4.9 + 1.9 * tooth;
    // At r = 6, for example, a point is inside only where tooth is at least 1.1 / 1.9, about 0.58.
    if (r > outer) return OUTSIDE;
    if (r < 1.2) return 'H';
    if (r < 2.6) return 'k';
    if (r > 4.7) return x + y < 1.0 ? 'W' : 'H';
    if (r > 4.0) return 'k';
    if (x + y < -1.5) return 'h';
    if (x + y < 1.5) return 'm';
    return 'd';
}

// Choosing one class instead of averaging colours keeps each disc pixel an exact palette colour.
char WeaponSpritePainter::majority_class(std::span<const char> samples) {
    // Classes in the order they were first met, so that a strictly larger count is needed to
    // displace an earlier class.
    std::vector<std::pair<char, int>> counts;
    for (const char sample : samples) {
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& entry) { return entry.first == sample; });
        if (it == counts.end()) {
            counts.emplace_back(sample, 1);
        } else {
            ++it->second;
        }
    }
    // Also the result for an empty span.
    char best = OUTSIDE;
    int best_count = 0;
    for (const auto& [sample, count] : counts) {
        if (count > best_count) {
            best = sample;
            best_count = count;
        }
    }
    return best;
}

// The scale works backwards: pixel offsets are divided by size_factor before sampling, so at 0.7 a
// pixel 3.5 from the centre shows the shape at 5.0. The factor must be above zero.
Image WeaponSpritePainter::disc(double phase, double size_factor) {
    Image image(DISC_SIZE, DISC_SIZE);
    std::array<char, SUBSAMPLES * SUBSAMPLES> samples{};
    for (int y = 0; y < DISC_SIZE; ++y) {
        for (int x = 0; x < DISC_SIZE; ++x) {
            size_t n = 0;
            for (int sy = 0; sy < SUBSAMPLES; ++sy) {
                for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                    const double px = (x + (sx + 0.5) / SUBSAMPLES - DISC_CENTRE) / size_factor;
                    const double py = (y + (sy + 0.5) / SUBSAMPLES - DISC_CENTRE) / size_factor;
                    samples[n++] = disc_sample(px, py, phase);
                }
            }
            const char key = majority_class(samples);
            // Pixels whose majority lies outside are skipped and keep the new image's
            // transparency.
            if (const Color* color = palette().find(key); color && key != OUTSIDE) {
                image.set_pixel(x, y, *color);
            }
        }
    }
    return image;
}

Image WeaponSpritePainter::disc_sheet() {
    Image sheet(DISC_SIZE * DISC_FRAMES, DISC_SIZE);
    // The frames stand at 0, 11.25, 22.5 and 33.75 degrees; a fifth would be at 45, which looks
    // like the first.
    for (int f = 0; f < DISC_FRAMES; ++f) {
        // A quarter of a tooth per frame, so frame 0 follows the last one seamlessly.
        const Image frame = disc(TOOTH_ANGLE * f / DISC_FRAMES);
        sheet.blit_rect(frame, {0, 0, DISC_SIZE, DISC_SIZE}, DISC_SIZE * f, 0);
    }
    return sheet;
}

Image WeaponSpritePainter::disc_icon() {
    Image icon = from_map(DISC_ICON);
    const Image small = disc(0.0, ICON_DISC_FACTOR);
    // Blending keeps the launcher visible wherever the disc picture is transparent.
    icon.blend_rect(small, {0, 0, DISC_SIZE, DISC_SIZE}, ICON_DISC_X, ICON_DISC_Y);
    return icon;
}

std::vector<WeaponSpritePainter::Picture> WeaponSpritePainter::pictures() {
    std::vector<Picture> out;
    out.push_back({"spread_shot.png", spread_shot()});
    out.push_back({"bouncer_ball.png", bouncer_ball()});
    out.push_back({"spread_gun_icon.png", spread_icon()});
    out.push_back({"bouncer_icon.png", bouncer_icon()});
    out.push_back({"disc_blade.png", disc_sheet()});
    out.push_back({"disc_icon.png", disc_icon()});
    return out;
}

std::string WeaponSpritePainter::output_folder(const CommandLine& args) {
    return args.user_args().empty() ? std::string(".") : args.user_args().front();
}

// A failure does not end the loop, unlike in SpriteTool::write(), so one bad file does not hold
// back the others.
bool WeaponSpritePainter::write_pictures(const std::string& folder) {
    bool all_written = true;
    for (const Picture& picture : pictures()) {
        // save_png_file names the file and the reason when it fails.
        if (!picture.image.save_png_file(folder + "/" + picture.file)) {
            Log::error("WeaponSpritePainter: %s was not written", picture.file.c_str());
            all_written = false;
        }
    }
    return all_written;
}

}  // namespace tarvik
