/*
 * Builds the three scenes of each garage in code: the car list in front of the garage, the garage
 * with its departments, and the track. RegisterScenes is the way in; it only stores builders, each
 * with its own copy of the garage's data, and a builder runs when its scene is opened. Each
 * builder creates camera, event system, tween host and managers first, then the scene's objects,
 * and wires them to their controllers by plain field assignment. Where a component needs those
 * fields on waking, its object stays inactive until they are set.
 */
#include "content/games/cars/CarsScenes.h"

#include <cmath>
#include <functional>
#include <vector>

#include "content/games/cars/CarAccessories.h"
#include "content/games/cars/CarsContent.h"
#include "content/games/cars/CarsSceneParts.h"
#include "content/games/cars/CarsTemplates.h"
#include "content/games/cars/GarageDepartments.h"
#include "content/games/cars/TrackProps.h"
#include "content/games/cars/WinterTrack.h"
#include "content/kit/Art.h"
#include "content/kit/SceneKit.h"
#include "content/kit/UiKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/scroll/InfiniteScroll.h"
#include "engine/kits/terrain/TerrainMesh.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/cars/core/HeroSound.h"
#include "src/cars/core/ManagersController.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/cars/garage/Garage.h"
#include "src/cars/list/CarList.h"
#include "src/cars/list/GarageFront.h"
#include "src/cars/race/TrackBackdrop.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/race/FinishFireworks2.h"
#include "src/cars/race/RaceController.h"
#include "src/cars/race/RoadDecorations.h"
#include "src/cars/race/TracksGenerator.h"

