#pragma once
// A picture on a canvas that turns about its centre: the prize spinner's
// wheel and the rays behind the guess-the-word chest. Canvas graphics are
// laid out as upright rectangles, so the turned picture is painted into a
// texture of its own whenever its angle changes (bilinear over the picture's
// pixels premultiplied by their alpha, so edges keep no dark fringe), and
// the object's Image shows that texture. Painting runs in whole-number
// arithmetic, once a frame at most, while the picture shows.
//
// Angles are degrees, counter-clockwise as the player sees the screen.

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Texture.h"

// An upright picture ready to be turned.
class TurnSource {
public:
    explicit TurnSource(const eng::Texture& picture);
    // The picture turned by `degrees` about its centre into `to` (of the same size).
    void TurnInto(eng::Texture& to, double degrees) const;
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    std::vector<uint32_t> premultiplied_;  // RGBA from the low byte up, colour times alpha
};

class TurningPicture : public eng::Component {
public:
    // The picture upright; set by the scene before the first frame.
    eng::TexturePtr source;
    double angle = 0;

    // The picture painted at the current angle now (a frame paints it anyway).
    void Paint();
    // The texture the Image shows (null until the first paint).
    const eng::TexturePtr& painted() const { return target_; }

protected:
    void LateUpdate() override;

private:
    eng::TexturePtr target_;
    std::vector<TurnSource> prepared_;  // the source made ready, once
    const eng::Texture* preparedFrom_ = nullptr;
    double paintedAngle_ = 0;
};
