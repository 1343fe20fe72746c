/*
 * Builds two scenes out of code and registers them with the pages they show. Static tables of
 * sections and tools drive loops that create objects, add components and wire their fields, so
 * adding or reordering a table row changes the scene. The selection scene gives each card a page
 * from one shared list, and the same list supplies the keys under which outlines and icons are
 * registered. In the painting scene one line configuration is shared by the canvas, the palettes
 * and the tools. Objects whose components need their fields at wake-up are switched off, filled,
 * and switched on last.
 */
#include "content/games/coloring/ColoringContent.h"

#include <array>
#include <memory>
#include <string>

#include "content/kit/Art.h"
#include "content/kit/SceneKit.h"
#include "content/kit/UiKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/kits/coloring/ColoringCanvas.h"
#include "engine/kits/coloring/LineConfig.h"
#include "engine/render/SpriteList.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/minigames/coloring/ArrangementObjects.h"
#include "src/minigames/coloring/CanvasButtons.h"
#include "src/minigames/coloring/IconButtonController.h"
#include "src/minigames/coloring/InfiniteScroll.h"
#include "src/minigames/coloring/PaintingSounds.h"
#include "src/minigames/coloring/PaletteTools.h"
#include "src/minigames/coloring/Palettes.h"
#include "src/minigames/coloring/SaveImageButtonController.h"
#include "src/minigames/coloring/ScreenLayout.h"
#include "src/minigames/coloring/SectionOfPages.h"
#include "src/minigames/coloring/SelectionPagesController.h"
#include "src/minigames/coloring/Snaping.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/sounds/SoundController.h"