namespace playroom::content::cars_content {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Turns the table's game name into the enum that the list code takes. City is the fallback for any
// name not tested here.
cars::core::GarageNameEnum GarageOf(const std::string& game) {
    if (game == "Construction") return cars::core::GarageNameEnum::Construction;
    if (game == "Christmas") return cars::core::GarageNameEnum::Christmas;
    if (game == "Halloween") return cars::core::GarageNameEnum::Halloween;
    return cars::core::GarageNameEnum::City;
}

// ---- Car list -----------------------------------------------------------------------------------

constexpr float kListWidth = 1780;   // canvas units of 0.01 world units: the camera's width
// Used twice, for the snap's page width and for the length of each item's street, and the two must
// agree. Half of 1780 is 890 canvas units, or 8.9 world units.
constexpr float kPageCoef = 0.5f;    // two cars in view

GameObject* ListItemTemplate() {
    GameObject* item = GameObject::CreateTemplateWith<engine::RectTransform>("CarItem");
    auto* image = item->AddComponent<engine::Image>();
    // Almost fully transparent: the image gives the button an area to be touched without showing
    // anything.
    image->SetColor({1, 1, 1, 0.001f});
    item->AddComponent<engine::Button>();
    GameObject* ground = GameObject::Create("Street", item->transform());
    ground->layer = kRoadLayer;
    ground->tag = "Road";
    // The street runs from x 0 to 890, one page wide, so the streets of neighbouring items can
    // meet without a gap. It lies 100 canvas units below the item's origin, which is 1 world unit
    // under the list's 0.01 scale.
    ground->AddComponent<engine::EdgeCollider2D>()->SetPoints({{0, -100}, {kListWidth * kPageCoef, -100}});
    return item;
}

void BuildCarList(const GarageLook& garage) {
    engine::Camera* camera = MakeCamera(SkyColour(garage.game));
    MakeEventSystem();
    MakeTweenHost();
    MakeManagersController();
    auto* sky = MakeSky("Sky", nullptr, SkyColour(garage.game), {1, 1, 1, 1}, {0, 0, 30}, 1, -10);
    // Fetched here because the swipe controller at the end of this function needs the SkyView,
    // while MakeSky returns the renderer.
    auto* skyView = sky->gameObject()->GetComponent<cars::list::SkyView>();
    MakeSprite("Ground", nullptr, "menu/ground", 72, {0, -3.35f, 19}, -9);

    GameObject* front = GameObject::Create("GarageFront");
    front->transform()->SetPosition({0, 1.4f, 20});
    front->AddComponent<engine::SpriteRenderer>()->SetSprite(CarsSprite("garage_" + garage.game));
    // The sorting group makes the front and its gate sort as one against the rest of the scene;
    // inside it the gate's order of 1 keeps it above the wall picture.
    auto* group = front->AddComponent<engine::SortingGroup>();
    auto* gate = MakeCarsSprite("Gate", front->transform(), "gate_" + garage.game, {0, -1.0f, -0.1f}, 1);
    auto* menuObject = front->AddComponent<cars::list::GarageMenuObject>();
    menuObject->gate = gate->transform();
    menuObject->bg = group;
    menuObject->openedGatePosY = 1.2f;
    // The same two colours the sky was built with above, so both must be changed together.
    menuObject->topColor = SkyColour(garage.game);
    menuObject->bottomColor = {1, 1, 1, 1};
    front->AddComponent<cars::list::GarageMask>()->parts = {front, gate->gameObject()};

    // The street: a world-space list in front of the garage.
    GameObject* list = GameObject::CreateWith<engine::RectTransform>("CarList");
    // Held inactive until the scroll content, the animator's scroll reference, the page width and
    // the item template are all in place.
    list->SetActive(false);
    auto* rect = static_cast<engine::RectTransform*>(list->transform());
    rect->SetSizeDelta({kListWidth, 300});
    list->transform()->SetPosition({0, -2.6f, 10});
    // Brings canvas units down to world size: 1780 by 300 becomes 17.8 by 3 world units.
    list->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* canvas = list->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->SetWorldCamera(camera);
    list->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.001f});
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    GameObject* content = GameObject::CreateWith<engine::RectTransform>("Content", list->transform());
    auto* contentRect = static_cast<engine::RectTransform*>(content->transform());
    // Anchors and pivot all sit at the middle of the left edge, so an anchored x of 0 puts the
    // content's left edge on the list's left edge, and a growing width extends to the right only.
    contentRect->SetAnchorMin({0, 0.5f});
    contentRect->SetAnchorMax({0, 0.5f});
    contentRect->SetPivot({0, 0.5f});
    contentRect->SetSizeDelta({kListWidth, 300});
    contentRect->SetAnchoredPosition({0, 0});
    scroll->SetContent(contentRect);
    scroll->SetVertical(false);
    // An endless list must be able to scroll past the content's bounds; a clamped or elastic
    // movement would stop it or pull it back there.
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    list->AddComponent<engine::InfiniteScroll>();
    auto* animator = list->AddComponent<cars::list::CarsListAnimator>();
    animator->carsListRect = scroll;
    auto* snap = list->AddComponent<cars::list::CustomInfinityScrollSnap>();
    snap->pageWidthCoef = kPageCoef;
    auto* street = list->AddComponent<cars::list::OutDoorCars>();
    street->carListItem = ListItemTemplate();
    list->SetActive(true);

    GameObject* poolObject = GameObject::Create("CarsPool");
    // The pool wakes only once it holds a car for each entry of the garage, in table order.
    poolObject->SetActive(false);
    auto* pool = poolObject->AddComponent<cars::list::ObjectsPool>();
    for (const CarLook& car : garage.cars) pool->_poolObjects.emplace_back(BuildCar(car.key, car.sprite, false));
    poolObject->SetActive(true);

    GameObject* controller = GameObject::Create("SwipeScroll");
    // Inactive while the controller is given the pieces made above: garage front, car pool, street
    // and sky. This block therefore has to come after all of them.
    controller->SetActive(false);
    auto* swipe = controller->AddComponent<cars::list::SwipeScroll>();
    swipe->garage.GarageName = GarageOf(garage.game);
    swipe->garage.garagePrefab = menuObject;
    swipe->garage.carsPool = pool;
    swipe->garage.outDoor = street;
    swipe->sky = skyView;
    controller->SetActive(true);

    auto* loader = GameObject::Create("SceneLoader")->AddComponent<cars::list::CarSceneLoader>();
    engine::Canvas* ui = MakeCanvas("Canvas", 5);
    MakeHomeButton(ui->transform(), loader);
}

