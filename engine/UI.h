#pragma once
// The retained user interface: canvases laid out on a 1080 x 1920 reference,
// rect layout with anchors and pivots, canvas groups whose alpha multiplies
// their subtree, images, text labels, buttons, sliders, a text field,
// scrolling lists seen through clipping masks, and the pointer ray-cast the
// game uses to tell UI taps from world taps.
//
// Canvas units: the reference canvas is 1080 x 1920 with the origin at the
// bottom left; it is scaled to the screen keeping its aspect by matching
// whichever side leaves the whole reference visible.

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

namespace eng {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

class RectTransform : public Cloneable<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;  // pivot offset from the anchor reference point, canvas units
    Vec2 sizeDelta{100, 100};

    // The rect in the parent's space (canvas units, origin at the parent rect's bottom left).
    Rect LocalRect(const Rect& parentRect) const;
    // The rect in canvas units (origin at the canvas's bottom left), through all parents.
    // Local scale of each object scales its rect about the pivot.
    Rect CanvasRect() const;
    // The rect in screen pixels (origin bottom left).
    Rect ScreenRect() const;
    // Screen-pixel centre, the point `tap @Name` aims at.
    Vec2 ScreenCenter() const { return ScreenRect().Center(); }

    // Convenience: stretch to fill the parent with optional insets.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Cloneable<Canvas> {
public:
    int sortingOrder = 0;  // higher draws on top
    // Canvas-units-to-screen-pixels scale and offset for the current screen.
    float ScaleFactor() const;
    Vec2 ScreenOffset() const;  // where canvas (0,0) lands on the screen
    Vec2 CanvasSize() const;    // the canvas in canvas units (at least the reference)
};

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // The colour's alpha times every canvas group's alpha above it (itself included).
    float EffectiveAlpha() const;
};

class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Cloneable<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    std::string text;
    std::string font = "Body";  // "Title" (rounded face) or "Body" (plain sans)
    int fontSize = 48;          // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    // Shrinks the size (down to half) until the text fits its rect.
    bool bestFit = false;
    Color outlineColor = Color::Clear();
};

class Selectable : public Component {
public:
    bool interactable = true;
    // True while a pointer that went down on it is still down.
    bool pressed() const { return pressed_; }
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;

protected:
    friend class UISystem;
    virtual void OnPointerDown(Vec2 canvasPoint) {}
    virtual void OnDrag(Vec2 canvasPoint) {}
    virtual void OnPointerUp(Vec2 canvasPoint, bool inside) {}
    // A disabled or destroyed element lets go of the pointer.
    void OnDisable() override;
    bool pressed_ = false;
};

class Button : public Cloneable<Button, Selectable> {
public:
    Event<> onClick;
    void AddListener(std::function<void()> fn) { onClick.Add(std::move(fn)); }
    // A listener that belongs to another component: once that is destroyed, clicks skip it.
    void AddListener(Component* owner, std::function<void()> fn) { onClick.Add(owner, std::move(fn)); }
    void RemoveAllListeners() { onClick.RemoveAll(); }
    // Runs the listeners as a click would (scripts and tests).
    void Click();
    // Scale the button's object shows while pressed.
    float pressedScale = 0.94f;

protected:
    void OnPointerUp(Vec2 canvasPoint, bool inside) override;
};

class Slider : public Cloneable<Slider, Selectable> {
public:
    float minValue = 0, maxValue = 1;
    float value() const { return value_; }
    // Sets the value (clamped) and notifies listeners when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    Event<float> onValueChanged;
    GameObject* fillRect = nullptr;    // stretched to the value
    GameObject* handleRect = nullptr;  // placed at the value

protected:
    void OnPointerDown(Vec2 p) override { SetFromPoint(p); }
    void OnDrag(Vec2 p) override { SetFromPoint(p); }
    void SetFromPoint(Vec2 canvasPoint);
    void UpdateVisuals();
    float value_ = 0;
};

// Clips the graphics of its subtree, and the pointer's hits on them, to its
// own rect: the window a scrolling list is seen through. Masks inside masks
// clip to the part the windows share; a graphic wholly outside is not drawn.
class RectMask : public Cloneable<RectMask> {};

