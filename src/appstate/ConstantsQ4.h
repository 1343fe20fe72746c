/*
 * Keeps the fixed texts that different parts of the app must spell alike, together with the lookup
 * from event parameters to server columns. All members are static, so no instance is needed. An
 * event constant is the text sent to analytics and also the key by which the .cpp file finds the
 * event's column table; the tutorial events serve UserPreferences as preference keys too. The
 * A/B-test helpers build longer names from a prefix, the test's name and a postfix.
 */
#pragma once
// Named constants of the app: usage events and their server columns, A/B-test names, and the
// scene, object and resource names the shell and the cars game use.

#include <map>
#include <string>

using EventColumns = std::map<std::string, std::string>; // parameter name -> server column

// The texts are the contract, not the C++ names, and some differ from them in case. The constants
// are plain char pointers, so == between two of them compares addresses; make one side a
// std::string to compare the text.
struct ConstantsQ4 {
    // Usage events.
    static constexpr const char* login_user_success = "login_user_success";
    static constexpr const char* start_game = "start_game";
    static constexpr const char* scene_completed = "scene_completed";
    static constexpr const char* autorization_complete = "autorization_complete";
    static constexpr const char* content_download = "content_download";
    static constexpr const char* tapon_ads = "tapon_ads";
    // From here to push_permission the events have no column table, so
    // GetColumnsNameFromEventParams gives "" for each of their parameters.
    static constexpr const char* ab_test = "AB_test";
    static constexpr const char* taponcar = "taponcar";
    static constexpr const char* forparents_writeletter = "forparents_writeletter";
    static constexpr const char* garage_sticker = "garage_sticker";
    static constexpr const char* on_road_home = "on_road_home";
    static constexpr const char* on_map_home = "on_map_home";
    static constexpr const char* complete_road = "complete_road";
    static constexpr const char* lirate_writeletter = "lirate_writeletter";
    // UserPreferences stores the time of the first launch under a key with this same text, written
    // there as a literal of its own.
    static constexpr const char* launch_first_time = "launch_first_time";
    static constexpr const char* push_permission = "push_permission";
    // The text starts with a capital, unlike the constant's name, and the column lookup finds the
    // table only under "Start_Version". UserPreferences::InitUserProps uses the same text as the
    // name of a user property.
    static constexpr const char* start_Version = "Start_Version";
    // Also the name of a user property, which UserPreferences sets when it meets a version for the
    // first time.
    static constexpr const char* current_Version = "Current_Version";
    static constexpr const char* start_session = "start_session";
    static constexpr const char* outdoor_taponcar = "outdoor_taponcar";
    static constexpr const char* paintTool_click = "paintTool_click";
    // Capital T in the text, while the similar event for the road is all lower case.
    static constexpr const char* tap_on_garage_button = "Tap_on_garage_button";
    static constexpr const char* tapon_garage_button_onroad = "tapon_garage_button_onroad";
    static constexpr const char* tapon_arrow_button_outdoor = "tapon_arrow_button_outdoor";
    static constexpr const char* road_progress = "road_progress";
    static constexpr const char* garage_painting_paint = "garage_painting_paint";
    static constexpr const char* garage_painting_complete = "garage_painting_complete";
    static constexpr const char* garage_sticker_complete = "garage_sticker_complete";
    static constexpr const char* garage_wheel_complete = "garage_wheel_complete";
    static constexpr const char* garage_upgrade_complete = "garage_upgrade_complete";
    static constexpr const char* city_completeroad = "city_completeroad";
    static constexpr const char* city_completefinal = "city_completefinal";
    static constexpr const char* map_tapon_location = "map_tapon_location";
    static constexpr const char* garage_wheel_pasted = "garage_wheel_pasted";
    static constexpr const char* garage_sticker_pasted = "garage_sticker_pasted";
    // Capital G, unlike the wheel and sticker events beside it; the lookup matches this exact
    // text.
    static constexpr const char* garage_upgrade_pasted = "Garage_upgrade_pasted";
    static constexpr const char* garage_wheel_dropped = "garage_wheel_dropped";
    static constexpr const char* garage_sticker_dropped = "garage_sticker_dropped";
    static constexpr const char* garage_upgrade_dropped = "garage_upgrade_dropped";
    static constexpr const char* quit_app = "quit_app";
    static constexpr const char* app_pause = "app_pause";
    // Has no column table, although app_pause has one.
    static constexpr const char* app_resume = "app_resume";
    static constexpr const char* garage_tapon_carbutton = "garage_tapon_carbutton";
    static constexpr const char* tapon_home = "tapon_home";
    static constexpr const char* garage_painting_afterplace = "garage_painting_afterplace";
    static constexpr const char* rate_show = "rate_show";
    // This event and the next three have no column table; rate_show and rate_ontimeline_show do.
    static constexpr const char* rate_likeapp = "rate_likeapp";
    static constexpr const char* rate_dontlikeapp = "rate_dontlikeapp";
    static constexpr const char* rate_rateapp = "rate_rateapp";
    static constexpr const char* rate_writeletter = "rate_writeletter";
    static constexpr const char* rate_ontimeline_show = "rate_ontimeline_show";
    static constexpr const char* app_install = "app_install";
    static constexpr const char* cohort = "cohort";
    // Capital E in the text; "exception" finds no table.
    static constexpr const char* exception = "Exception";
    // UserPreferences::TutorialSendEvent stores a flag under this text once the event has been
    // sent. With another text, devices that have already sent it would send it again. The same
    // holds for tut_Main_menu_slide, and both flags together complete the tutorial.
    static constexpr const char* tut_Main_menu_tap_button = "tut_Main_menu_tap_button";
    static constexpr const char* tut_Main_menu_slide = "tut_Main_menu_slide";
    // The flag for the finished tutorial is stored under a separate literal with the same text, so
    // changing this constant alone changes the event and not the flag.
    static constexpr const char* tut_complete = "tut_complete";
    static constexpr const char* test_garage_position = "test_garage_position";