// ---- Garage -------------------------------------------------------------------------------------

void BuildGarage(const GarageLook& garage) {
    MakeCamera({0.93f, 0.90f, 0.84f, 1});
    MakeEventSystem();
    MakeTweenHost();
    MakeManagersController();
    MakeCarsSprite("BackWall", nullptr, "garage_" + garage.game, {0, 1.8f, 20}, -10, 2.4f);
    MakeSprite("Floor", nullptr, "menu/ground", 72, {0, -3.35f, 9}, -9);
    GameObject* floor = GameObject::Create("FloorCollider");
    // The same layer and tag as the track's road pieces, so code that looks for road by either one
    // finds the garage floor too.
    floor->layer = kRoadLayer;
    floor->tag = "Road";
    floor->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-30, -2.6f}, {30, -2.6f}});

    GameObject* trees = GameObject::Create("Trees");
    // Nine trees, 3 units apart, from x -12 to 12. They share one parent so that the parallax
    // entry below can move the whole row at once.
    for (int i = -4; i <= 4; ++i) MakeCarsSprite("Tree", trees->transform(), "tree", {3.0f * i, -1.0f, 15}, -8, 0.8f);
    GameObject* gearObject = MakeCarsSprite("Gear", nullptr, "spark", {-7.5f, 3.8f, 5}, 2, 1.6f)->gameObject();
    auto* gears = gearObject->AddComponent<cars::garage::GearRotation>();
    gears->gears.push_back({gearObject, 120});

    GameObject* departmentsObject = GameObject::Create("Departments");
    auto* departments = departmentsObject->AddComponent<cars::garage::DepartmentsController>();
    // Names, colours and the departments returned below are matched by index alone, so a change of
    // order or count must be made in all three and in the loop.
    const char* names[] = {"Paint", "Stickers", "Upgrades", "Wheels"};
    const engine::Color colours[] = {{0.95f, 0.35f, 0.35f, 1}, {0.35f, 0.65f, 0.95f, 1}, {0.95f, 0.75f, 0.2f, 1},
                                     {0.4f, 0.8f, 0.4f, 1}};
    const GarageDepartments filled = BuildGarageDepartments(garage, departmentsObject->transform());
    for (int i = 0; i < 4; ++i) {
        cars::garage::DepartmentBase* base = filled.departments[static_cast<std::size_t>(i)];
        auto* sign = MakeSprite(std::string(names[i]) + "Sign", nullptr, "ui/dot", 30, {6.5f, 3.6f, 5}, 3);
        sign->color = colours[i];
        // Only the first sign, Paint, is visible at the start. Each sign also joins its own
        // department's object list, next to whatever that department already holds.
        sign->gameObject()->SetActive(i == 0);
        base->departMentObjects.emplace_back(sign->gameObject());
        departments->departments.emplace_back(base);
    }
    auto* animations = GameObject::Create("GarageAnimations")->AddComponent<cars::garage::GarageAnimations>();
    animations->gears = gears;
    animations->time = 1;
    animations->paralaxLayers.push_back({trees, cars::garage::ParalaxMethod::XPosition, 3});

    GameObject* spawn = GameObject::Create("CarSpawnPoint");
    // The car appears at y -1.3, which is 1.3 units above the floor collider at -2.6.
    spawn->transform()->SetPosition({0, -1.3f, 0});
    auto* controller = GameObject::Create("GarageController")->AddComponent<cars::garage::GarageController>();
    controller->carSpawnPoint = spawn->transform();
    controller->paintCarMesh = filled.paintSurface;

    engine::Canvas* canvas = MakeCanvas("Canvas", 0);
    GameObject* uiObject = GameObject::Create("UIGarage");
    // The buttons' handlers need the UIGarage to point at, and UIGarage needs the finished
    // buttons. So it is created first but inactive, the buttons take a Ref to it, and it is
    // activated once its fields are filled at the end.
    uiObject->SetActive(false);
    auto* ui = uiObject->AddComponent<cars::garage::UIGarage>();
    engine::Ref<cars::garage::UIGarage> ref(ui);
    engine::Button* left = MakeButton("LeftArrow", canvas->transform(), {{0, 0.5f}, {90, 0}, {130, 130}}, "ui/button_round",
                                      {1, 1, 1, 0.95f}, [ref] {
                                          if (cars::garage::UIGarage* g = ref.get()) g->GoPreviousDepartment();
                                      });
    MakeImage("Icon", left->transform(), {{0.5f, 0.5f}, {0, 0}, {80, 80}}, "ui/icon_back", {0.3f, 0.3f, 0.45f, 1})->raycastTarget = false;
    engine::Button* right = MakeButton("RightArrow", canvas->transform(), {{1, 0.5f}, {-90, 0}, {130, 130}}, "ui/button_round",
                                       {1, 1, 1, 0.95f}, [ref] {
                                           if (cars::garage::UIGarage* g = ref.get()) g->GoNextDepartment();
                                       });
    MakeImage("Icon", right->transform(), {{0.5f, 0.5f}, {0, 0}, {80, 80}}, "ui/icon_play", {0.3f, 0.3f, 0.45f, 1})->raycastTarget = false;
    engine::Button* race = MakeButton("RaceButton", canvas->transform(), {{1, 0.5f}, {-90, -520}, {150, 150}}, "ui/button_round",
                                      {0.25f, 0.75f, 0.35f, 1}, [ref] {
                                          if (cars::garage::UIGarage* g = ref.get()) g->GoCity();
                                      });
    MakeImage("Icon", race->transform(), {{0.5f, 0.5f}, {0, 0}, {96, 96}}, "ui/icon_play", {1, 1, 1, 1})->raycastTarget = false;
    // The first department is the one shown at the start, with nothing before it to go back to, so
    // the left arrow begins hidden.
    left->gameObject()->SetActive(false);
    auto* loader = GameObject::Create("SceneLoader")->AddComponent<cars::list::CarSceneLoader>();
    MakeHomeButton(canvas->transform(), loader);
    ui->departmentsController = departments;
    ui->leftArrow = left->gameObject();
    ui->rightArrow = right->gameObject();
    ui->raceButton = race->gameObject();
    uiObject->SetActive(true);
}

