// CreditsPage: the main menu's credits. It shows the credit files one after the other, scrolls
// them slowly upward by itself, and lets the reader scroll by hand (up and down, the wheel, a
// finger), after which the automatic scroll waits a few seconds and goes on from there.
#pragma once

#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/ui/menu_page.h"

namespace tarvik {

class CreditsPage : public MenuPage {
    TARVIK_CLASS(CreditsPage, MenuPage)

public:
    static constexpr const char* TITLE_KEY = "UI_CREDITS";
    static constexpr const char* MISSING_KEY = "UI_CREDITS_MISSING";

    CreditsPage();
    static void bind(ClassBuilder<CreditsPage>& b);

    /// Paths under the data folder, shown in this order; missing ones are skipped.
    std::vector<std::string> credit_files = {"CREDITS.txt"};
    /// px/s of the automatic scroll.
    double scroll_speed = 12.0;
    /// Seconds the automatic scroll waits after the reader scrolled.
    double manual_pause = 3.0;
    /// Pixels of one step by "ui_down" or "ui_up".
    float manual_step = 24.0f;

    /// The files' texts trimmed and joined by a blank line, or the translated missing text.
    std::string read_credits() const;

    ScrollContainer* scroll_area() const { return _scroll.get(); }
    Label* text_label() const { return _text.get(); }
    double waiting() const { return _wait; }

    void _input(InputEvent& event) override;

protected:
    void _build() override;
    void _on_open() override;
    void _process(double delta) override;

private:
    Ref<ScrollContainer> _scroll;
    Ref<Label> _text;
    double _position = 0.0;
    double _wait = 0.0;
};

}  // namespace tarvik
