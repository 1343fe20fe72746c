/*
 * Checks the lookup that turns an event name and a parameter name into a server column, and the
 * two builders of A/B test names. One table of expected rows drives the main checks: the first
 * test asks for the column in each row, and the second crosses the table's events with its
 * parameters and expects an empty string for pairs that have no row. A short list of near misses
 * then covers spelling and letter case. The tests share no state except the constant table, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "src/appstate/ConstantsQ4.h"

namespace {

// One expected row. The column depends on the pair and not on the parameter alone: game_type is
// param_str_0 for start_game, param_str_7 for scene_completed and param_str_8 for
// content_download. A new row therefore needs both names, spelled exactly as the lookup takes
// them.
struct ColumnCase {
    const char* event;
    const char* param;
    const char* column;
};

// Every (event, parameter, column) of the server's column tables.
const ColumnCase kColumns[] = {
    {"start_game", "game_type", "param_str_0"},
    {"scene_completed", "scene", "param_str_0"},
    {"scene_completed", "game_type", "param_str_7"},
    {"autorization_complete", "userName", "param_str_0"},
    {"content_download", "game_type", "param_str_8"},
    {"content_download", "load_status", "param_str_7"},
    {"tapon_ads", "tag", "param_str_0"},
    {"Start_Version", "version", "param_str_0"},
    {"Current_Version", "version", "param_str_0"},
    {"Current_Version", "min_version", "param_str_1"},
    {"start_session", "session", "param_int_0"},
    {"outdoor_taponcar", "key", "param_str_0"},
    {"outdoor_taponcar", "garage", "param_str_8"},
    {"paintTool_click", "name", "param_str_0"},
    {"paintTool_click", "garage", "param_str_8"},
    {"Tap_on_garage_button", "city", "param_str_0"},
    {"Tap_on_garage_button", "garage", "param_str_8"},
    {"tapon_garage_button_onroad", "map", "param_str_0"},
    {"tapon_garage_button_onroad", "garage", "param_str_8"},
    {"tapon_arrow_button_outdoor", "arrow", "param_str_0"},
    {"tapon_arrow_button_outdoor", "targetGarage", "param_str_7"},
    {"road_progress", "map", "param_str_0"},
    {"road_progress", "part", "param_str_1"},
    {"garage_painting_paint", "name", "param_str_0"},
    {"garage_painting_complete", "garage", "param_str_8"},
    {"garage_sticker_complete", "garage", "param_str_8"},
    {"garage_wheel_complete", "garage", "param_str_8"},
    {"garage_upgrade_complete", "garage", "param_str_8"},
    {"city_completeroad", "locationName", "param_str_0"},
    {"city_completeroad", "garage", "param_str_8"},
    {"city_completefinal", "locationName", "param_str_0"},
    {"city_completefinal", "garage", "param_str_8"},
    {"map_tapon_location", "locationName", "param_str_0"},
    {"garage_wheel_pasted", "key", "param_str_0"},
    {"garage_wheel_pasted", "garage", "param_str_8"},
    {"garage_sticker_pasted", "type", "param_str_0"},
    {"garage_sticker_pasted", "name", "param_str_1"},
    {"garage_sticker_pasted", "garage", "param_str_8"},
    {"Garage_upgrade_pasted", "key", "param_str_0"},
    {"Garage_upgrade_pasted", "name", "param_str_1"},
    {"Garage_upgrade_pasted", "garage", "param_str_8"},
    {"garage_wheel_dropped", "key", "param_str_0"},
    {"garage_wheel_dropped", "garage", "param_str_8"},
    {"garage_sticker_dropped", "type", "param_str_0"},
    {"garage_sticker_dropped", "name", "param_str_1"},
    {"garage_sticker_dropped", "garage", "param_str_8"},
    {"garage_upgrade_dropped", "key", "param_str_0"},
    {"garage_upgrade_dropped", "name", "param_str_1"},
    {"garage_upgrade_dropped", "garage", "param_str_8"},
    {"quit_app", "Scene", "param_str_0"},
    {"quit_app", "garage", "param_str_8"},
    {"app_pause", "Scene", "param_str_0"},
    {"app_pause", "garage", "param_str_8"},
    {"garage_tapon_carbutton", "garage", "param_str_8"},
    {"garage_tapon_carbutton", "Scene", "param_str_1"},
    {"tapon_home", "garage", "param_str_8"},
    {"tapon_home", "scene", "param_str_1"},
    {"garage_painting_afterplace", "after_scene", "param_str_0"},
    {"garage_painting_afterplace", "garage", "param_str_8"},
    {"rate_show", "times", "param_int_0"},
    {"rate_ontimeline_show", "times", "param_int_0"},
    {"app_install", "Screen.width", "param_int_0"},
    {"app_install", "Screen.height", "param_int_1"},
    {"app_install", "systemMemorySize", "param_int_2"},
    {"app_install", "graphicsDeviceName", "param_str_0"},
    {"app_install", "graphicsMemorySize", "param_int_3"},
    {"app_install", "deviceModel", "param_str_1"},
    {"app_install", "operatingSystem", "param_str_2"},
    {"cohort", "cohort_day", "param_int_0"},
    {"cohort", "cohort_month", "param_int_1"},
    {"cohort", "cohort_week", "param_int_2"},
    {"Exception", "timestamp", "param_time_0"},
    {"Exception", "platform", "param_str_0"},
    {"Exception", "version", "param_str_1"},
    {"Exception", "type", "param_str_2"},
    {"Exception", "Stack", "param_str_3"},
    {"Exception", "Message", "param_str_4"},
    {"Exception", "Device_Model", "param_str_5"},
    {"tut_Main_menu_tap_button", "game_type", "param_str_0"},
    {"tut_Main_menu_slide", "game_type", "param_str_0"},
    {"tut_complete", "garage", "param_str_8"},
    {"test_garage_position", "variant", "param_str_0"},
};

TEST(ConstantsQ4Test, EveryParameterMapsToItsColumn) {
    // The failure text names the pair, because one loop covers the whole table and a bare column
    // mismatch would not show which row broke.
    for (const auto& c : kColumns)
        EXPECT_EQ(ConstantsQ4::GetColumnsNameFromEventParams(c.event, c.param), c.column) << c.event << " / " << c.param;
}

TEST(ConstantsQ4Test, ParametersOfOtherEventsDoNotLeakIntoATable) {
    // Sets drop the repeats, so an event with several parameters is crossed once. Names that
    // differ in case stay apart: scene and Scene are two parameters here.
    std::set<std::string> events, params;
    for (const auto& c : kColumns) {
        events.insert(c.event);
        params.insert(c.param);
    }
    // Pins the number of distinct events. A misspelled event in a new row would count as one more,
    // and losing the last row of an event would count as one less. Adding an event to the table
    // means raising this number too.
    EXPECT_EQ(events.size(), 42u);
    for (const auto& e : events)
        for (const auto& p : params) {
            // Searches the table again for the exact pair. Since e and p are std::string, the
            // comparison is by content and not by pointer. For start_session with session a row
            // matches and the pair is skipped; for start_session with scene none does, so the
            // lookup has to return an empty string.
            bool listed = false;
            for (const auto& c : kColumns) listed |= c.event == e && c.param == p;
            if (!listed) {
                EXPECT_EQ(ConstantsQ4::GetColumnsNameFromEventParams(e, p), "") << e << " / " << p;
            }
        }
}

TEST(ConstantsQ4Test, NamesMatchExactly) {
    // Has no column field because the expected answer is an empty string for all of these pairs.
    struct Miss {
        const char* event;
        const char* param;
    };
    // Covers what the crossing above cannot: names that occur in no row, such as index or
    // START_GAME, and a pair of empty names. An unknown name has to give an empty string rather
    // than an exception or the column of a similar name.
    const Miss misses[] = {
        {"start_session", "index"},
        {"tap_on_garage_button", "city"}, // the event's name has a capital T
        {"login_user_success", "anything"}, // a constant without a table
        {"tapon_home", "Scene"},
        {"START_GAME", "game_type"},
        {"start_game", "Game_type"},
        {"", ""},
    };
    for (const auto& m : misses) EXPECT_EQ(ConstantsQ4::GetColumnsNameFromEventParams(m.event, m.param), "") << m.event;
}

TEST(ConstantsQ4Test, AbTestNamesCarryTheAndroidPostfix) {
    EXPECT_EQ(ConstantsQ4::GetABTestName("garage_position"), "ABTest_garage_position_android");
    // The postfix appears twice: the full test name already ends in _android, then _isInit and a
    // second _android follow. Both strings are pinned whole, so tidying up the repetition would
    // change the name and fail here.
    EXPECT_EQ(ConstantsQ4::ABTestIsInit("garage_position"), "ABTest_garage_position_android_isInit_android");
}

} // namespace