namespace playroom::content {

namespace {

using namespace Coloring::Scripts;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::coloring::BrushShape;

// The painting scene looks up its way back in the game catalogue with this label, so it must match
// the label of the coloring game's entry there.
constexpr const char* kLabel = "coloring";

// One section of the selection strip: its colours go to the SectionOfPages component, and its page
// names become the cards, the content keys and the art paths.
struct SectionArt {
    const char* name;
    SampleGame::SectionGameTypes type;
    Color color;
    Color scenery;
    // Exactly four names are expected, because the selection scene finds a page at section index
    // times four plus card index.
    std::array<const char*, 4> pages;
};

// Order matters here. ColoringPages flattens this table row by row, so "vehicles" at index 1 owns
// pages 4 to 7, and its third page, "rocket", is number 6. Page names must be unique across all
// sections, since the keys are made from the name alone.
const std::array<SectionArt, 3> kSections{{
    {"animals", SampleGame::SectionGameTypes::Animals, {0.55f, 0.82f, 0.60f, 1}, {0.85f, 1.0f, 0.80f, 1},
     {"cat", "fish", "bird", "turtle"}},
    {"vehicles", SampleGame::SectionGameTypes::Transports, {0.50f, 0.70f, 0.95f, 1}, {0.80f, 0.90f, 1.0f, 1},
     {"car", "boat", "rocket", "train"}},
    {"shapes", SampleGame::SectionGameTypes::Toys, {0.95f, 0.65f, 0.75f, 1}, {1.0f, 0.88f, 0.92f, 1},
     {"star", "heart", "house", "flower"}},
}};

// These counts drive the loops that load pattern0 to pattern5 and sticker0 to sticker7, so raising
// one needs art with the next number.
constexpr int kPatterns = 6;
constexpr int kStickers = 8;

// Makes a sprite covering the whole texture with its pivot in the middle. A missing texture gives
// null, which callers have to pass on or handle.
engine::Sprite* SpriteOf(const std::string& art) {
    engine::Texture2D* texture = Art::Texture(art);
    if (!texture) return nullptr;
    return engine::Sprite::Create(texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                  {0.5f, 0.5f});
}

// Both scenes call this to get their own tap sound source. Play on awake is turned off so that the
// source stays silent until something asks for a sound.
void MakeVoice(engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create("UiSounds", parent);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* sounds = go->AddComponent<SoundController>();
    sounds->player = source;
    sounds->defaultTapSound = Art::Clip("sounds/click");
}

// Puts a tinted icon on a round button at 62 percent of its size, so a 110 wide button carries an
// icon about 68 wide. Callers may pass nullptr for the action and add a controller component to
// the returned button instead.
engine::Button* MakeIconButton(const std::string& name, engine::Transform* parent, const Box& box, const std::string& icon,
                               std::function<void()> onClick) {
    engine::Button* button = MakeButton(name, parent, box, "ui/button_round", {1, 1, 1, 0.95f}, std::move(onClick));
    // The icon ignores raycasts, leaving the round image beneath it as the target for taps.
    MakeImage(name + "Icon", button->transform(), {{0.5f, 0.5f}, {0, 0}, box.size * 0.62f}, icon, {0.3f, 0.3f, 0.45f, 1})
        ->raycastTarget = false;
    return button;
}

// ---- Page selection ------------------------------------------------------------------------------

void BuildPages(const games::GameEntry& game) {
    // The camera must exist before the canvas, which is tied to it a few lines below.
    engine::Camera* camera = MakeCamera(ToColor(game.colour));
    MakeEventSystem();
    MakeTweenHost();
    MakeVoice();

    engine::Canvas* canvas = MakeCanvas("Canvas", 0);
    // World positions of the strip are measured from the camera's centre, as the sections expect.
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->planeDistance = 5;
    canvas->SetWorldCamera(camera);

    // The strip stays inactive until the end of this function, so its controller does not wake
    // before its sections, dots, selecter and back button have been assigned.
    RectTransform* strip = MakeFullRect("Strip", canvas->transform());
    strip->gameObject()->SetActive(false);
    auto* scroll = strip->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    RectTransform* content = MakeRect("Content", strip, {{0.5f, 0.5f}, {0, 0}, {1280, 720}});
    scroll->SetContent(content);
    strip->gameObject()->AddComponent<InfiniteScroll>();
    auto* controller = strip->gameObject()->AddComponent<SelectionPagesController>();

    // The row is anchored to the bottom centre of the canvas, and the dots are placed relative to
    // its middle.
    RectTransform* dotsRow = MakeRect("Dots", canvas->transform(), {{0.5f, 0}, {0, 30}, {200, 40}});
    const auto& pages = ColoringPages();
    for (std::size_t s = 0; s < kSections.size(); ++s) {
        const SectionArt& art = kSections[s];
        // Sections are created under the canvas rather than under the strip's content, and reach
        // the controller only through its sections list.
        RectTransform* sectionRect = MakeRect(std::string("Section_") + art.name, canvas->transform(), {{0.5f, 0.5f}, {0, 0}, {1280, 720}});
        // Switched off while its fields are filled, then switched on at the end of the loop body,
        // before the strip itself wakes.
        sectionRect->gameObject()->SetActive(false);
        auto* section = sectionRect->gameObject()->AddComponent<SectionOfPages>();
        section->sectionGameType = art.type;
        section->color = art.color;
        section->colorBgObjects = art.scenery;

        RectTransform* bg = MakeFullRect("Background", sectionRect);
        // Three discs zigzag across the background: anchors at 0.15, 0.5 and 0.85 of the width,
        // with the middle one high and the outer two low.
        for (int i = 0; i < 3; ++i)
            MakeImage("Bubble" + std::to_string(i), bg, {{0.15f + 0.35f * i, i % 2 ? 0.85f : 0.15f}, {0, 0}, {260, 260}}, "ui/button_round");
        section->bgParent = bg->gameObject();

        RectTransform* scenery = MakeFullRect("Scenery", sectionRect);
        auto* animation = scenery->gameObject()->AddComponent<BackgroundObjectsAnimation>();
        for (int i = 0; i < 2; ++i) {
            // Each section takes the next two stickers: section 0 gets 0 and 1, section 2 gets 4
            // and 5. The modulo only starts to matter with a fifth section, when the numbers wrap
            // back to 0.
            const std::string sticker = "coloring/stickers/sticker" + std::to_string((s * 2 + i) % kStickers);
            // The sticker starts 500 below mid-height. Being 110 tall, its top is at -445, under
            // the section's lower edge at -360, so it is out of the section until it is moved to
            // its target.
            engine::Image* thing = MakeImage("Sticker" + std::to_string(i), scenery, {{i ? 0.93f : 0.07f, 0.5f}, {0, -500}, {110, 110}}, sticker);
            // An empty rect marks the resting place, at the same anchor as the sticker but at
            // mid-height. Both are handed to the animation as a pair.
            RectTransform* target = MakeRect("Target" + std::to_string(i), scenery, {{i ? 0.93f : 0.07f, 0.5f}, {0, 0}, {10, 10}});
            animation->animationObjects.push_back({thing->rectTransform(), target, {}});
        }
        section->bgObject = animation;

        RectTransform* grid = MakeRect("Pages", sectionRect, {{0.5f, 0.5f}, {0, 10}, {1000, 600}});
        section->pagesConteiner = grid;
        for (int p = 0; p < 4; ++p) {
            // The index relies on ColoringPages listing four pages per section in table order;
            // section 1, card 2 reads entry 6.
            const engine::coloring::PagePtr& page = pages[s * 4 + static_cast<std::size_t>(p)];
            // Cards fill a two by two grid from the top left: card 0 at (-210, 150), card 1 at
            // (210, 150), cards 2 and 3 below. With cards of 368 by 276 this leaves gaps of 52
            // across and 24 down.
            const float x = p % 2 ? 210.0f : -210.0f, y = p < 2 ? 150.0f : -150.0f;
            engine::Image* card = MakeImage("Page_" + page->name, grid, {{0.5f, 0.5f}, {x, y}, {368, 276}}, "");
            MakeImage("Icon", card->transform(), {{0.5f, 0.5f}, {0, 0}, {368, 276}}, "")->raycastTarget = false;
            card->gameObject()->AddComponent<engine::Button>();
            auto* button = card->gameObject()->AddComponent<IconButtonController>();
            // Every card loads the same painting scene, so this page pointer is what tells one
            // card from another. BuildPainting itself is given no page.
            button->Page = page;
            button->sceneForLoading.key = kColoringPaintScene;
        }
        // Sections and dots are appended in the same pass, so equal indexes belong together. Keep
        // both pushes in step when changing the loop.
        controller->sections.emplace_back(section);
        // Subtracting 1 centres three dots at -60, 0 and 60; a different number of sections needs
        // a different offset.
        controller->dots.emplace_back(
            MakeImage("Dot" + std::to_string(s), dotsRow, {{0.5f, 0.5f}, {(static_cast<float>(s) - 1) * 60, 0}, {30, 30}}, "ui/dot",
                      {1, 1, 1, 0.7f})
                ->rectTransform());
        sectionRect->gameObject()->SetActive(true);
    }
    controller->selecter = MakeImage("Selecter", canvas->transform(), {{0.5f, 0.5f}, {0, 0}, {18, 18}}, "ui/dot")->rectTransform();

    // The tap handler holds a Ref and checks it on each tap, rather than keeping a raw pointer
    // that could outlive the controller.
    engine::Ref<SelectionPagesController> controllerRef(controller);
    engine::Button* back = MakeIconButton("Back", canvas->transform(), {{0, 1}, {80, -80}, {110, 110}}, "ui/icon_home", [controllerRef] {
        // The controller hears of the tap before the scene load is requested, and a missing scene
        // manager simply means that no load happens.
        if (SelectionPagesController* c = controllerRef.get()) c->OnTapBackButton();
        if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get())
            gsm->LoadScene(ConstantsQ4::MenuScene, nullptr, nullptr, 0.0f);
    });
    // The button starts at zero scale and inactive, and is handed to the controller as its
    // backButton. Both the scale and the active flag have to change before it can be seen.
    back->transform()->SetLocalScale({0, 0, 0});
    back->gameObject()->SetActive(false);
    controller->backButton = back->gameObject();
    // This has to stay last, as it wakes the controller with everything above already wired.
    strip->gameObject()->SetActive(true);
}

// ---- Painting ------------------------------------------------------------------------------------

struct ToolArt {
    const char* name;
    TypeOfTools::ToolTypes kind;
    BrushShape shape;
    float size;
    const char* sound;
    bool onTap;
};

// Rows run from top to bottom of the column, and the first one is selected at start. That row must
// be of the Brush kind, because only the brush branch sets isSelected.
const std::array<ToolArt, 5> kTools{{
    {"Brush", TypeOfTools::ToolTypes::Brush, BrushShape::Round, 28, "brush", false},
    {"Crayon", TypeOfTools::ToolTypes::Brush, BrushShape::Crayon, 36, "crayon", false},
    {"Spray", TypeOfTools::ToolTypes::Brush, BrushShape::Spray, 80, "spray", false},
    {"Patterns", TypeOfTools::ToolTypes::Patterns, BrushShape::Pattern, 56, "pattern", false},
    {"Stickers", TypeOfTools::ToolTypes::Stickers, BrushShape::Sticker, 150, "sticker", true},
}};

// A vertical snapping palette list inside the palette panel.
template <class List>
List* MakePaletteList(const std::string& name, engine::Transform* panel, TypeOfTools::ToolTypes kind, Snaping::ObjectType type,
                      engine::coloring::LineConfig* line, int count, int freeId, ArrangementObjects*& arrangementOut) {
    // The caller receives the view inactive, with an inactive content inside it. It must add the
    // entries, switch the content on and then the view, in that order, so the list wakes with its
    // entries in place.
    RectTransform* view = MakeFullRect(name, panel);
    view->gameObject()->SetActive(false);
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    view->gameObject()->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.001f});  // takes the drags
    view->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* content = MakeRect("Content", view, {{0.5f, 0.5f}, {0, 0}, {120, 560}});
    scroll->SetContent(content);
    content->gameObject()->SetActive(false);
    auto* arrangement = content->gameObject()->AddComponent<ArrangementObjects>();
    arrangement->direction = ArrangementObjects::DirectionOfArrangement::Down;
    arrangement->spacing = 76;
    // Six steps of the spacing above, 456 in all. The 76 is written twice, so change both
    // together.
    arrangement->startPoint = 6 * 76.0f;
    arrangement->freeObjectId = freeId;
    // Handed back through the reference because the caller still has to add entries to this column
    // and switch it on.
    arrangementOut = arrangement;
    (void)count;
    (void)line;
    auto* wrap = view->gameObject()->AddComponent<InfiniteScroll>();
    wrap->isPaintingMode = true;
    auto* list = view->gameObject()->AddComponent<List>();
    list->toolTypes = kind;
    list->lineConfig = line;
    list->paintingObjectsContainer = arrangement;
    // The caller finds this component again through the content's parent, so content must stay a
    // direct child of the view.
    auto* snap = view->gameObject()->AddComponent<Snaping>();
    snap->objectType = type;
    snap->isSelected = true;
    return list;
}

