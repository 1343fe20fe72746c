/*
 * Builds the four departments of a garage (paint, stickers, upgrades and wheels) and registers the
 * templates for its upgrades and wheels. Each department is a component under the given parent,
 * while the trays and shelves it shows hang under a separate root and are listed in its
 * departMentObjects. The paint surface is made first, because the paint department takes its
 * Glimbrush from it, and it is returned with the departments. Shelves and templates take their
 * names from the same tables, so an item's key on a shelf matches the one it is registered under.
 * Where a department needs its fields or platforms as it wakes, its object is switched on only
 * after they are ready.
 */
#include "content/games/cars/GarageDepartments.h"

#include <string>

#include "content/games/cars/CarsTemplates.h"
#include "content/kit/Art.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "src/cars/accessories/SireneController.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/cars/garage/ColorButtons.h"
#include "src/cars/garage/DragableSticker.h"
#include "src/cars/garage/DragableWheel.h"
#include "src/cars/garage/PaintDepartment.h"
#include "src/cars/garage/StickerDepartment.h"
#include "src/cars/garage/UpgradeDepartment.h"
#include "src/cars/garage/UpgradeItems.h"
#include "src/cars/garage/DragableUpgrade.h"
#include "src/cars/garage/WheelDepartment.h"
#include "src/cars/paint/Glimbrush.h"
#include "src/foundation/Extensions.h"
#include "src/shell/sounds/Sound.h"