// ---- Track --------------------------------------------------------------------------------------

constexpr float kPieceLength = 30;

// Gives the outline of one road piece, with a height formula for each kind. Each shape comes back
// to height 0 at both ends, give or take rounding, which lets any kind follow any other without a
// step. A new kind must keep to this.
std::vector<Vector2> PiecePath(int kind) {
    std::vector<Vector2> path;
    // Steps of 1.5 give 21 points, from x 0 to 30. The small margin in the test keeps the last
    // point in, so the road reaches the full piece length.
    for (float x = 0; x <= kPieceLength + 1e-3f; x += 1.5f) {
        const float t = x / kPieceLength;
        float y = 0;
        switch (kind) {
        // A single hill, highest in the middle: 1.2 at x 15.
        case 1: y = 1.2f * std::sin(t * 3.14159f); break;
        // Two full waves, multiplied by a half sine that fades them out towards both ends.
        case 2: y = 0.6f * std::sin(t * 6.28318f * 2) * std::sin(t * 3.14159f); break;
        // A slow climb and a steeper descent. The two formulas meet at t 0.6, where the factor t /
        // 0.6 reaches 1: both give about 1.90 at x 18, so there is no jump.
        case 3: y = t < 0.6f ? 2.0f * t / 0.6f * std::sin(t * 3.14159f) : 2.0f * std::sin(t * 3.14159f); break;
        case 4: y = -0.9f * std::sin(t * 3.14159f); break;
        case 5: y = 0.5f * std::sin(t * 6.28318f * 3) * std::sin(t * 3.14159f); break;
        // Squaring the sine flattens the slope at both ends, so the hill rises from the level
        // without a kink.
        case 6: y = 1.6f * std::pow(std::sin(t * 3.14159f), 2.0f); break;
        // A rise and then a dip: about 0.57 at a quarter of the piece and -0.57 at three quarters.
        // Kind 9 is the reverse and shallower, with the dip first.
        case 7: y = 0.8f * std::sin(t * 6.28318f) * std::sin(t * 3.14159f); break;
        // The factor 1 - t moves the crest forward and lowers it, to about 0.58 at x 10.5.
        case 8: y = 1.0f * std::sin(t * 3.14159f) * (1 - t); break;
        case 9: y = -0.5f * std::sin(t * 6.28318f) * std::sin(t * 3.14159f); break;
        // Kind 0, and any number without a case, gives a flat road.
        default: break;
        }
        path.emplace_back(x, y);
    }
    return path;
}