// The catalogue entry is not used; everything here depends on kLabel, the tables above and the
// palette's colour lines.
void BuildPainting(const games::GameEntry&) {
    MakeCamera({0.93f, 0.92f, 0.97f, 1});
    MakeEventSystem();
    MakeTweenHost();
    MakeVoice();

    // The one object that joins the halves of this scene: the canvas, palette lists, entries and
    // tools all hold this same pointer, so a choice made through one is available to the others.
    auto* line = GameObject::Create("LineConfig")->AddComponent<engine::coloring::LineConfig>();
    line->lineName = "ColoringLine";

    GameObject* drawing = GameObject::Create("DrawingSound");
    auto* drawingSource = drawing->AddComponent<engine::AudioSource>();
    drawingSource->playOnAwake = false;
    auto* drawingSound = drawing->AddComponent<PaintingSoundOfDrag>();
    drawingSound->soundOfPaint = drawingSource;

    // Inactive until the source and its three clips are set, so that the random player does not
    // wake with an empty list.
    GameObject* musicObject = GameObject::Create("Music");
    musicObject->SetActive(false);
    auto* musicSource = musicObject->AddComponent<engine::AudioSource>();
    musicSource->playOnAwake = false;
    musicSource->SetVolume(0.35f);
    auto* music = musicObject->AddComponent<RandomPlayingMusic>();
    music->music = musicSource;
    for (int i = 0; i < 3; ++i) music->audioClips.emplace_back(Art::Clip("coloring/music/track" + std::to_string(i)));
    musicObject->SetActive(true);

    engine::Canvas* canvas = MakeCanvas("Canvas", 0);
    engine::Transform* root = canvas->transform();

    // The page, 4:3, between the tools and the palette.
    RectTransform* pageRect = MakeRect("Page", root, {{0.5f, 0.5f}, {0, 10}, {760, 570}});
    pageRect->gameObject()->SetActive(false);
    auto* page = pageRect->gameObject()->AddComponent<engine::coloring::ColoringCanvas>();
    page->lineConfig = line;
    // Handlers are bound by method name, which the compiler does not check. Renaming one of these
    // methods on the sound component means changing the string here too.
    page->onStrokeStart.AddPersistent(drawingSound, "SoundPlay");
    page->onStrokeEnd.AddPersistent(drawingSound, "EndSoundOnDrag");
    page->onTap.AddPersistent(drawingSound, "OnClick");
    pageRect->gameObject()->SetActive(true);

    // Palette panel on the right with the three lists.
    RectTransform* palettePanel = MakeRect("PalettePanel", root, {{1, 0.5f}, {-75, 0}, {130, 560}});
    // The backing is made before the lists, which places it behind them, and it ignores raycasts
    // so that drags go to the lists.
    MakeImage("PaletteBack", palettePanel, {{0.5f, 0.5f}, {0, 0}, {130, 560}}, "ui/button", {1, 1, 1, 0.9f})->raycastTarget = false;
    ArrangementObjects* colorColumn = nullptr;
    ArrangementObjects* patternColumn = nullptr;
    ArrangementObjects* stickerColumn = nullptr;
    // Each parsed line becomes one colour entry, whose name and colour are copied into the entry
    // component.
    const auto colors = ParseColorLines(PaletteColorLines());
    auto* colorList = MakePaletteList<ColorOnSelect>("Colors", palettePanel, TypeOfTools::ToolTypes::Brush, Snaping::ObjectType::Color,
                                                     line, static_cast<int>(colors.size()), 11, colorColumn);
    auto* patternList = MakePaletteList<SelectPatternOnClick>("Patterns", palettePanel, TypeOfTools::ToolTypes::Patterns,
                                                              Snaping::ObjectType::Pattern, line, kPatterns, 0, patternColumn);
    auto* stickerList = MakePaletteList<SelectStickerOnClick>("Stickers", palettePanel, TypeOfTools::ToolTypes::Stickers,
                                                              Snaping::ObjectType::Sticker, line, kStickers, 0, stickerColumn);
    // Adds an entry with its hidden selection mark and files it in the column. The mark must
    // remain child 0, since the loops below fetch it by that index. A swatch added afterwards is
    // drawn over it, so the 80 wide mark shows as a rim of 10 around the 60 wide swatch.
    auto addEntry = [&](ArrangementObjects* column, const std::string& name, Snaping* snap) {
        RectTransform* rect = MakeRect(name, column->transform(), {{0.5f, 0.5f}, {0, 0}, {66, 66}});
        MakeImage("Selected", rect, {{0.5f, 0.5f}, {0, 0}, {80, 80}}, "ui/dot", {1, 1, 1, 1})->raycastTarget = false;
        rect->GetChild(0)->gameObject()->SetActive(false);
        column->childs.emplace_back(rect);
        (void)snap;
        return rect;
    };
    // The list shows the last colour line first.
    for (std::size_t i = colors.size(); i-- > 0;) {
        RectTransform* rect = addEntry(colorColumn, colors[i].name, nullptr);
        MakeImage("Swatch", rect, {{0.5f, 0.5f}, {0, 0}, {60, 60}}, "ui/dot", colors[i].color);
        auto* entry = rect->gameObject()->AddComponent<BrushColorToggleController>();
        entry->ColorName = colors[i].name;
        entry->Color = colors[i].color;
        entry->LineConfig = line;
        entry->selected = rect->GetChild(0)->gameObject();
        entry->tapSound = Art::Clip("sounds/pop");
    }
    for (int i = 0; i < kPatterns; ++i) {
        RectTransform* rect = addEntry(patternColumn, "Pattern" + std::to_string(i), nullptr);
        // The swatch and the entry share one texture, so what is shown in the list is what gets
        // applied to the line.
        engine::Texture2D* texture = Art::Texture("coloring/patterns/pattern" + std::to_string(i));
        auto* swatch = MakeRect("Swatch", rect, {{0.5f, 0.5f}, {0, 0}, {60, 60}})->gameObject()->AddComponent<engine::RawImage>();
        swatch->SetTexture(texture);
        auto* entry = rect->gameObject()->AddComponent<Hestrovi::UI::ChangeLineTextureOnClickController>();
        entry->Texture = texture;
        entry->LineConfig = line;
        entry->selected = rect->GetChild(0)->gameObject();
        entry->tapSound = Art::Clip("sounds/pop");
    }
    for (int i = 0; i < kStickers; ++i) {
        RectTransform* rect = addEntry(stickerColumn, "Sticker" + std::to_string(i), nullptr);
        engine::Texture2D* texture = Art::Texture("coloring/stickers/sticker" + std::to_string(i));
        auto* swatch = MakeRect("Swatch", rect, {{0.5f, 0.5f}, {0, 0}, {60, 60}})->gameObject()->AddComponent<engine::RawImage>();
        swatch->SetTexture(texture);
        auto* entry = rect->gameObject()->AddComponent<ChangeStickerOnClick>();
        entry->Texture = texture;
        entry->LineConfig = line;
        entry->selected = rect->GetChild(0)->gameObject();
        entry->tapSound = Art::Clip("sounds/pop");
    }
    // Runs after all entries are added and while the views are still inactive, so each entry knows
    // its Snaping before it wakes.
    for (ArrangementObjects* column : {colorColumn, patternColumn, stickerColumn}) {
        column->gameObject()->SetActive(true);
        Snaping* snap = column->transform()->parent()->GetComponent<Snaping>();
        for (auto& child : column->childs)
            if (auto* entry = child->GetComponent<PaletteEntry>()) entry->parentForSelect = snap;
    }
    // All lists start shown (they number their entries as they wake); the brush selected at start
    // slides the palette in with the colours only. Only the colours pick their entry at start, so
    // the line begins with a colour; the other lists pick theirs when their tool is chosen.
    for (TypeOfTools* list : std::initializer_list<TypeOfTools*>{colorList, patternList, stickerList}) {
        list->GetComponent<Snaping>()->isSelected = list == colorList;
        list->gameObject()->SetActive(true);
    }

    // Tools column on the left.
    RectTransform* toolsPanel = MakeRect("ToolsPanel", root, {{0, 0.5f}, {65, -30}, {120, 520}});
    // Off until every tool has been added, so that the coordinator and the bar wake with complete
    // lists.
    toolsPanel->gameObject()->SetActive(false);
    auto* coordinator = toolsPanel->gameObject()->AddComponent<PaletteToolsController>();
    auto* bar = toolsPanel->gameObject()->AddComponent<ScrollBarSelect>();
    bar->typeOfToolsPaint = {colorList, patternList, stickerList};
    // The second point repeats the panel's laid-out position, so move both together. The first
    // lies 140 past the right edge; with a width of 130 the panel's left side is then 75 outside
    // the screen.
    bar->panel.push_back({palettePanel, {140, 0}, {-75, 0}});
    coordinator->scrollBar = bar;
    for (std::size_t t = 0; t < kTools.size(); ++t) {
        const ToolArt& art = kTools[t];
        // Buttons step down by 100 from 200, so five tools sit at 200, 100, 0, -100 and -200. The
        // last reaches down to -245, just inside the panel's 260, which leaves no room for a
        // sixth.
        engine::Image* button = MakeImage(art.name, toolsPanel, {{0.5f, 0.5f}, {0, 200 - 100.0f * t}, {90, 90}}, "ui/button_round",
                                          {1, 1, 1, 0.95f});
        engine::Image* slide = MakeImage("Slide", button->transform(), {{0.5f, 0.5f}, {0, 0}, {60, 60}}, "ui/dot", {0.2f, 0.2f, 0.2f, 1});
        slide->raycastTarget = false;
        // Slide and Mark must be created in this order: the mark is fetched below as child 1 and
        // used as the tool's selected object.
        MakeImage("Mark", button->transform(), {{0.5f, 0}, {0, 4}, {40, 10}}, "ui/button", {0.3f, 0.6f, 1, 1})->raycastTarget = false;
        // Each branch creates the controller for its kind and links it to the matching palette
        // list. The shared settings are then applied once through this base pointer.
        PaletteTool* tool = nullptr;
        if (art.kind == TypeOfTools::ToolTypes::Patterns) {
            auto* pattern = button->gameObject()->AddComponent<PatternToolController>();
            pattern->selectPattern = patternList;
            auto* picture = MakeRect("Picture", slide->transform(), {{0.5f, 0.5f}, {0, 0}, {56, 56}})->gameObject()->AddComponent<engine::RawImage>();
            picture->raycastTarget = false;
            pattern->paletteObjectparts = picture;
            tool = pattern;
        } else if (art.kind == TypeOfTools::ToolTypes::Stickers) {
            auto* sticker = button->gameObject()->AddComponent<StickerToolController>();
            sticker->selectedSticker = stickerList;
            slide->SetSprite(Art::Sprite("coloring/stickers/sticker0"));
            slide->SetColor({1, 1, 1, 1});
            tool = sticker;
        } else {
            auto* brush = button->gameObject()->AddComponent<BrushToolController>();
            brush->colorOnSelect = colorList;
            brush->paletteObjectparts.emplace_back(slide);
            // Only the first row starts selected, which agrees with the colour list being the only
            // one marked as selected.
            brush->isSelected = t == 0;
            tool = brush;
        }
        tool->toolTypes = art.kind;
        tool->lineConfig = line;
        tool->brush.name = art.name;
        tool->brush.shape = art.shape;
        tool->brush.size = art.size;
        // Spray is the one shape with wider spacing, 0.35; the other four tools use 0.2.
        tool->brush.spacing = art.shape == BrushShape::Spray ? 0.35f : 0.2f;
        tool->scale = 1.0f;
        tool->_endPosition = 14;
        tool->selectedObject = button->transform()->GetChild(1)->gameObject();
        tool->selectedObject->SetActive(false);
        tool->player.paintingSoundOfDrag = drawingSound;
        tool->player.sound = Art::Clip(std::string("coloring/sounds/") + art.sound);
        tool->player.isPlayOnTap = art.onTap;
        tool->player.volume = 0.6f;
        // Tools join the coordinator in table order, with their brush, sound and mark already
        // filled in.
        coordinator->tools.emplace_back(tool);
    }
    toolsPanel->gameObject()->SetActive(true);

    // System buttons: back to the pages, undo, redo, full screen, save.
    engine::Button* back = MakeIconButton("Back", root, {{0, 1}, {60, -60}, {90, 90}}, "ui/icon_back", nullptr);
    // The target is read from the catalogue, so it follows any change of the first scene's name.
    // The lookup result is used directly, so an entry labelled kLabel must exist.
    back->gameObject()->AddComponent<Hestrovi::UI::OpenSceneOnClickController>()->SceneName = std::string(games::FindGame(kLabel)->firstScene);
    engine::Button* undo = MakeIconButton("Undo", root, {{0, 0}, {170, 45}, {80, 80}}, "ui/icon_back", nullptr);
    // Undo and redo both work on the canvas object created above, so they share its history.
    undo->gameObject()->AddComponent<Hestrovi::UI::UndoActiveButtonController>()->Canvas = page;
    engine::Button* redo = MakeIconButton("Redo", root, {{0, 0}, {270, 45}, {80, 80}}, "ui/icon_play", nullptr);
    redo->gameObject()->AddComponent<Hestrovi::UI::RedoActiveButtonController>()->Canvas = page;
    MakeIconButton("FullScreen", root, {{1, 0}, {-60, 40}, {80, 80}}, "ui/icon_settings", nullptr)
        ->gameObject()
        ->AddComponent<Hestrovi::UI::FullScreenButtonController>();

    engine::Canvas* overlayCanvas = MakeCanvas("SaveOverlay", 20);
    engine::Image* flash = MakeImage("Flash", overlayCanvas->transform(), {}, "ui/backdrop", {1, 1, 1, 0.55f});
    Stretch(flash->rectTransform());
    // Frame and picture are both 4:3, like the 760 by 570 page, so a preview of the page keeps its
    // proportions. The frame leaves a margin of 20 at the sides and 15 above and below.
    engine::RectTransform* frame = MakeRect("Frame", overlayCanvas->transform(), {{0.5f, 0.5f}, {0, 0}, {680, 510}});
    auto* preview = MakeRect("Picture", frame, {{0.5f, 0.5f}, {0, 0}, {640, 480}})->gameObject()->AddComponent<engine::RawImage>();
    // The overlay stays hidden from the start; the save button's controller is given the object
    // and its picture.
    overlayCanvas->gameObject()->SetActive(false);

    engine::Button* save = MakeIconButton("Save", root, {{1, 1}, {-60, -60}, {80, 80}}, "ui/icon_download", nullptr);
    // Inactive while the controller gets its canvas, preview, overlay and sound, and switched on
    // once they are set.
    save->gameObject()->SetActive(false);
    auto* saver = save->gameObject()->AddComponent<SaveImageButtonController>();
    saver->_canvasController = page;
    saver->image = preview;
    saver->Canvas = overlayCanvas->gameObject();
    saver->cameraSound = Art::Clip("sounds/whoosh");
    save->gameObject()->SetActive(true);

    GameObject* layout = GameObject::Create("Layout");
    layout->SetActive(false);
    // The wide-screen resizing of the tool column expects panels laid out from the right edge;
    // this scene's column sits on the left at one size, so only the save button moves.
    auto* system = layout->AddComponent<SystemToolController>();
    // The cast holds because the button was laid out with a Box under a canvas, and such UI
    // objects carry a RectTransform.
    system->saveButton = static_cast<RectTransform*>(save->transform());
    system->saveButtonPosition = {130, -15};
    layout->SetActive(true);
}

} // namespace