    // Server columns per event parameter.
    static const EventColumns start_game_params;
    // A table takes three steps: the declaration here, the definition in the .cpp file and the
    // entry in the map of GetColumnsNameFromEventParams. Without the definition the program does
    // not link; without the entry the lookup silently gives "".
    static const EventColumns scene_completed_params;
    static const EventColumns autorization_complete_params;
    static const EventColumns content_download_params;
    static const EventColumns tapon_ads_params;
    static const EventColumns start_Version_params;
    static const EventColumns current_Version_params;
    static const EventColumns start_session_params;
    static const EventColumns outdoor_taponcar_params;
    static const EventColumns paintTool_click_params;
    static const EventColumns tap_on_garage_button_params;
    static const EventColumns tapon_garage_button_onroad_params;
    static const EventColumns tapon_arrow_button_outdoor_params;
    static const EventColumns road_progress_params;
    static const EventColumns garage_painting_paint_params;
    static const EventColumns garage_painting_complete_params;
    static const EventColumns garage_sticker_complete_params;
    static const EventColumns garage_wheel_complete_params;
    static const EventColumns garage_upgrade_complete_params;
    static const EventColumns city_completeroad_params;
    static const EventColumns city_completefinal_params;
    static const EventColumns map_tapon_location_params;
    static const EventColumns garage_wheel_pasted_params;
    static const EventColumns garage_sticker_pasted_params;
    static const EventColumns garage_upgrade_pasted_params;
    static const EventColumns garage_wheel_dropped_params;
    static const EventColumns garage_sticker_dropped_params;
    static const EventColumns garage_upgrade_dropped_params;
    static const EventColumns quit_app_params;
    static const EventColumns app_pause_params;
    static const EventColumns garage_tapon_carbutton_params;
    static const EventColumns tapon_home_params;
    static const EventColumns garage_painting_afterplace_params;
    static const EventColumns rate_show_params;
    static const EventColumns rate_ontimeline_show_params;
    // Its parameter names have to match those that UserPreferences::SetSession sends in the first
    // session.
    static const EventColumns app_install_params;
    static const EventColumns cohort_params;
    static const EventColumns exception_params;
    static const EventColumns tut_Main_menu_tap_button_params;
    static const EventColumns tut_Main_menu_slide_params;
    static const EventColumns tut_complete_params;
    static const EventColumns test_garage_position_params;

    // The column of `eventParam` in the table of `eventName`; "" when either has none.
    // Both names match exactly, case included.
    static std::string GetColumnsNameFromEventParams(const std::string& eventName, const std::string& eventParam);

    // A/B tests.
    static constexpr const char* control_group = "control_group";
    static constexpr const char* isNotActive = "isNotActive";
    static constexpr const char* garage_position = "garage_position";
    static constexpr const char* garage_position_standart = "garage_position_standart";
    static constexpr const char* garage_position_control_group = "garage_position_control_group";
    static constexpr const char* garage_position_crazy_instead_standart2 = "garage_position_crazy_instead_standart2";
    // Both postfixes bring their own underscore, so they are joined to a name with nothing in
    // between.
    static constexpr const char* postfix_Android = "_android";
    static constexpr const char* postfix_IOS = "_ios";
    static constexpr const char* ABTest_Prefix = "ABTest_";
    // Follows a name that already ends in the postfix: ABTestIsInit("garage_position") gives
    // "ABTest_garage_position_android_isInit_android".
    static constexpr const char* ABTest_IsInit = "_isInit";
    static std::string GetPostfix() { return postfix_Android; }
    // GetABTestName("garage_position") gives "ABTest_garage_position_android". The name is used as
    // passed, so one that already has the prefix would get it twice.
    static std::string GetABTestName(const std::string& prop) { return ABTest_Prefix + prop + GetPostfix(); }
    // The postfix stands twice, as the stored names have it.
    static std::string ABTestIsInit(const std::string& prop) { return GetABTestName(prop) + ABTest_IsInit + GetPostfix(); }

