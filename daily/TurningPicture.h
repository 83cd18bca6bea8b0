#pragma once
// A picture on a canvas that turns about its centre: the prize spinner's
// wheel and the rays behind the guess-the-word chest. Canvas graphics are
// laid out as upright rectangles, so the turned picture is painted into a
// texture of its own (bilinear, with premultiplied edges) whenever its
// angle changes, and the object's Image shows that texture.
//
// Angles are degrees, counter-clockwise as the player sees the screen.

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Texture.h"

namespace eng {
class Image;
}

class TurningPicture : public eng::Component {
public:
    // The picture upright; set by the scene before the first frame.
    eng::TexturePtr source;
    double angle = 0;

    // The picture painted at the current angle now (a frame paints it anyway).
    void Paint();
    // The texture the Image shows (null until the first paint).
    const eng::TexturePtr& painted() const { return target_; }

    // Pixels of `from` turned by `degrees` about its centre into `to` (same size).
    static void Turn(const eng::Texture& from, eng::Texture& to, double degrees);

protected:
    void LateUpdate() override;

private:
    eng::TexturePtr target_;
    double paintedAngle_ = 0;
};
