#include "daily/TurningPicture.h"

#include <cmath>

#include "engine/UI.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180;
// Angles closer than this paint the same pixels.
constexpr double kSameAngle = 0.01;

// A pixel of `p`, premultiplied, or nothing outside the picture.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};
inline Premultiplied At(const eng::Pixel* p, int w, int h, int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    const eng::Pixel& q = p[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    const float a = q.a / 255.0f;
    return {q.r * a, q.g * a, q.b * a, static_cast<float>(q.a)};
}

}  // namespace

void TurningPicture::Turn(const eng::Texture& from, eng::Texture& to, double degrees) {
    const int w = from.width(), h = from.height();
    if (to.width() != w || to.height() != h) return;
    const eng::Pixel* src = from.pixels().data();
    eng::Pixel* dst = to.pixels().data();
    // Each pixel of the turned picture samples the upright one at its centre
    // turned back by the angle (rows count upwards, so this turns the picture
    // counter-clockwise on screen).
    const float c = static_cast<float>(std::cos(degrees * kDegrees));
    const float s = static_cast<float>(std::sin(degrees * kDegrees));
    const float cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        const float qy = static_cast<float>(y) + 0.5f - cy, qx = 0.5f - cx;
        float sx = cx + c * qx + s * qy - 0.5f;
        float sy = cy - s * qx + c * qy - 0.5f;
        eng::Pixel* row = dst + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x, sx += c, sy -= s) {
            const float fx0 = std::floor(sx), fy0 = std::floor(sy);
            const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
            if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
                row[x] = {0, 0, 0, 0};
                continue;
            }
            const float fx = sx - fx0, fy = sy - fy0;
            const Premultiplied p00 = At(src, w, h, x0, y0), p10 = At(src, w, h, x0 + 1, y0);
            const Premultiplied p01 = At(src, w, h, x0, y0 + 1), p11 = At(src, w, h, x0 + 1, y0 + 1);
            const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
            const float a = p00.a * w00 + p10.a * w10 + p01.a * w01 + p11.a * w11;
            if (a < 0.5f) {
                row[x] = {0, 0, 0, 0};
                continue;
            }
            // Back from premultiplied: the colour of the covered part only, so edges keep no dark fringe.
            const float k = 255.0f / a;
            auto channel = [&](float v) { return static_cast<uint8_t>(std::fmin(255.0f, v * k + 0.5f)); };
            row[x] = {channel(p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11),
                      channel(p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11),
                      channel(p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11),
                      static_cast<uint8_t>(std::fmin(255.0f, a + 0.5f))};
        }
    }
}

void TurningPicture::Paint() {
    if (!source) return;
    auto* image = GetComponent<eng::Image>();
    if (!target_ || target_->width() != source->width() || target_->height() != source->height()) {
        target_ = std::make_shared<eng::Texture>(source->width(), source->height());
        target_->name = source->name + " (turned)";
        if (image) image->sprite = eng::Sprite::Create(target_);
    }
    Turn(*source, *target_, angle);
    target_->Apply();
    paintedAngle_ = angle;
}

void TurningPicture::LateUpdate() {
    if (!target_ || std::fabs(angle - paintedAngle_) >= kSameAngle) Paint();
}