// Prepares everything the track generator works with: the start piece, the candidate pieces, the
// finish and the begin points. The race controller comes last because it needs the filled
// generator.
void BuildTrack(const GarageLook& garage) {
    const std::string game = garage.game;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 2, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // With a perspective camera, things placed deeper shift less on screen as the camera moves, so
    // the z values of trees, hills and sky also set their apparent speed.
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->backgroundColor = SkyColour(game);
    cameraObject->AddComponent<engine::AudioListener>();
    MakeEventSystem();
    MakeTweenHost();
    MakeManagersController();

    GameObject* trackObject = GameObject::Create("Track");
    auto* generator = trackObject->AddComponent<cars::race::TracksGenerator>();
    // The sky rides with the camera; the generator paints it in the backdrop's colours.
    generator->backgroundSky = MakeSky("Sky", cameraObject->transform(), SkyColour(game), {1, 1, 1, 1}, {0, 0, 95}, 12, -20);
    // A flat run from x -40 to 20. The first track begin point stands at 20, exactly where it
    // ends, and the background's at -40, where it starts; these numbers belong together.
    generator->startTrackPiece = MakeRoadPiece("StartPiece", {{-40, 0}, {20, 0}}, game);
    GameObject* begin = GameObject::Create("FirstTrackBeginPoint");
    begin->transform()->SetPosition({20, 0, 0});
    generator->firstTrackBeginPoint = begin->transform();
    GameObject* backBegin = GameObject::Create("FirstBackgroundBeginPoint");
    backBegin->transform()->SetPosition({-40, 0, 0});
    generator->firstBackgroundBeginPoint = backBegin->transform();
    // The spacing equals the length of a piece's path, so pieces placed from x 20 at this distance
    // fall at 20, 50, 80 and join end to end.
    generator->deltaTrackDistance = kPieceLength;
    generator->onSceneTrackPiecesCount = 6;
    for (int i = 0; i < cars::race::TracksGenerator::kCandidates; ++i) {
        // Kept in a variable because the outline is used twice: the road piece takes a copy, and
        // the dressing follows the same points.
        const std::vector<Vector2> road = PiecePath(i);
        GameObject* piece = MakeRoadPiece("Piece" + std::to_string(i), road, game);
        DressTrackPiece(game, i, piece, road);
        auto* trim = piece->AddComponent<cars::race::TrackPiece>();
        for (int v = 0; v < 2; ++v) {
            auto* tree = MakeCarsSprite("Scenery" + std::to_string(v), piece->transform(), "tree",
                                        {8.0f + 12.0f * v, 3.0f, 4}, 1, 1.5f);
            // Trees and stars are built hidden and listed in the piece's TrackPiece, trees as
            // environment and stars as entertainment, so that it decides what is shown. The trees
            // stand at x 8 and 20, the stars at 12 and 18.
            tree->gameObject()->SetActive(false);
            trim->environmentObjects.emplace_back(tree->gameObject());
        }
        for (int v = 0; v < 2; ++v) {
            auto* star = MakeCarsSprite("Star" + std::to_string(v), piece->transform(), "spark",
                                        {12.0f + 6.0f * v, 4.0f + v, -0.5f}, 7, 1.0f);
            star->gameObject()->SetActive(false);
            trim->entertainmentObjects.emplace_back(star->gameObject());
        }
        // Over the crest a tilted car makes the driver shout.
        GameObject* joy = GameObject::Create("JoyTrigger", piece->transform());
        // The middle of the piece, x 15. The trigger is 30 high and so reaches 15 above and below
        // the base line, enough for hills, dips and a jumping car.
        joy->transform()->SetLocalPosition({kPieceLength * 0.5f, 0, 0});
        auto* joyTrigger = joy->AddComponent<engine::BoxCollider2D>();
        joyTrigger->SetSize({1, 30});
        joyTrigger->SetIsTrigger(true);
        joy->AddComponent<Sound>()->clips = {Art::Clip("sounds/whoosh"), Art::Clip("sounds/pop")};
        joy->AddComponent<cars::core::HeroJoySound>();
        generator->trackPiceses.emplace_back(piece);
    }

    // Needs the camera made above, because the finish adds its pull-back animator to that object.
    GameObject* finishPiece = BuildFinishPiece(game, camera);
    generator->_finishTrackPiece = finishPiece;
    // Runs after the candidate pieces and the finish have been stored in the generator, since it
    // is given only the generator and the camera to work from.
    if (game == "Christmas") DressWinterTrack(generator, camera);

    GameObject* spawn = GameObject::Create("CarSpawnPoint");
    // Above the flat start piece at height 0, and 20 units before the first generated piece, so
    // the car lands on level road.
    spawn->transform()->SetPosition({0, 1.6f, 0});
    auto* race = GameObject::Create("RaceController")->AddComponent<cars::race::RaceController>();
    race->carSpawnPoint = spawn->transform();
    race->trackGenerator = generator;
}