namespace playroom::content::cars_content {

namespace {

using engine::GameObject;
using engine::Vector3;
using cars::paint::DrawMode;

// Position and scale are local, so a picture under a shelf scaled to 0.01 needs values about a
// hundred times larger than one in a plain tray.
engine::SpriteRenderer* Picture(const std::string& name, engine::Transform* parent, const std::string& art, Vector3 at,
                                int order, float scale = 1) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(CarsSprite(art));
    r->sortingOrder = order;
    return r;
}

// A readable copy of a picture's pixels: the canvas stamps and tiles from it.
engine::Texture2D* Pixels(const std::string& art) {
    // If the picture is not loaded the result is null, and the callers store it as it is. Each
    // call makes a new copy of the pixels.
    engine::Sprite* sprite = CarsSprite(art);
    return sprite ? Extensions::DeCompress(sprite->texture()) : nullptr;
}

std::string WheelsFolder(const GarageLook& garage) { return garage.game; }

cars::garage::DragableWheel::WheelsPath PathOf(const std::string& game) {
    using P = cars::garage::DragableWheel::WheelsPath;
    // Any name not listed falls through to Christmas, so a new garage needs a line of its own here
    // or its wheels would be taken from the Christmas set.
    if (game == "Halloween") return P::Halloween;
    if (game == "City") return P::City;
    if (game == "Construction") return P::Construction;
    return P::Christmas;
}

// The shelf and the templates both build their keys from this table, and both loops count to 3.
// Another look needs both bounds raised.
const char* const kWheelLooks[] = {"red", "yellow", "blue"};

std::string WheelArt(const std::string& game, int i) {
    // For example, Christmas with index 0 gives ski_red, and City with index 2 gives wheel_blue.
    // Only the picture differs: the key stays Wheel_red or Wheel_blue in every garage.
    return std::string(game == "Christmas" ? "ski_" : "wheel_") + kWheelLooks[i];
}

// One tool of the tray: its picture, the way it draws, and the picture whose pixels it stamps or
// tiles. The art name must begin with "tool_", because BuildPaint cuts off those five characters
// to get the tool's name.
struct ToolLook {
    const char* art;
    DrawMode mode;
    const char* brush;
};

// BuildPaint counts on exactly ten entries, since index 10 is the sponge. The order here is the
// order in the tray from left to right.
const ToolLook kTools[] = {{"tool_pencil", DrawMode::Pencil, ""},           {"tool_brush", DrawMode::Brush, "brush_round"},
                           {"tool_spray", DrawMode::Spray, "brush_round"},  {"tool_scatter", DrawMode::Scatter, "brush_round"},
                           {"tool_scatterpro", DrawMode::ScatterPro, "sticker_star"},
                           {"tool_rail", DrawMode::Rail, "pattern_stripes"}, {"tool_sand", DrawMode::Sand, "pattern_stripes"},
                           {"tool_pattern", DrawMode::Pattern, "pattern_stripes"},
                           {"tool_paster", DrawMode::Paster, "sticker_star"}, {"tool_rainbow", DrawMode::Rainbow, "brush_round"}};

// BuildPaint walks through exactly eight colours and marks the first as selected.
const engine::Color kSwatches[] = {{1, 44 / 255.0f, 45 / 255.0f, 1}, {1, 0.55f, 0.1f, 1}, {1, 0.9f, 0.15f, 1},
                                   {0.3f, 0.8f, 0.3f, 1},           {0.2f, 0.5f, 0.95f, 1}, {0.6f, 0.3f, 0.85f, 1},
                                   {1, 1, 1, 1},                    {0.15f, 0.15f, 0.18f, 1}};

cars::garage::PaintDepartment* BuildPaint(GameObject* dept, GameObject* surface, engine::Transform* root) {
    // The department is off while its fields are set, so it wakes with the surface and the brush
    // already known. The surface must carry its Glimbrush before this call.
    dept->SetActive(false);
    auto* paint = dept->AddComponent<cars::garage::PaintDepartment>();
    paint->paintCarMesh = surface;
    paint->glimbrush = surface->GetComponent<cars::paint::Glimbrush>();
    dept->SetActive(true);

    GameObject* tray = GameObject::Create("ToolTray", root);
    tray->transform()->SetPosition({0, -4.1f, -1});
    // The tray stays off until every tool in it has its mode, brush and pictures. It is switched
    // on at the end, together with the other two trays.
    tray->SetActive(false);
    engine::AudioClip* stroke = Art::Clip("sounds/whoosh");
    // Ten tools and then the sponge, which has no entry in kTools: each use of kTools[i] is
    // guarded so that index 10 is never read. The row runs from x = -6.6 to x = 5.9.
    for (int i = 0; i <= 10; ++i) {
        const bool sponge = i == 10;
        // Cutting five characters turns tool_spray into spray. This is the name of the object and
        // also the paintToolName.
        const std::string name = sponge ? "Sponge" : std::string(kTools[i].art).substr(5);
        GameObject* item = GameObject::Create(name, tray->transform());
        item->transform()->SetLocalPosition({-6.6f + 1.25f * static_cast<float>(i), 0, 0});
        // The touch area is 1.1 wide at a spacing of 1.25, so neighbouring tools never overlap and
        // a touch meets one of them at most.
        item->AddComponent<engine::BoxCollider2D>()->SetSize({1.1f, 1.1f});
        // The ring lies behind the icon, with order 20 against 21, and is larger by its scale of
        // 1.35, so it shows as a frame around the tool.
        auto* ring = Picture("Selection", item->transform(), "ring", {0, 0, 0.01f}, 20, 1.35f);
        auto* icon = Picture("Tool", item->transform(), sponge ? "tool_sponge" : kTools[i].art, {0, 0, 0}, 21, 1);
        if (sponge) {
            auto* s = item->AddComponent<cars::garage::Sponge>();
            s->selection = ring;
            s->tool = icon->transform();
            s->audioClip = stroke;
            s->paintToolName = "Sponge";
            // The ring starts in the component's own unselected colour. No tool is marked as
            // chosen while the tray is being built.
            ring->color = s->_deactive;
            continue;
        }
        auto* brush = item->AddComponent<cars::garage::Brush>();
        brush->drawMode = kTools[i].mode;
        brush->paintToolName = name;
        // Only a tool with a brush name gets pixels. Otherwise the field keeps the value the
        // component was created with.
        if (*kTools[i].brush) brush->brush = Pixels(kTools[i].brush);
        brush->selection = ring;
        // No clip of its own: each tool loops its canvas default ("Glim Brush/...").
        brush->tool = icon->transform();
        ring->color = brush->_deactive;
    }
    paint->departMentObjects.emplace_back(tray);

    GameObject* colours = GameObject::Create("ColorTray", root);
    colours->transform()->SetPosition({-4.2f, 3.9f, -1});
    colours->SetActive(false);
    auto* elements = colours->AddComponent<cars::garage::PaintElements>();
    auto* pot = Picture("PaintPot", colours->transform(), "swatch", {-1.3f, 0, 0}, 20, 1.3f);
    // The pot is entered with its picture only; the second half of the pair stays null.
    elements->objetcs.push_back({pot, nullptr});
    engine::AudioClip* tap = Art::Clip("sounds/pop");
    GameObject* swatches = GameObject::Create("Swatches", colours->transform());
    // The bound must match kSwatches. The swatches stand 0.95 apart with touch circles 0.84
    // across, so the circles do not overlap.
    for (int i = 0; i < 8; ++i) {
        GameObject* swatch = GameObject::Create("Swatch" + std::to_string(i), swatches->transform());
        swatch->transform()->SetLocalPosition({0.95f * static_cast<float>(i), 0, 0});
        swatch->AddComponent<engine::CircleCollider2D>()->SetRadius(0.42f);
        auto* sound = swatch->AddComponent<Sound>();
        sound->clip = tap;
        auto* pick = swatch->AddComponent<cars::garage::ColorPickElement>();
        pick->colorPick = Picture("Color", swatch->transform(), "swatch", {0, 0, 0}, 21, 1.2f);
        pick->colorPick->color = kSwatches[i];
        pick->selection = Picture("Selection", swatch->transform(), "ring", {0, 0, 0.01f}, 20, 1.1f);
        // The first swatch starts out marked and the rest unmarked, so exactly one looks selected
        // from the beginning.
        pick->selection->color = i == 0 ? pick->_active : pick->_deactive;
        // All eight swatches point to the one PaintElements of this tray, which is what ties them
        // together as a group.
        pick->paintElements = elements;
    }
    paint->departMentObjects.emplace_back(colours);

    GameObject* clears = GameObject::Create("ClearButtons", root);
    clears->transform()->SetPosition({7.6f, 1.0f, -1});
    clears->SetActive(false);
    GameObject* byColour = GameObject::Create("ClearByColor", clears->transform());
    byColour->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    Picture("Icon", byColour->transform(), "swatch", {0, 0, 0}, 21, 1.4f);
    // This colour is given in bytes from 0 to 255, unlike the swatches with their fractions from 0
    // to 1. It is opaque white.
    byColour->AddComponent<cars::garage::ClearByClolor>()->_ClearColor = {255, 255, 255, 255};
    GameObject* byTexture = GameObject::Create("ClearByTexture", clears->transform());
    byTexture->transform()->SetLocalPosition({0, -1.3f, 0});
    byTexture->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    Picture("Icon", byTexture->transform(), "ring", {0, 0, 0}, 21, 1.2f)->color = {0.95f, 0.35f, 0.35f, 1};
    byTexture->AddComponent<cars::garage::ClearByTexture>();
    paint->departMentObjects.emplace_back(clears);
    // The trays are switched on only after all three have been listed. Paint is the one department
    // whose objects are left showing; the shelves of the other three stay off when they are built.
    tray->SetActive(true);
    colours->SetActive(true);
    clears->SetActive(true);
    return paint;
}

// The names serve as picture names and as stickerType. The eight characters of "sticker_" are cut
// off for the object's name, so each entry needs that beginning.
const char* const kStickers[] = {"sticker_star", "sticker_heart", "sticker_bolt", "sticker_flower", "sticker_smile", "sticker_arrow"};

GameObject* StickerTemplate(const std::string& art, engine::AudioClip* pop) {
    GameObject* sticker = GameObject::CreateTemplate("Sticker_" + art.substr(8));
    // The values undo the shelf's scale of 0.01: a scale of 100 becomes 1 on the screen, and 45
    // becomes 0.45 above the middle of the platform. Changing the shelf's scale means changing
    // these too.
    sticker->transform()->SetLocalPosition({0, 45, 0});
    sticker->transform()->SetLocalScale({100, 100, 1});
    auto* r = sticker->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(CarsSprite(art));
    r->sortingOrder = 8;
    // Touch targets only: a dragged sticker must not shove the car.
    auto* box = sticker->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.64f, 0.64f});
    box->SetIsTrigger(true);
    auto* sound = sticker->AddComponent<Sound>();
    sound->clips = {pop, pop};
    // The pixels are copied while the template is being built, so the picture has to be loaded by
    // then.
    sticker->AddComponent<cars::garage::DragableSticker>()->stickerTexture = Pixels(art);
    return sticker;
}

