/*
 * Translates the parameter names of usage events into the numbered columns the server stores them
 * in. Each event with columns has its own table, and GetColumnsNameFromEventParams finds the table
 * by the event's text and then the column by the parameter's text. The tables are constant after
 * start-up. A table takes effect only once it is also entered in the lookup map at the end.
 */
#include "src/appstate/ConstantsQ4.h"

#include <unordered_map>

using C = ConstantsQ4;

// Columns are shared between events: param_str_0 holds game_type here and scene in the next table.
// A stored column can therefore be read only together with its event name.
const EventColumns C::start_game_params{{"game_type", "param_str_0"}};
// A parameter has no fixed column across events: game_type is in param_str_7 here, in param_str_0
// for start_game and in param_str_8 for content_download.
const EventColumns C::scene_completed_params{{"scene", "param_str_0"}, {"game_type", "param_str_7"}};
const EventColumns C::autorization_complete_params{{"userName", "param_str_0"}};
// The one table that puts something other than garage in param_str_8.
const EventColumns C::content_download_params{{"game_type", "param_str_8"}, {"load_status", "param_str_7"}};
const EventColumns C::tapon_ads_params{{"tag", "param_str_0"}};
const EventColumns C::start_Version_params{{"version", "param_str_0"}};
const EventColumns C::current_Version_params{{"version", "param_str_0"}, {"min_version", "param_str_1"}};
const EventColumns C::start_session_params{{"session", "param_int_0"}};
const EventColumns C::outdoor_taponcar_params{{"key", "param_str_0"}, {"garage", "param_str_8"}};
const EventColumns C::paintTool_click_params{{"name", "param_str_0"}, {"garage", "param_str_8"}};
const EventColumns C::tap_on_garage_button_params{{"city", "param_str_0"}, {"garage", "param_str_8"}};
const EventColumns C::tapon_garage_button_onroad_params{{"map", "param_str_0"}, {"garage", "param_str_8"}};
// The target garage goes to param_str_7, apart from the param_str_8 that other events use for
// garage.
const EventColumns C::tapon_arrow_button_outdoor_params{{"arrow", "param_str_0"}, {"targetGarage", "param_str_7"}};
const EventColumns C::road_progress_params{{"map", "param_str_0"}, {"part", "param_str_1"}};
const EventColumns C::garage_painting_paint_params{{"name", "param_str_0"}};
const EventColumns C::garage_painting_complete_params{{"garage", "param_str_8"}};
const EventColumns C::garage_sticker_complete_params{{"garage", "param_str_8"}};
const EventColumns C::garage_wheel_complete_params{{"garage", "param_str_8"}};
const EventColumns C::garage_upgrade_complete_params{{"garage", "param_str_8"}};
const EventColumns C::city_completeroad_params{{"locationName", "param_str_0"}, {"garage", "param_str_8"}};
const EventColumns C::city_completefinal_params{{"locationName", "param_str_0"}, {"garage", "param_str_8"}};
const EventColumns C::map_tapon_location_params{{"locationName", "param_str_0"}};
const EventColumns C::garage_wheel_pasted_params{{"key", "param_str_0"}, {"garage", "param_str_8"}};
const EventColumns C::garage_sticker_pasted_params{{"type", "param_str_0"}, {"name", "param_str_1"}, {"garage", "param_str_8"}};
const EventColumns C::garage_upgrade_pasted_params{{"key", "param_str_0"}, {"name", "param_str_1"}, {"garage", "param_str_8"}};
const EventColumns C::garage_wheel_dropped_params{{"key", "param_str_0"}, {"garage", "param_str_8"}};
const EventColumns C::garage_sticker_dropped_params{{"type", "param_str_0"}, {"name", "param_str_1"}, {"garage", "param_str_8"}};
const EventColumns C::garage_upgrade_dropped_params{{"key", "param_str_0"}, {"name", "param_str_1"}, {"garage", "param_str_8"}};
// Parameter names match case too. It is "Scene" here and in the app_pause and
// garage_tapon_carbutton tables, but "scene" for scene_completed and tapon_home, so a sender must
// use the spelling of its own event.
const EventColumns C::quit_app_params{{"Scene", "param_str_0"}, {"garage", "param_str_8"}};
const EventColumns C::app_pause_params{{"Scene", "param_str_0"}, {"garage", "param_str_8"}};
// Scene is in param_str_1 here, while quit_app and app_pause keep it in param_str_0.
const EventColumns C::garage_tapon_carbutton_params{{"garage", "param_str_8"}, {"Scene", "param_str_1"}};
const EventColumns C::tapon_home_params{{"garage", "param_str_8"}, {"scene", "param_str_1"}};
const EventColumns C::garage_painting_afterplace_params{{"after_scene", "param_str_0"}, {"garage", "param_str_8"}};
const EventColumns C::rate_show_params{{"times", "param_int_0"}};
const EventColumns C::rate_ontimeline_show_params{{"times", "param_int_0"}};
// The names on the left, dots and capitals included, are the ones UserPreferences::SetSession
// sends in the first session. Integer and text columns are numbered separately, so both
// param_int_0 and param_str_0 are in use.
const EventColumns C::app_install_params{{"Screen.width", "param_int_0"},       {"Screen.height", "param_int_1"},
                                         {"systemMemorySize", "param_int_2"},   {"graphicsDeviceName", "param_str_0"},
                                         {"graphicsMemorySize", "param_int_3"}, {"deviceModel", "param_str_1"},
                                         {"operatingSystem", "param_str_2"}};