// Builds the list on the first call and returns the same one afterwards, so cards and registered
// assets refer to the same page objects.
const std::vector<engine::coloring::PagePtr>& ColoringPages() {
    static const std::vector<engine::coloring::PagePtr> pages = [] {
        std::vector<engine::coloring::PagePtr> list;
        for (const SectionArt& section : kSections)
            for (const char* name : section.pages) {
                auto page = std::make_shared<engine::coloring::PageConfig>();
                page->name = name;
                // All keys derive from the page name: "cat" gives the id coloring_cat, the icon
                // key coloring/icon_cat and the outline key coloring/page_cat. Changing a prefix
                // here changes the keys registered below as well.
                page->uniqueId = std::string("coloring_") + name;
                page->isOutline = true;
                page->icon.key = std::string("coloring/icon_") + name;
                page->outlineKey = std::string("coloring/page_") + name;
                list.push_back(std::move(page));
            }
        return list;
    }();
    return pages;
}

// Registers builders rather than built scenes. The lambdas capture the game entry by value, so
// they do not depend on the caller's object still existing when a scene is opened.
void RegisterColoringContent(const games::GameEntry& game) {
    const std::string label(game.label);
    engine::Content::RegisterScene(std::string(game.firstScene), label, [game](engine::Scene) { BuildPages(game); });
    engine::Content::RegisterScene(kColoringPaintScene, label, [game](engine::Scene) { BuildPainting(game); });
    for (const engine::coloring::PagePtr& page : ColoringPages()) {
        // Copied so that the factories own their name. Note that keys and art paths differ: the
        // key coloring/page_cat loads the art coloring/pages/cat.
        const std::string name = page->name;
        engine::Content::RegisterAsset(page->outlineKey, label, [name]() -> engine::Object* { return SpriteOf("coloring/pages/" + name); });
        engine::Content::RegisterAsset(page->icon.key, label, [name]() -> engine::Object* {
            engine::Sprite* sprite = SpriteOf("coloring/icons/" + name);
            // Missing art yields null instead of a list with an empty slot, matching what the
            // outline factory returns.
            if (!sprite) return nullptr;
            // Icons are registered as a sprite list, here holding one sprite, while outlines are
            // plain sprites. The list's name equals its registered key.
            auto* list = engine::Object::New<engine::SpriteList>();
            list->name = "coloring/icon_" + name;
            list->sprites.emplace_back(sprite);
            return list;
        });
    }
}

} // namespace playroom::content
