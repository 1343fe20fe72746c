/*
 * Builds a small demo scene entirely in code, with no asset files. SunSprite paints a texture
 * pixel by pixel and ChimeClip computes sound samples; BuildSampleScene puts them into game
 * objects next to a camera and a canvas with a title and a button. A click on the button calls
 * ColourCycler, which recolours the button's image from the table in SampleScene. The returned
 * struct holds plain pointers to the main components, usable only while those exist.
 */
#include "app/SampleScene.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace playroom {

namespace {

using namespace engine;

// A smiling sun: a yellow disc with an orange rim on transparent ground.
Sprite* SunSprite() {
    constexpr int size = 128;
    auto* texture = Object::New<Texture2D>(size, size);
    texture->name = "Sun";
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Maps pixel centres to the range -1 to 1, with the middle of the texture at 0. For
            // 128 pixels, x = 0 gives 0.5 / 64 - 1, about -0.992, and x = 127 gives about 0.992.
            const float dx = (x + 0.5f) / (size / 2.0f) - 1, dy = (y + 0.5f) / (size / 2.0f) - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            Color32 c{0, 0, 0, 0};
            // d is the distance from the centre: the disc reaches to 0.82, the rim to 1, and the
            // corners keep the transparent colour.
            if (d < 0.82f) c = {255, 214, 40, 255};
            else if (d < 1.0f) c = {240, 140, 30, 255};
            const bool eye = (std::hypot(dx + 0.3f, dy - 0.25f) < 0.1f) || (std::hypot(dx - 0.3f, dy - 0.25f) < 0.1f);
            // A slice of a ring around the centre, cut off above dy = -0.15, which leaves a curved
            // mouth. The eyes lie at positive dy, so the face is upright when row 0 is the bottom
            // row.
            const bool smile = d > 0.38f && d < 0.5f && dy < -0.15f;
            // Comes after the disc colours because it paints over them.
            if (eye || smile) c = {120, 60, 20, 255};
            texture->SetPixel32(x, y, c);
        }
    texture->Apply();
    return Sprite::Create(texture, {0, 0, float(size), float(size)}, {0.5f, 0.5f}, 64);
}

// Two soft notes, one second, looping.
AudioClip* ChimeClip() {
    constexpr int rate = 22050;
    std::vector<float> samples(rate);
    for (int i = 0; i < rate; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float note = t < 0.5f ? 523.25f : 659.25f;
        // Time since the current note began; it starts again at 0 when the second note begins at
        // half a second.
        const float local = std::fmod(t, 0.5f);
        // The volume rises from 0 to full in 5 ms (0.005 * 200 = 1) and decays to about 5% by the
        // end of the note. The rise matters for the second note, whose sine does not start at zero
        // because it is computed from t, not from local.
        const float envelope = std::exp(-6.0f * local) * std::min(1.0f, local * 200.0f);
        samples[i] = 0.2f * envelope * std::sin(2 * Mathf::PI * note * t);
    }
    return AudioClip::Create("Chime", 1, rate, std::move(samples));
}

// Creates a rectangle fixed to one point of its parent: both anchors get the same value and the
// pivot is the centre. The title, for example, uses the anchor {0.5, 1} with an offset of -60 in
// y.
RectTransform* MakeRect(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    // The cast relies on the object having been created with a RectTransform as its transform.
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Cycles the button through the sample colours.
class ColourCycler : public Behaviour {
public:
    Ref<Image> target;
    // Starts at 1 because the button already shows colour 0 when it is built.
    int next = 1;
    void Cycle() {
        if (Image* image = target.get()) {
            image->SetColor(SampleScene::kButtonColours[static_cast<std::size_t>(next)]);
            // Wraps around the table: with four colours the clicks use 1, 2, 3, 0 and then 1
            // again. If the image is gone, neither the colour nor the index changes.
            next = (next + 1) % static_cast<int>(SampleScene::kButtonColours.size());
        }
    }
};

} // namespace

SampleScene BuildSampleScene() {
    SampleScene scene;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = SampleScene::kBackground;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetPosition({-3, 0.5f, 0});
    scene.sprite = sun->AddComponent<SpriteRenderer>();
    scene.sprite->SetSprite(SunSprite());

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();

    RectTransform* titleRect = MakeRect("Title", canvas, {0.5f, 1.0f}, {0, -60}, {800, 80});
    scene.title = titleRect->gameObject()->AddComponent<Text>();
    scene.title->SetText("Playroom");
    scene.title->fontSize = 56;
    scene.title->alignment = TextAnchor::MiddleCenter;
    scene.title->SetColor({0.15f, 0.2f, 0.45f, 1});

    RectTransform* buttonRect = MakeRect("Button", canvas, {0.5f, 0.5f}, {260, -40}, {280, 110});
    scene.buttonImage = buttonRect->gameObject()->AddComponent<Image>();
    scene.buttonImage->SetColor(SampleScene::kButtonColours[0]);
    scene.button = buttonRect->gameObject()->AddComponent<Button>();
    // ColourCycler alone decides the button's colour, so the button's own transition is turned
    // off.
    scene.button->transition = Selectable::Transition::None;
    auto* cycler = buttonRect->gameObject()->AddComponent<ColourCycler>();
    cycler->target = scene.buttonImage;
    scene.button->onClick.AddListener(cycler, &ColourCycler::Cycle);

    RectTransform* labelRect = MakeRect("Label", buttonRect, {0.5f, 0.5f}, {0, 0}, {280, 110});
    Text* label = labelRect->gameObject()->AddComponent<Text>();
    label->SetText("Tap me!");
    label->fontSize = 36;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetColor({1, 1, 1, 1});
    // The label is as large as the button and lies over it. Leaving it out of raycasts lets clicks
    // reach the button's image.
    label->raycastTarget = false;

    GameObject* music = GameObject::Create("Music");
    scene.sound = music->AddComponent<AudioSource>();
    scene.sound->SetLoop(true);
    // The clip and the loop flag are set before Play, so playback starts with both in place.
    scene.sound->clip = ChimeClip();
    scene.sound->Play();
    return scene;
}

} // namespace playroom
