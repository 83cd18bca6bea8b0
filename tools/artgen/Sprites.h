#pragma once
// Interface sprites, the mascot and the lettered title pictures. Sprites are
// drawn with signed-distance shapes so their edges stay crisp at any size,
// then shaded with gradients, rims and soft drop shadows.

#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/Paint.h"

namespace art {

// Every interface sprite by file name (without ".png").
std::vector<std::pair<std::string, Image>> PaintUiSprites();
// Frame k of the mascot's hop-and-blink loop.
constexpr int kMascotFrames = 6;
Image PaintMascotFrame(int frame);
// Text set in the rounded title face; fontPath is a TrueType file.
class Lettering {
public:
    explicit Lettering(const std::string& fontPath);
    bool ok() const { return !font_.empty(); }
    // Coverage mask (alpha only) of `text` at pixel height px, with padding.
    Image Mask(const std::string& text, float px, int pad) const;

private:
    std::vector<unsigned char> font_;
};
Image PaintTitleGraphic(const Lettering& type);
Image PaintWorldTitle(const Lettering& type, int world);

}  // namespace art
