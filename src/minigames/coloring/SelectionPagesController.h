#pragma once
// The page-selection screen: a wrapping strip of sections, a dot per section with a highlight on
// the current one, a camera background in the current section's colour, and a back button.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/foundation/Singleton.h"
#include "src/minigames/coloring/InfiniteScroll.h"
#include "src/minigames/coloring/SectionOfPages.h"

namespace Coloring::Scripts {

class SelectionPagesController : public Singleton<SelectionPagesController> {
public:
    static constexpr const char* kFullTypeName = "Coloring.Scripts.SelectionPagesController";

    std::vector<engine::Ref<SectionOfPages>> sections;
    std::vector<engine::Ref<engine::RectTransform>> dots;
    engine::Ref<engine::RectTransform> selecter;
    engine::Ref<engine::GameObject> backButton;
    float sectionOffset = 3000;
    int _previousId = 0;
    bool _isInitialization = false;
    bool _isUnclamped = false;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<InfiniteScroll> _infiniteScroll;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Tween _colorCamera;
    engine::Sequence _changeBgColor;
    engine::Ref<engine::Image> selecterImage;
    bool canTap = false;
    // The section last seen, kept for the whole run.
    static inline int SectionId = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowSections();
    void HideSections();
    void ResetBackButton();
    void DisableSections();
    void OnTapBackButton();

    const engine::MethodTable* methodTable() const override;

private:
    void ClampBackground();
    void ColorObjects();
    int GetCurrentId();
    void MoveSelecter(int id);
};

} // namespace Coloring::Scripts