void RegisterTrackBackground(const GarageLook& garage) {
    const std::string game = garage.game;
    // The key follows the track scene's name: for Halloween it is
    // Tracks/City_Halloween/Background. The lambda captures the name by value because it can run
    // long after this function has returned.
    cars::core::ResourcesManager::RegisterTrackTemplate("Tracks/City_" + game + "/Background", "Hills", [game] {
        GameObject* hills = GameObject::CreateTemplate("Hills");
        hills->transform()->SetLocalPosition({0, 0, 40});
        hills->transform()->SetLocalScale({5, 5, 1});
        auto* renderer = hills->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(CarsSprite("hills_" + game));
        renderer->sortingOrder = -5;
        auto* data = hills->AddComponent<cars::race::BackgroundPiece>();
        // Eight pieces of length 50 make a row of 400 units.
        data->length = 50;
        data->onSceneCount = 8;
        data->positionY = -1;
        // The same garage colour over white that BuildTrack gives the sky, so the sky keeps its
        // look when it is painted from the backdrop.
        data->topColor = SkyColour(game);
        data->botColor = {1, 1, 1, 1};
        return hills;
    });
}

} // namespace

// Registers 13 scenes, the start screen and three for each of the four garages, plus one track
// background per garage. Nothing is built here.
void RegisterScenes(const std::string& startScene) {
    engine::Content::RegisterScene(startScene, kLabel, [](engine::Scene) { BuildStart(); });
    for (const GarageLook& garage : Garages()) {
        // Each lambda stores its own copy of the garage, so a builder that runs later does not
        // depend on this loop's variables.
        GarageLook look = garage;
        engine::Content::RegisterScene(garage.listScene, kLabel, [look](engine::Scene) { BuildCarList(look); });
        engine::Content::RegisterScene("Garage_" + garage.game, kLabel, [look](engine::Scene) { BuildGarage(look); });
        engine::Content::RegisterScene("City_" + garage.game, kLabel, [look](engine::Scene) { BuildTrack(look); });
        RegisterTrackBackground(garage);
    }
}

} // namespace playroom::content::cars_content
