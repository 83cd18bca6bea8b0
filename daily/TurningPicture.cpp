#include "daily/TurningPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/UI.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180;
// Angles closer than this paint the same pixels.
constexpr double kSameAngle = 0.01;
constexpr int kShift = 16;  // coordinates in 16.16 fixed point
constexpr int32_t kOne = 1 << kShift;

// 255 / a in 16.16, to take the alpha back out of a premultiplied colour.
const std::array<uint32_t, 256>& Reciprocals() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a) t[a] = (255u << kShift) / a;
        return t;
    }();
    return table;
}

// Packed RGBA from the low byte up.
inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// Two packed pixels mixed, `f` (0 to 256) of the way from `p` to `q`: red and
// blue, then green and alpha, two channels at a time in 16-bit lanes.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t rb = (((p & 0x00FF00FFu) * (256 - f) + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t ga = (((p >> 8) & 0x00FF00FFu) * (256 - f) + ((q >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ga;
}

}  // namespace

TurnSource::TurnSource(const eng::Texture& picture)
    : w_(picture.width()), h_(picture.height()), premultiplied_(static_cast<size_t>(w_) * h_) {
    uint32_t* out = premultiplied_.data();
    for (const eng::Pixel& p : picture.pixels())
        *out++ = Pack((p.r * p.a + 127) / 255, (p.g * p.a + 127) / 255, (p.b * p.a + 127) / 255, p.a);
}

void TurnSource::TurnInto(eng::Texture& to, double degrees) const {
    if (to.width() != w_ || to.height() != h_) return;
    const std::array<uint32_t, 256>& reciprocal = Reciprocals();
    const uint32_t* src = premultiplied_.data();
    const size_t stride = static_cast<size_t>(w_);
    eng::Pixel* dst = to.pixels().data();
    // Each pixel of the turned picture samples the upright one at its centre
    // turned back by the angle (rows count upwards, so this turns the picture
    // counter-clockwise on screen).
    const double c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    const double cx = w_ * 0.5, cy = h_ * 0.5;
    const auto dx = static_cast<int32_t>(std::lround(c * kOne)), dy = static_cast<int32_t>(std::lround(-s * kOne));
    // A pixel of the picture; clear past its edges.
    auto at = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
        return src[static_cast<size_t>(y) * stride + static_cast<size_t>(x)];
    };
    for (int y = 0; y < h_; ++y) {
        const double qy = y + 0.5 - cy, qx = 0.5 - cx;
        auto sx = static_cast<int32_t>(std::lround((cx + c * qx + s * qy - 0.5) * kOne));
        auto sy = static_cast<int32_t>(std::lround((cy - s * qx + c * qy - 0.5) * kOne));
        eng::Pixel* row = dst + static_cast<size_t>(y) * static_cast<size_t>(w_);
        for (int x = 0; x < w_; ++x, sx += dx, sy += dy) {
            const int x0 = sx >> kShift, y0 = sy >> kShift;  // arithmetic shifts: floors
            const uint32_t fx = static_cast<uint32_t>(sx >> 8) & 0xFF, fy = static_cast<uint32_t>(sy >> 8) & 0xFF;
            uint32_t p00, p10, p01, p11;
            if (x0 >= 0 && y0 >= 0 && x0 < w_ - 1 && y0 < h_ - 1) {
                const uint32_t* q = src + static_cast<size_t>(y0) * stride + static_cast<size_t>(x0);
                p00 = q[0], p10 = q[1], p01 = q[stride], p11 = q[stride + 1];
            } else {
                p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
            }
            const uint32_t v = Mix(Mix(p00, p10, fx), Mix(p01, p11, fx), fy);
            const uint32_t a = v >> 24;
            if (a == 0) {
                row[x] = {0, 0, 0, 0};
                continue;
            }
            // The colour of the covered part only.
            const uint32_t k = reciprocal[a];
            auto channel = [&](uint32_t pm) {
                return static_cast<uint8_t>(std::min<uint32_t>(255, (pm * k + (kOne >> 1)) >> kShift));
            };
            row[x] = {channel(v & 0xFF), channel((v >> 8) & 0xFF), channel((v >> 16) & 0xFF), static_cast<uint8_t>(a)};
        }
    }
}

void TurningPicture::Paint() {
    if (!source) return;
    if (preparedFrom_ != source.get()) {
        prepared_.assign(1, TurnSource(*source));
        preparedFrom_ = source.get();
    }
    if (!target_ || target_->width() != source->width() || target_->height() != source->height()) {
        target_ = std::make_shared<eng::Texture>(source->width(), source->height());
        target_->name = source->name + " (turned)";
        if (auto* image = GetComponent<eng::Image>()) image->sprite = eng::Sprite::Create(target_);
    }
    prepared_.front().TurnInto(*target_, angle);
    target_->Apply();
    paintedAngle_ = angle;
}

void TurningPicture::LateUpdate() {
    if (!target_ || std::fabs(angle - paintedAngle_) >= kSameAngle) Paint();
}