cars::garage::StickerDepartment* BuildStickers(GameObject* dept, engine::Transform* root) {
    dept->SetActive(false);
    auto* stickers = dept->AddComponent<cars::garage::StickerDepartment>();
    // The fallback texture is set before the department is switched on, so it is there when the
    // component wakes.
    stickers->defaultTexture = Pixels("sticker_star");
    GameObject* shelf = GameObject::Create("StickerShelf", root);
    shelf->transform()->SetPosition({0, 3.0f, -1});
    // Below this shelf, 100 units are one unit of the world. All positions and sizes of its
    // children are written on that scale.
    shelf->transform()->SetLocalScale({0.01f, 0.01f, 1});
    shelf->SetActive(false);
    engine::AudioClip* pop = Art::Clip("sounds/pop");
    for (int i = 0; i < 6; ++i) {
        GameObject* platformObject = GameObject::Create("StickerPlatform" + std::to_string(i), shelf->transform());
        // The platforms stand at -500 to 500 in steps of 200, which is -5 to 5 in the world with 2
        // between them.
        platformObject->transform()->SetLocalPosition({-500.0f + 200.0f * static_cast<float>(i), 0, 0});
        Picture("Board", platformObject->transform(), "shelf", {0, 0, 0.01f}, 7, 100 * 0.9f);
        auto* platform = platformObject->AddComponent<cars::garage::StickerPlatform>();
        platform->stickerType = kStickers[i];
        // Each shelf serves one kind; the next one of the stack is the same kind in another place.
        platform->_stickers.emplace_back(StickerTemplate(kStickers[i], pop));
        // The second sticker is the picture three places further on, wrapping at the end: platform
        // 4, sticker_smile, gets (4 + 3) % 6 = 1, sticker_heart. So each picture is on two
        // platforms, once first and once second, while the platform's stickerType remains that of
        // its first sticker.
        platform->_stickers.emplace_back(StickerTemplate(kStickers[(i + 3) % 6], pop));
    }
    dept->SetActive(true);
    stickers->departMentObjects.emplace_back(shelf);
    return stickers;
}

