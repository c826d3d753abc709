/*
 * One call registers the UI's control classes and the Theme resource with ClassDB, then adds the
 * ".theme" loader. The list is kept by hand, so a new class needs both its include and its line
 * here.
 */
#include "engine/ui/ui_classes.h"

#include "engine/object/class_db.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/check_button.h"
#include "engine/ui/container.h"
#include "engine/ui/control.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/option_list.h"
#include "engine/ui/option_popup.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/theme.h"
#include "engine/ui/theme_format.h"
#include "engine/ui/v_box_container.h"

namespace tarvik {

void register_ui_classes() {
    ClassDB::register_class<Control>();
    ClassDB::register_class<Container>();
    ClassDB::register_class<BoxContainer>();
    ClassDB::register_class<VBoxContainer>();
    ClassDB::register_class<HBoxContainer>();
    ClassDB::register_class<MarginContainer>();
    ClassDB::register_class<CenterContainer>();
    ClassDB::register_class<Panel>();
    ClassDB::register_class<PanelContainer>();
    ClassDB::register_class<GridContainer>();
    ClassDB::register_class<ScrollContainer>();
    ClassDB::register_class<Label>();
    ClassDB::register_class<Button>();
    ClassDB::register_class<CheckButton>();
    ClassDB::register_class<Slider>();
    ClassDB::register_class<OptionList>();
    ClassDB::register_class<OptionPopup>();
    ClassDB::register_class<LineEdit>();
    ClassDB::register_class<PictureRect>();
    // Theme is a resource and not a control, but it is registered along with them. This makes the
    // class known; reading one from a file is the job of the format installed next.
    ClassDB::register_class<Theme>();
    // install() guards itself with a function-local static, so repeating this call does not add
    // the format again.
    ThemeFormat::install();
}

}  // namespace tarvik