    // Scenes, objects and resources.
    static constexpr const char* DownloadPopup = "_downloadPopup";
    static constexpr const char* Attraction = "Attraction";
    static constexpr const char* EntryMenuScene = "Entry";
    // Has the same text as the constant Menu further down; if the scene is renamed, check which of
    // the two each caller uses.
    static constexpr const char* MenuScene = "Menu";
    static constexpr const char* PermissionsScene = "Permissions";
    static constexpr const char* SplashScene = "Splash";
    // A text to compare with or to show, not a number of seconds.
    static constexpr const char* StopTimerValue = "00:00";
    // No slash at either end, so a caller that appends a name has to add one.
    static constexpr const char* StickersPath = "Cars/Common/Stickers";
    static constexpr const char* HeroCarPath = "Hero/Hero";
    static constexpr const char* Menu = "Menu";
    // "MiddleFrontWheel" ends in "FrontWheel", and "MiddleRearWheel" in "RearWheel". Only a
    // comparison of the whole name tells the middle wheels from the outer ones; a search for part
    // of it does not.
    static constexpr const char* FrontWheelName = "FrontWheel";
    static constexpr const char* MiddleFrontWheelName = "MiddleFrontWheel";
    static constexpr const char* MiddleRearWheelName = "MiddleRearWheel";
    static constexpr const char* RearWheelName = "RearWheel";
    static constexpr const char* CenterOfMass = "CenterOfMass";
    // "Car" is also the start of "Cars" and "CarConnect", so a prefix test for it matches all
    // three.
    static constexpr const char* Car = "Car";
    static constexpr const char* Cars = "Cars";
    static constexpr const char* CarConnect = "CarConnect";
    static constexpr const char* HeroCar = "HeroCar";
    static constexpr const char* Hero = "Hero";
    static constexpr const char* UpgradesConstruction = "UpgradesConstruction";
    static constexpr const char* UpgradesHalloween = "UpgradesHalloween";
    static constexpr const char* UpgradesChristmas = "UpgradesChristmas";
    static constexpr const char* UpgradesCity = "UpgradesCity";
    // This is the beginning of the four themed names above: "UpgradesCity" starts with "Upgrades"
    // as well.
    static constexpr const char* Upgrades = "Upgrades";
    static constexpr const char* ResizesUpgrade = "ResizesUpgrade";
    static constexpr const char* Rear = "Rear";
    static constexpr const char* Front = "Front";
    static constexpr const char* DragPoint = "DragPoint";
    static constexpr const char* Road = "Road";
    static constexpr const char* Wheel = "Wheel";
    static constexpr const char* Wheels = "Wheels";
    static constexpr const char* StartEngine = "StartEngine";
    static constexpr const char* PlaySpecSound = "PlaySpecSound";
    static constexpr const char* EngineLoop = "EngineLoop";
    static constexpr const char* EngineOn = "EngineOn";
    static constexpr const char* Sticker = "Sticker";
    static constexpr const char* Stickers = "Stickers";
    static constexpr const char* FlyingObject = "FlyingObject";
    static constexpr const char* Ballon = "Ballon";
    static constexpr const char* Track = "Track";
    static constexpr const char* Tracks = "Tracks";
    static constexpr const char* Halloween = "Halloween";
    // Equal to GarageScenePrefix followed by Halloween; keep the three in step.
    static constexpr const char* HalloweenGarage = "Garage_Halloween";
    static constexpr const char* RaceButton = "RaceButton";
    static constexpr const char* DefaultCar = "";
    static constexpr const char* LoadScene = "LoadScene";
    static constexpr const char* LoadingScreen = "LoadingScreen";
    static constexpr const char* Start = "Start";
    static constexpr const char* CityScene = "City";
    // Starts with CityScenePrefix, as the Halloween city does. The plain "City" has no underscore
    // and does not match that prefix.
    static constexpr const char* XmasScene = "City_Christmas";
    static constexpr const char* HalloweenScene = "City_Halloween";
    // Same text as GarageScenePrefix below, so a change to one has to be made to the other.
    static constexpr const char* Garage_Scene = "Garage_";
    // Without the underscore: a prefix test with this text accepts both "Garage" and
    // "Garage_Standart", while one with "Garage_" accepts only the second.
    static constexpr const char* GarageScene = "Garage";
    static constexpr const char* OutDoorScene = "OutDoor";
    // Starts with the text of OutDoorScene, so only a full comparison separates the two scenes.
    static constexpr const char* OutDoorTestScene = "OutDoorTest";
    static constexpr const char* MapScene = "Map";
    // Differs from MapScene only in the case of the first letter; a case-sensitive comparison of
    // one with the other fails.
    static constexpr const char* MapSceneAnalytics = "map";
    static constexpr const char* RaceScene = "Race";
    static constexpr const char* CityScenePrefix = "City_";
    static constexpr const char* GarageScenePrefix = "Garage_";
    // The spelling "Standart" is part of the text that has to match; the garage_position constants
    // spell it the same way.
    static constexpr const char* Garage_Standart_Scene = "Garage_Standart";
    static constexpr const char* FireCraneTag = "FireCrane";
    static constexpr int CarLayer = 8;
};