cars::garage::WheelDepartment* BuildWheels(const GarageLook& garage, GameObject* dept, engine::Transform* root) {
    // Unlike the other three, this department is added without switching its object off first, and
    // its shelf is listed at the end.
    auto* wheels = dept->AddComponent<cars::garage::WheelDepartment>();
    GameObject* shelf = GameObject::Create("WheelShelf", root);
    shelf->transform()->SetPosition({0, 2.6f, -1});
    shelf->SetActive(false);
    engine::AudioClip* pop = Art::Clip("sounds/pop");
    for (int i = 0; i < 3; ++i) {
        GameObject* platformObject = GameObject::Create("WheelPlatform" + std::to_string(i), shelf->transform());
        // This shelf is not scaled, so these are plain world units: -4, 0 and 4.
        platformObject->transform()->SetLocalPosition({-4.0f + 4.0f * static_cast<float>(i), 0, 0});
        Picture("Board", platformObject->transform(), "shelf", {0, -0.6f, 0.01f}, 7, 1.1f);
        platformObject->AddComponent<cars::garage::WheelPlatform>();
        GameObject* wheel = GameObject::Create("Wheel_" + std::string(kWheelLooks[i]), platformObject->transform());
        wheel->transform()->SetLocalPosition({0, 0, 0});
        wheel->transform()->SetLocalScale({1.2f, 1.2f, 1});
        auto* r = wheel->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(CarsSprite(WheelArt(garage.game, i)));
        r->sortingOrder = 8;
        auto* circle = wheel->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(0.4f);
        // A trigger can be touched and dragged without pushing the car's body aside.
        circle->SetIsTrigger(true);
        wheel->AddComponent<Sound>()->clip = pop;
        auto* drag = wheel->AddComponent<cars::garage::DragableWheel>();
        // This must be the same key that RegisterWheelTemplates uses. With wheelsPath it names the
        // template: City and index 2 stand for "WheelsCity/Wheel_blue" plus the suffix.
        drag->wheelKey = "Wheel_" + std::string(kWheelLooks[i]);
        drag->wheelsPath = PathOf(garage.game);
        // Christmas is the garage whose wheel pictures are skis, and this test has to agree with
        // the one in WheelArt.
        drag->isSkiing = garage.game == "Christmas";
    }
    wheels->departMentObjects.emplace_back(shelf);
    return wheels;
}

