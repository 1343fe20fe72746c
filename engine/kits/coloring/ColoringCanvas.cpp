/*
 * Turns pointer events into strokes on a paint surface and shows the result through textures on
 * stacked image layers. OpenPage loads the outline, saves the page being left, restores the kept
 * painting and sets up the textures. After that, a press starts a stroke or places a sticker,
 * drags extend the stroke, and the release or the drag's end closes it. Changed pixels reach the
 * displayed texture through Upload. Painting is saved when the page is left and when the canvas is
 * disabled, destroyed or paused.
 */
#include "engine/kits/coloring/ColoringCanvas.h"

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::coloring {

namespace {

// Anchors on the parent's opposite corners with zero offsets make the layer follow the parent's
// size.
void Stretch(RectTransform* rect) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

} // namespace

RawImage* ColoringCanvas::MakeLayer(const char* layerName, Color colour, bool raycast) {
    GameObject* go = GameObject::CreateWith<RectTransform>(layerName, transform());
    Stretch(static_cast<RectTransform*>(go->transform()));
    auto* image = go->AddComponent<RawImage>();
    image->SetColor(colour);
    image->raycastTarget = raycast;
    return image;
}

void ColoringCanvas::Awake() {
    // Rebuilt here because historyLimits is a public field that may be set between construction
    // and Awake.
    surface_ = PaintSurface(historyLimits);
    // The paper takes the presses; the layers above only show.
    if (!paper_) paper_ = MakeLayer("Paper", Color::white(), true);
    if (!paintImage_) paintImage_ = MakeLayer("Paint", Color::white(), false);
    if (!outlineImage_) outlineImage_ = MakeLayer("Outline", Color::white(), false);
}

void ColoringCanvas::Start() {
    // A page opened by code before Start wins over the one selected in the kit.
    if (!page_ && ColoringKit::selectedPage()) OpenPage(ColoringKit::selectedPage());
}

bool ColoringCanvas::OpenPage(PagePtr page) {
    if (!page) return false;
    // Loaded before anything is changed, so a page without a picture leaves the current page open
    // and paintable.
    PixelBuffer outline = ColoringKit::LoadOutline(*page);
    if (outline.empty()) {
        Debug::LogError("coloring: page \"" + page->name + "\" has no outline picture", this);
        return false;
    }
    // Must run while page_ and the surface still belong to the old page; later, the old painting
    // would be lost or stored under the new id.
    if (page_) SavePage();
    page_ = std::move(page);
    surface_.Open(std::move(outline));
    if (keepPaintings) {
        PixelBuffer kept;
        // The surface is already open, so its size is that of the new outline, and a kept painting
        // of another size is refused.
        if (ColoringKit::LoadPainting(page_->uniqueId, surface_.width(), surface_.height(), kept))
            surface_.RestorePaint(kept);
    }
    // Forgets a press begun on the old page; its remaining drag and release events are then
    // ignored.
    pressed_ = dragging_ = false;

    // Existing textures are resized rather than replaced, so pointers handed out by paintTexture()
    // and outlineTexture() stay valid from page to page.
    if (!paintTexture_) paintTexture_ = Object::New<Texture2D>(surface_.width(), surface_.height());
    else paintTexture_->Reinitialize(surface_.width(), surface_.height());
    paintTexture_->name = "ColoringPaint";
    if (!outlineTexture_) outlineTexture_ = Object::New<Texture2D>(surface_.width(), surface_.height());
    else outlineTexture_->Reinitialize(surface_.width(), surface_.height());
    outlineTexture_->name = "ColoringOutline";
    outlineTexture_->CopyPixelsFrom(surface_.outline());
    outlineTexture_->Apply(false);
    if (paintImage_) paintImage_->SetTexture(paintTexture_.get());
    if (outlineImage_) outlineImage_->SetTexture(outlineTexture_.get());
    Upload();
    return true;
}

// Copies just the changed rectangle when the sizes agree, and the whole picture otherwise. With a
// rectangle at x 10, y 20, 30 wide and 5 high, it copies 30 pixels from column 10 in each of rows
// 20 to 24. An empty rectangle ends the call before the texture is applied, so idle frames cost
// little.
void ColoringCanvas::Upload() {
    Texture2D* texture = paintTexture_.get();
    const PixelRect rect = surface_.TakeDirtyRect();
    if (!texture || rect.empty()) return;
    PixelBuffer& target = texture->mutablePixels();
    const PixelBuffer& source = surface_.paint();
    if (target.width != source.width || target.height != source.height) {
        texture->CopyPixelsFrom(source);
    } else {
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            std::memcpy(target.row(y) + rect.x, source.row(y) + rect.x, static_cast<std::size_t>(rect.width) * sizeof(Color32));
    }
    texture->Apply(false);
}

void ColoringCanvas::LateUpdate() { Upload(); }

void ColoringCanvas::Undo() {
    // Uploaded at once, so the texture is current when the call returns instead of at the next
    // LateUpdate.
    if (surface_.Undo()) Upload();
}

void ColoringCanvas::Redo() {
    if (surface_.Redo()) Upload();
}

// The same texture object is refilled at each call, so a caller who wants to keep a picture must
// copy it before calling again.
Texture2D* ColoringCanvas::GetFullTexture() {
    if (!page_ || surface_.width() == 0) return nullptr;
    if (!fullTexture_) fullTexture_ = Object::New<Texture2D>(surface_.width(), surface_.height());
    else if (fullTexture_->width() != surface_.width() || fullTexture_->height() != surface_.height())
        fullTexture_->Reinitialize(surface_.width(), surface_.height());
    fullTexture_->name = "ColoringPicture";
    surface_.CompositeInto(fullTexture_->mutablePixels());
    fullTexture_->Apply(false);
    return fullTexture_.get();
}

// Returns true when there was nothing to write as well as when both files were written; false
// means a write failed.
bool ColoringCanvas::SavePage() {
    // An unfinished stroke is closed first, so that it is part of what gets saved.
    if (surface_.stroking()) surface_.EndStroke();
    if (!page_ || !keepPaintings || !surface_.modified()) return true;
    const bool painting = ColoringKit::SavePainting(page_->uniqueId, surface_.paint());
    const bool preview = ColoringKit::SavePreview(page_->uniqueId, surface_.Composite());
    // Both files are attempted even if the first fails. Unless both succeed the surface stays
    // marked as modified, so the next save tries again.
    if (painting && preview) surface_.MarkSaved();
    return painting && preview;
}

void ColoringCanvas::OnDisable() { SavePage(); }
void ColoringCanvas::OnDestroy() {
    // Saving comes first, while the page and its pixels are still held; then the textures the
    // canvas created are destroyed.
    SavePage();
    for (Ref<Texture2D>* texture : {&paintTexture_, &outlineTexture_, &fullTexture_})
        if (Texture2D* t = texture->get()) Object::Destroy(t);
}
void ColoringCanvas::OnApplicationPause(bool paused) {
    // A mobile system may end a paused app without further notice, so this can be the last chance
    // to save.
    if (paused) SavePage();
}

bool ColoringCanvas::ScreenToPage(Vector2 screen, const Camera* camera, Vector2& pagePoint) const {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect || surface_.width() == 0) return false;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    const Rect r = rect->rect();
    if (r.width <= 0 || r.height <= 0) return false;
    // Maps the rectangle onto the page. With r.x -200, width 400 and a page 1024 wide, local x 0
    // gives (0 + 200) / 400 * 1024 = 512. The far edge, local x 200, gives 1024 and counts as
    // outside. The point is written even when the result is false.
    pagePoint = {(local.x - r.x) / r.width * surface_.width(), (local.y - r.y) / r.height * surface_.height()};
    return pagePoint.x >= 0 && pagePoint.y >= 0 && pagePoint.x < surface_.width() && pagePoint.y < surface_.height();
}

