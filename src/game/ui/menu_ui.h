// MenuUi: what every menu screen and overlay shares: the widget builders, the palette, the font
// sizes, the theme's variation names, the icons, the rank-to-stars table, the three interface
// sounds and the quiet-focus rule. Never instanced.
//
// Focus moved by code (a page opening, the home screen coming back) opens a short quiet window
// in which the move sound stays silent, so only the player's own moves are heard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/input/input_fwd.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "engine/ui/ui_fwd.h"

namespace tarvik {

class HBoxContainer;

class MenuUi {
public:
    using Callback = std::function<void()>;

    // Interface sounds (AudioManager effect keys, played without pitch variation).
    static constexpr const char* SFX_MOVE = "ui_move";
    static constexpr const char* SFX_CONFIRM = "ui_confirm";
    static constexpr const char* SFX_BACK = "ui_back";
    static constexpr double MOVE_VOLUME_DB = -4.0;
    static constexpr int64_t QUIET_WINDOW_MS = 80;

    static constexpr float BUTTON_HEIGHT = 22.0f;
    static constexpr float DEFAULT_BUTTON_WIDTH = 160.0f;
    static constexpr int TITLE_FONT_SIZE = 16;
    static constexpr int BIG_FONT_SIZE = 32;

    static constexpr Color ACCENT_COLOR{0.96f, 0.66f, 0.16f};
    static constexpr Color YELLOW{0.96f, 0.77f, 0.19f};
    static constexpr Color CREAM{0.95f, 0.91f, 0.81f};
    static constexpr Color DIM_COLOR{0.66f, 0.62f, 0.52f};
    static constexpr Color RED{0.85f, 0.25f, 0.17f};
    static constexpr Color OUTLINE{0.13f, 0.07f, 0.02f};

    // Theme variations.
    static constexpr const char* PRIMARY = "PrimaryButton";
    static constexpr const char* TAB = "TabButton";
    static constexpr const char* HEADER_PANEL = "HeaderPanel";
    static constexpr const char* STAT_PANEL = "StatPanel";

    // Icons.
    static constexpr const char* ICON_PLAY = "assets/ui/icons/play";
    static constexpr const char* ICON_GEAR = "assets/ui/icons/gear";
    static constexpr const char* ICON_FLAG = "assets/ui/icons/flag";
    static constexpr const char* ICON_SCROLL = "assets/ui/icons/scroll";
    static constexpr const char* ICON_QUIT = "assets/ui/icons/quit";
    static constexpr const char* ICON_BACK = "assets/ui/icons/back";
    static constexpr const char* ICON_SOUND = "assets/ui/icons/sound";
    static constexpr const char* ICON_PAD = "assets/ui/icons/pad";
    static constexpr const char* ICON_SCREEN = "assets/ui/icons/screen";
    static constexpr const char* ICON_HOME = "assets/ui/icons/home";
    static constexpr const char* ICON_RETRY = "assets/ui/icons/retry";
    static constexpr const char* ICON_LOCK = "assets/ui/icons/lock";
    static constexpr const char* ICON_STAR_FULL = "assets/ui/icons/star_full";
    static constexpr const char* ICON_STAR_EMPTY = "assets/ui/icons/star_empty";

    MenuUi() = delete;

    /// The icon at one of the paths above (cached by the resource loader); null when missing.
    static std::shared_ptr<Texture> icon(std::string_view path);

    // --- builders: each returns a new widget for the caller to attach ------------------------
    static std::unique_ptr<Button> button(const std::string& key, Callback on_press,
                                          float min_width = DEFAULT_BUTTON_WIDTH,
                                          bool confirm_sound = true,
                                          std::shared_ptr<Texture> icon = nullptr,
                                          bool primary = false);
    /// An icon-only button; the page's close plays the back sound, so it has the move sound only.
    static std::unique_ptr<Button> back_button(Callback on_press);
    /// Taking the focus plays the move sound; with `confirm_sound`, a button's press plays the
    /// confirm sound (before any callback connected after this call).
    static void wire_sounds(Control* control, bool confirm_sound = true);
    /// A translating label; the size and colour override the theme only when given.
    static std::unique_ptr<Label> label(const std::string& text, int font_size = 0,
                                        Color color = Color(0, 0, 0, 0), int align = 1);
    /// The same label with translation off, for numbers, codes and translated texts.
    static std::unique_ptr<Label> value_label(const std::string& text, int font_size = 0,
                                              Color color = Color(0, 0, 0, 0), int align = 1);
    static std::unique_ptr<Label> headline(const std::string& key, int font_size = TITLE_FONT_SIZE,
                                           Color color = ACCENT_COLOR, int outline = 6);
    static std::unique_ptr<HBoxContainer> stars(int count, int total = 3, int separation = 1);
    static std::unique_ptr<PictureRect> icon_rect(std::shared_ptr<Texture> picture);

    // --- services ---------------------------------------------------------------------------
    /// "S" and "A" 3, "B" 2, "C" and "D" 1, anything else 0.
    static int rank_to_stars(std::string_view rank);
    /// The move sound, unless the quiet window runs; `context` names the world to play in.
    static void play_move(const Node* context);
    static void play_back(const Node* context);
    static void play_confirm(const Node* context);
    /// Gives the control the focus without the move sound; nothing for a control that is
    /// null or outside the running scene.
    static void focus_quietly(Control* control);
    /// The first visible control below `root` that takes keyboard focus and is not a disabled
    /// button, depth first; null when none. Never `root` itself.
    static Control* first_focusable(Node* root);
    /// A press (not a repeat) of "ui_back" or "ui_cancel", checked against `context`'s map.
    static bool is_back_event(const Control* context, const InputEvent& event);
    /// Quitting is offered only where the system lets a program end itself.
    static bool can_quit_app();

    /// Milliseconds of a monotonic clock; tests give a fake one (null: the real clock). A
    /// quiet window still open on the clock replaced closes.
    static void set_clock(std::function<int64_t()> clock_msec);
    static int64_t now_msec();

private:
    static int64_t _quiet_until_msec;
};

}  // namespace tarvik