// One platform of the upgrade shelf. The type names the platform and is the middle part of the
// template key, and each key is also the end of a picture name: siren uses upgrade_siren.
struct UpgradeShelf {
    const char* type;
    cars::garage::UpgradesAttachingBehavior behaviour;
    std::vector<const char*> keys;
};

// BuildUpgrades and RegisterUpgradeTemplates both read this table. A new key in a row reaches the
// shelf and the templates together, but a new row also needs the bound of 3 in BuildUpgrades
// raised.
const UpgradeShelf kUpgradeShelves[] = {
    {"Roof", cars::garage::UpgradesAttachingBehavior::Disposable, {"siren", "spoiler"}},
    {"Balloons", cars::garage::UpgradesAttachingBehavior::Balloon, {"balloon_red", "balloon_blue", "balloon_yellow"}},
    {"Extras", cars::garage::UpgradesAttachingBehavior::Default, {"flag", "antenna", "horn"}},
};

cars::garage::UpgradeDepartment* BuildUpgrades(const GarageLook& garage, GameObject* dept, engine::Transform* root) {
    // The object stays off until the platforms exist, because switching it on is what makes the
    // department look for them.
    dept->SetActive(false);
    auto* upgrades = dept->AddComponent<cars::garage::UpgradeDepartment>();
    GameObject* shelf = GameObject::Create("UpgradeShelf", root);
    shelf->transform()->SetPosition({0, 2.4f, -1});
    shelf->transform()->SetLocalScale({0.01f, 0.01f, 1});
    for (int i = 0; i < 3; ++i) {
        const UpgradeShelf& look = kUpgradeShelves[i];
        GameObject* platformObject = GameObject::Create(std::string("UpgradePlatform") + look.type, shelf->transform());
        platformObject->transform()->SetLocalPosition({-450.0f + 450.0f * static_cast<float>(i), 0, 0});
        // On the shelf's scale of 0.01 the board lies 0.6 below the platform at a size of 1.1, the
        // same as the boards of the wheel shelf.
        Picture("Board", platformObject->transform(), "shelf", {0, -60, 0.01f}, 7, 110);
        auto* platform = platformObject->AddComponent<cars::garage::UpgradePlatform>();
        // The folder, the type and the key are the three parts of a template's name, for example
        // "UpgradesCity/Roof/siren" plus the suffix. A change to any of them has to be made in
        // RegisterUpgradeTemplates as well.
        platform->mainPath = "Upgrades" + garage.game;
        platform->upgradeType = look.type;
        platform->upgradesAttachingBehavior = look.behaviour;
        for (const char* key : look.keys) platform->upgradesKeys.emplace_back(key);
    }
    // The department finds the platforms as it wakes; they start when first shown.
    dept->SetActive(true);
    // The shelf is put away only now, after the department has woken and had the chance to find
    // the platforms on it.
    shelf->SetActive(false);
    upgrades->departMentObjects.emplace_back(shelf);
    return upgrades;
}

} // namespace

GarageDepartments BuildGarageDepartments(const GarageLook& garage, engine::Transform* parent) {
    GarageDepartments made;
    GameObject* surface = GameObject::Create("PaintCarMesh");
    surface->transform()->SetPosition({0, -1.3f, -0.05f});
    surface->AddComponent<cars::paint::Glimbrush>();
    made.paintSurface = surface;

    // The trays get a root of their own instead of the given parent, so neither its position nor
    // its scale affects the places and the 0.01 scales set above.
    GameObject* root = GameObject::Create("DepartmentObjects");
    // The order of these calls fixes the indices in the returned list: 0 is paint, 1 stickers, 2
    // upgrades and 3 wheels.
    made.departments.push_back(BuildPaint(GameObject::Create("PaintDepartment", parent), surface, root->transform()));
    made.departments.push_back(BuildStickers(GameObject::Create("StickersDepartment", parent), root->transform()));
    made.departments.push_back(BuildUpgrades(garage, GameObject::Create("UpgradesDepartment", parent), root->transform()));
    made.departments.push_back(BuildWheels(garage, GameObject::Create("WheelsDepartment", parent), root->transform()));
    return made;
}