// The first call of a press must hit the page and picks between sticker and stroke. Later calls
// only extend a running stroke, using the mapping of ScreenToPage without its bounds test.
void ColoringCanvas::PaintAt(Vector2 screen, const Camera* camera, bool first) {
    Vector2 point;
    const bool inside = ScreenToPage(screen, camera, point);
    if (!first) {
        // Strokes may leave the page and come back; the stamps clip.
        if (surface_.stroking() && surface_.width() > 0) {
            auto* rect = dynamic_cast<RectTransform*>(transform());
            Vector2 local;
            if (rect && RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) {
                const Rect r = rect->rect();
                surface_.ContinueStroke({(local.x - r.x) / r.width * surface_.width(),
                                         (local.y - r.y) / r.height * surface_.height()});
            }
        }
        return;
    }
    LineConfig* line = lineConfig.get();
    if (!inside || !line) return;
    if (line->brush.shape == BrushShape::Sticker) {
        Texture* sticker = line->texture.get();
        if (sticker) surface_.PlaceSticker(sticker->pixelBuffer(), point, line->diameter(), Color32::FromColor(line->color));
        // A sticker begins no stroke, so dragging on after the press does not paint a line.
        return;
    }
    surface_.BeginStroke(line->Style(), point);
}

void ColoringCanvas::OnPointerDown(PointerEventData& data) {
    // While one pointer is down, presses by others are ignored; pointer_ then filters the events
    // that follow.
    if (pressed_ || !page_) return;
    pressed_ = true;
    dragging_ = false;
    pointer_ = data.pointerId;
    PaintAt(data.position, data.pressEventCamera(), true);
}

void ColoringCanvas::OnBeginDrag(PointerEventData& data) {
    if (!pressed_ || data.pointerId != pointer_) return;
    dragging_ = true;
    onStrokeStart.Invoke();
}

void ColoringCanvas::OnDrag(PointerEventData& data) {
    if (!pressed_ || data.pointerId != pointer_) return;
    PaintAt(data.position, data.pressEventCamera(), false);
}

void ColoringCanvas::OnPointerUp(PointerEventData& data) {
    if (!pressed_ || data.pointerId != pointer_) return;
    if (dragging_) {
        // Draws up to the release point. The press stays active until OnEndDrag, which closes the
        // stroke.
        PaintAt(data.position, data.pressEventCamera(), false);
        return;  // the drag's end finishes the stroke
    }
    pressed_ = false;
    surface_.EndStroke();
    // Uploaded before the listeners run, so they find the finished paint in the texture. The tap
    // is reported even when the press painted nothing, for example without a line setting.
    Upload();
    onTap.Invoke();
}

void ColoringCanvas::OnEndDrag(PointerEventData& data) {
    if (!pressed_ || data.pointerId != pointer_) return;
    pressed_ = dragging_ = false;
    surface_.EndStroke();
    Upload();
    onStrokeEnd.Invoke();
}

const MethodTable* ColoringCanvas::methodTable() const {
    // Built once, at the first call, from the base class's table plus the two methods that can be
    // looked up by name here.
    static const MethodTable table = MethodTable(Behaviour::methodTable())
                                         .Add("Undo", &ColoringCanvas::Undo)
                                         .Add("Redo", &ColoringCanvas::Redo);
    return &table;
}

} // namespace engine::coloring