// Sent by UserPreferences::SetSession; a name changed there has to change here as well, or its
// column is no longer found.
const EventColumns C::cohort_params{{"cohort_day", "param_int_0"}, {"cohort_month", "param_int_1"}, {"cohort_week", "param_int_2"}};
// The only table with a param_time_ column.
const EventColumns C::exception_params{{"timestamp", "param_time_0"}, {"platform", "param_str_0"}, {"version", "param_str_1"},
                                       {"type", "param_str_2"},       {"Stack", "param_str_3"},    {"Message", "param_str_4"},
                                       {"Device_Model", "param_str_5"}};
const EventColumns C::tut_Main_menu_tap_button_params{{"game_type", "param_str_0"}};
const EventColumns C::tut_Main_menu_slide_params{{"game_type", "param_str_0"}};
const EventColumns C::tut_complete_params{{"garage", "param_str_8"}};
const EventColumns C::test_garage_position_params{{"variant", "param_str_0"}};

// Looks up twice, event to table and then parameter to column. The map is keyed by the text of the
// event constants, not by their C++ names: "Start_Version" finds a table, "start_Version" does
// not. Events that have no entry, such as launch_first_time and app_resume, give "" for every
// parameter. The map holds pointers, so the tables themselves are not copied.
std::string ConstantsQ4::GetColumnsNameFromEventParams(const std::string& eventName, const std::string& eventParam) {
    // Built on first use, after every table above exists.
    static const std::unordered_map<std::string, const EventColumns*> tables{
        {start_game, &start_game_params},
        {scene_completed, &scene_completed_params},
        {autorization_complete, &autorization_complete_params},
        {content_download, &content_download_params},
        {tapon_ads, &tapon_ads_params},
        {start_Version, &start_Version_params},
        {current_Version, &current_Version_params},
        {start_session, &start_session_params},
        {outdoor_taponcar, &outdoor_taponcar_params},
        {paintTool_click, &paintTool_click_params},
        {tap_on_garage_button, &tap_on_garage_button_params},
        {tapon_garage_button_onroad, &tapon_garage_button_onroad_params},
        {tapon_arrow_button_outdoor, &tapon_arrow_button_outdoor_params},
        {road_progress, &road_progress_params},
        {garage_painting_paint, &garage_painting_paint_params},
        {garage_painting_complete, &garage_painting_complete_params},
        {garage_sticker_complete, &garage_sticker_complete_params},
        {garage_wheel_complete, &garage_wheel_complete_params},
        {garage_upgrade_complete, &garage_upgrade_complete_params},
        {city_completeroad, &city_completeroad_params},
        {city_completefinal, &city_completefinal_params},
        {map_tapon_location, &map_tapon_location_params},
        {garage_wheel_pasted, &garage_wheel_pasted_params},
        {garage_sticker_pasted, &garage_sticker_pasted_params},
        {garage_upgrade_pasted, &garage_upgrade_pasted_params},
        {garage_wheel_dropped, &garage_wheel_dropped_params},
        {garage_sticker_dropped, &garage_sticker_dropped_params},
        {garage_upgrade_dropped, &garage_upgrade_dropped_params},
        {quit_app, &quit_app_params},
        {app_pause, &app_pause_params},
        {garage_tapon_carbutton, &garage_tapon_carbutton_params},
        {tapon_home, &tapon_home_params},
        {garage_painting_afterplace, &garage_painting_afterplace_params},
        {rate_show, &rate_show_params},
        {rate_ontimeline_show, &rate_ontimeline_show_params},
        {app_install, &app_install_params},
        {cohort, &cohort_params},
        {exception, &exception_params},
        {tut_Main_menu_tap_button, &tut_Main_menu_tap_button_params},
        {tut_Main_menu_slide, &tut_Main_menu_slide_params},
        {tut_complete, &tut_complete_params},
        {test_garage_position, &test_garage_position_params},
    };
    auto table = tables.find(eventName);
    if (table == tables.end()) return {};
    auto column = table->second->find(eventParam);
    // For road_progress, "part" gives "param_str_1" and "garage" gives "", because that table has
    // only map and part.
    return column == table->second->end() ? std::string() : column->second;
}