void RegisterUpgradeTemplates() {
    for (const GarageLook& garage : Garages())
        for (const UpgradeShelf& look : kUpgradeShelves)
            for (const char* k : look.keys) {
                // The callback needs its own string and the balloon flag by value, because the
                // loop variables are gone when it runs later.
                const std::string key = k;
                const bool balloon = look.behaviour == cars::garage::UpgradesAttachingBehavior::Balloon;
                engine::Content::RegisterTemplate(
                    "Upgrades" + garage.game + "/" + look.type + "/" + key + cars::core::ResourcesManager::kSuffix, kLabel,
                    [key, balloon] {
                        GameObject* item = GameObject::CreateTemplate(key);
                        if (balloon) item->tag = "Ballon";
                        auto* r = item->AddComponent<engine::SpriteRenderer>();
                        r->SetSprite(CarsSprite("upgrade_" + key));
                        // The group sorts the item as a whole, above the car's body at 5 and its
                        // wheels at 6. The siren's light with order 9 is compared only with the
                        // other pictures of the same item.
                        item->AddComponent<engine::SortingGroup>()->sortingOrder = 7;
                        auto* box = item->AddComponent<engine::BoxCollider2D>();
                        box->SetSize({1.0f, 1.2f});
                        box->SetIsTrigger(true);
                        // The point lies near the lower edge of the item: the box reaches down to
                        // -0.6 and the point is at -0.55, so the item stands on the place it is
                        // attached to.
                        GameObject* attach = GameObject::Create("AttachPoint", item->transform());
                        attach->transform()->SetLocalPosition({0, -0.55f, 0});
                        if (key == "horn") { // honks now and then on the track
                            item->AddComponent<Sound>()->clips = {Art::Clip("sounds/pop")};
                            item->AddComponent<cars::garage::UpgradeSound>()->delay = 4;
                        }
                        if (key == "siren") { // its light flashes only on the track
                            auto* light = Picture("Light", item->transform(), "spark", {0, 0.2f, -0.01f}, 9, 0.8f);
                            light->color = {0.4f, 0.7f, 1, 0.9f};
                            item->AddComponent<cars::garage::UpgradesEnabledAnimation>()->objects.emplace_back(light->gameObject());
                            // and it sounds now and then there, silent from the finish on
                            item->AddComponent<cars::accessories::SireneController>()->sirenSound = Art::Clip("sounds/siren");
                        }
                        auto* drag = item->AddComponent<cars::garage::DragableUpgrade>();
                        // The attach point was made as a child of this item, so every copy of the
                        // template needs to refer to its own child.
                        drag->attachPoint = attach->transform();
                        // It goes with the upgrade shelf's scale of 0.01: 100 * 0.01 gives the
                        // item its normal size there.
                        drag->garageSize = 100;
                        drag->isBaloon = balloon;
                        return item;
                    });
            }
}

void RegisterWheelTemplates() {
    for (const GarageLook& garage : Garages()) {
        for (int i = 0; i < 3; ++i) {
            // The key is built in the same way as the wheelKey in BuildWheels, and only the folder
            // tells the garages apart.
            const std::string key = "Wheel_" + std::string(kWheelLooks[i]);
            const std::string art = WheelArt(garage.game, i);
            engine::Content::RegisterTemplate("Wheels" + WheelsFolder(garage) + "/" + key + cars::core::ResourcesManager::kSuffix,
                                              kLabel, [key, art] {
                                                  GameObject* wheel = GameObject::CreateTemplate(key);
                                                  wheel->AddComponent<engine::SpriteRenderer>()->SetSprite(CarsSprite(art));
                                                  // The radius is the 0.38 of the wheels that BuildCar
                                                  // makes, so a changed wheel keeps the car at the
                                                  // same height. It is not a trigger like the wheel on
                                                  // the shelf, since this one has to roll on the road.
                                                  wheel->AddComponent<engine::CircleCollider2D>()->SetRadius(0.38f);
                                                  return wheel;
                                              });
        }
    }
}

} // namespace playroom::content::cars_content