// A list the pointer drags inside the rect of this object: `content` (a child
// whose rect holds the list's items) moves along the enabled axis, held so
// that the content's ends never leave the view's, and glides on after a
// release, slowing by `decelerationRate` (the share of its speed left after
// one second). A press that starts on a button inside the list and moves
// further than `dragThreshold` canvas units becomes a drag of the list, and
// the button is not clicked. Give the object a transparent raycast image so
// that presses between the items reach it.
class ScrollRect : public Cloneable<ScrollRect, Selectable> {
public:
    GameObject* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float dragThreshold = 20;
    // Canvas units one notch of the mouse wheel moves the content.
    float wheelStep = 120;
    Vec2 velocity;  // canvas units a second
    // Where the content stands: 0 shows its top (vertical) or left end, 1 its
    // bottom or right end; 0 when it fits the view.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float t);
    // True from a press on the list (or the hand-over of a button's press)
    // until its release.
    bool dragging() const { return dragging_; }

protected:
    friend class UISystem;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(Vec2 canvasPoint) override;
    void OnDrag(Vec2 canvasPoint) override;
    void OnPointerUp(Vec2 canvasPoint, bool inside) override;
    // Wheel notches over the list: a positive turn moves the content towards its start.
    void Scroll(float notches);

private:
    // The content's rect and the view's, in canvas units.
    bool Rects(Rect& view, Rect& contentRect) const;
    // Moves the content by a canvas-unit offset (on the enabled axes), then
    // holds it between its ends; returns the offset it could not take.
    Vec2 MoveContent(Vec2 canvasDelta);
    struct Sample {
        float time;
        Vec2 point;
    };
    void Remember(Vec2 canvasPoint);
    bool dragging_ = false;
    Vec2 lastPoint_;          // the pointer, canvas units
    Vec2 movedSoFar_;         // how far the content has followed the pointer since the press
    Vec2 pressPoint_;
    std::vector<Sample> samples_;  // the pointer over the last moments of the drag
    float glidedUntil_ = 0;        // the time the glide has moved the content up to
};

class InputField : public Cloneable<InputField, Selectable> {
public:
    std::string text;
    int characterLimit = 0;  // 0 = none
    bool focused = false;
    GameObject* textComponent = nullptr;  // the Text showing `text`
    Event<const std::string&> onValueChanged;
    // Editing ended: the enter key, or the focus taken by a press elsewhere.
    Event<const std::string&> onEndEdit;
    // The enter key ended editing (after onEndEdit): the text is meant as given.
    Event<const std::string&> onSubmit;
    // Text typed while focused (the input system delivers it).
    void Type(const std::string& utf8);
    void Backspace();
    void Submit();

protected:
    void OnPointerUp(Vec2 p, bool inside) override {
        if (inside) focused = true;
    }
};

// One drawable element of a canvas after layout, in drawing order.
struct LaidOutGraphic {
    Graphic* graphic = nullptr;
    Rect screenRect;          // screen pixels, origin bottom left
    float groupAlpha = 1;     // product of the canvas groups above (and on) it
    bool blocksRaycasts = true;
    // Under a RectMask: the window it shows through (screen pixels), the
    // masks above it intersected. Graphics wholly outside are not laid out.
    bool masked = false;
    Rect clip;
    // Whether a screen point is on the part of the graphic that shows.
    bool Shows(Vec2 screenPoint) const { return screenRect.Contains(screenPoint) && (!masked || clip.Contains(screenPoint)); }
};

// Pointer handling for the canvases: presses buttons, drags sliders, focuses
// text fields, and answers the pointer ray-cast.
class UISystem {
public:
    explicit UISystem(Engine& engine) : engine_(engine) {}
    // Called once per frame after input is polled.
    void ProcessInput(Scene& scene);
    // UI elements (raycast targets of active canvases, not behind a group
    // that blocks nothing) under a screen point, topmost first.
    std::vector<GameObject*> RaycastAll(Scene& scene, Vec2 screenPoint) const;
    bool IsPointerOverUIObject(Scene& scene, Vec2 screenPoint) const { return !RaycastAll(scene, screenPoint).empty(); }
    // The canvases of a scene in drawing order (lowest sortingOrder first). A
    // canvas inside another canvas is laid out and drawn as part of it.
    static std::vector<Canvas*> Canvases(const Scene& scene);
    // The enabled graphics of an active canvas, laid out, back to front.
    static std::vector<LaidOutGraphic> LayOut(const Canvas& canvas);
    // The element the pointer went down on, if it is still held; the focused text field.
    Selectable* pressedSelectable() const { return pressed_.get(); }
    InputField* focusedField() const { return focused_.get(); }
    // A disabled element lets go of the pointer (back to its own scale) and of the focus.
    void LetGo(Selectable* s);

private:
    void Release(Vec2 screenPoint, bool canceled);
    void Focus(InputField* field);
    // A press on a control inside a list that has moved past the list's
    // threshold: the control lets go and the list drags from the press point.
    void HandOverToList(Vec2 screenPoint);
    // The wheel turns the list under the mouse.
    void Wheel(Scene& scene, Vec2 screenPoint, float notches) const;
    Vec3 pressedRestoreScale_;
    Vec2 pressPoint_;     // screen pixels, where the held press went down
    Handle<ScrollRect> list_;  // the list around the held control, if any
    int pointerId_ = -1;
    const Scene* scene_ = nullptr;
    Engine& engine_;
    Handle<Selectable> pressed_;
    Handle<InputField> focused_;
};

}  // namespace eng
