// The canvases: images (simple, sliced, filled) and text labels drawn in
// screen pixels over the cameras' views, back to front, each with its
// canvas groups' alpha, scissored to the window of the masks above it.

#include <algorithm>
#include <optional>

#include "sdl/GlRenderer.h"
#include "sdl/TextCache.h"

namespace eng {
namespace {

// Where an image of `aspect` (width / height) sits inside `r` when it keeps its aspect.
Rect FitAspect(Rect r, float aspect) {
    // A sprite without a usable shape or a rect without height leaves the rect as it is, which
    // also keeps the divisions below away from zero.
    if (aspect <= 0 || r.height <= 0) return r;
    // The rect is too wide, so the height decides: a 200 x 100 rect with aspect 1 gives a 100 x
    // 100 picture moved in by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

}  // namespace

// One unit is one pixel with the origin at the bottom left, the same convention glScissor uses, so
// clip boxes need no flipping. The graphics are drawn in the order they come in, so the list must
// already run from back to front. The scissor test has to be off on entry, because the loop starts
// from no window.
void GlRenderer::DrawCanvas(const CanvasPass& canvas) {
    Vec2 screen{static_cast<float>(screenW_), static_cast<float>(screenH_)};
    BatchBegin(Mat4::Ortho(0, screen.x, 0, screen.y, -1, 1));
    // Graphics under a mask are scissored to its window; the batch breaks
    // only where the window changes.
    std::optional<CanvasDraw::PixelBox> clip;
    for (const CanvasDraw& e : canvas.graphics) {
        std::optional<CanvasDraw::PixelBox> box;
        if (e.clipped) box = e.ClipPixels();
        if (box != clip) {
            // What is already batched belongs to the previous window and has to be drawn before
            // the scissor changes, or it would be cut by the new one.
            BatchFlush();
            if (box) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(box->x, box->y, box->width, box->height);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            clip = box;
        }
        if (e.kind == CanvasDraw::Kind::Image) DrawImage(*e.image, e.screenRect, e.color, canvas.scale);
        else DrawText(*e.text, e.screenRect, e.color, canvas.scale);
    }
    // The last graphics may still be waiting under a mask, so they are flushed before the scissor
    // goes off. Left on, it would also limit later drawing and clears.
    BatchFlush();
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawImage(const Image& img, Rect r, Color c, float canvasScale) {
    const Sprite* s = img.sprite.get();
    // A missing sprite or an empty texture falls back to the white texture, so the image becomes a
    // solid rect in its colour, and the divisions by the texture's size are skipped.
    bool textured = s && s->texture && s->texture->width() > 0 && s->texture->height() > 0;
    BatchTexture(textured ? TextureFor(s->texture) : white_);
    Vec2 uv0{0, 0}, uv1{1, 1};
    if (textured) {
        float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
        // A sprite can be a part of its texture: one at x 256 and 512 wide in a 1024 wide texture
        // runs from u 0.25 to 0.75.
        uv0 = {s->rect.x / tw, s->rect.y / th};
        uv1 = {(s->rect.x + s->rect.width) / tw, (s->rect.y + s->rect.height) / th};
        // Sliced images are left out because they are meant to fill their whole rect, with the
        // borders keeping the corners in shape.
        if (img.preserveAspect && img.type != Image::Type::Sliced && s->rect.height > 0)
            r = FitAspect(r, s->rect.width / s->rect.height);
    }
    // This turns a share of the sprite, 0 to 1 on each axis, into texture coordinates, so the code
    // below can ignore where the sprite lies in its texture.
    auto lerpUv = [&](float fx, float fy) { return Vec2{uv0.x + (uv1.x - uv0.x) * fx, uv0.y + (uv1.y - uv0.y) * fy}; };
    auto quad = [&](Rect q, Vec2 a, Vec2 b) {
        BatchQuad({q.x, q.y, 0}, {q.x + q.width, q.y, 0}, {q.x + q.width, q.y + q.height, 0}, {q.x, q.y + q.height, 0}, a, b, c);
    };

    if (img.type == Image::Type::Sliced && textured &&
        (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0)) {
        // Borders are sprite pixels, one canvas unit each; they shrink together when the rect is too small.
        float l = s->border.x * canvasScale, b = s->border.y * canvasScale, rt = s->border.z * canvasScale,
              t = s->border.w * canvasScale;
        // The two axes shrink separately. Borders of 100 at scale 0.5 want 50 + 50 pixels; in a
        // rect 80 wide kx is 0.8, each becomes 40 and the middle column vanishes.
        float kx = l + rt > r.width ? r.width / (l + rt) : 1, ky = b + t > r.height ? r.height / (b + t) : 1;
        l *= kx, rt *= kx, b *= ky, t *= ky;
        float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
        float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
        // The cuts in the picture use the unshrunk borders, so a squeezed border still shows all
        // of its art. The border's x, y, z and w are left, bottom, right and top.
        float us[4] = {0, s->border.x / s->rect.width, 1 - s->border.z / s->rect.width, 1};
        float vs[4] = {0, s->border.y / s->rect.height, 1 - s->border.w / s->rect.height, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, lerpUv(us[i], vs[j]),
                         lerpUv(us[i + 1], vs[j + 1]));
        return;
    }

    if (img.type == Image::Type::Filled) {
        float f = mathf::Clamp01(img.fillAmount);
        if (f <= 0) return;
        switch (img.fillMethod) {
        case Image::FillMethod::Horizontal:
            // The texture is cut by the same share as the rect, so the picture is uncovered from
            // the left and not squeezed: at 0.25 a 200 pixel image shows its left quarter, 50
            // pixels wide.
            quad({r.x, r.y, r.width * f, r.height}, uv0, lerpUv(f, 1));
            return;
        case Image::FillMethod::Vertical:
            quad({r.x, r.y, r.width, r.height * f}, uv0, lerpUv(1, f));
            return;
        case Image::FillMethod::Radial360: {
            // A fan from the centre, starting at the top: the rect's edge
            // is straight between corners, so the corners and the two ends
            // of the sweep are all the points needed.
            Vec2 ctr = r.Center();
            float hw = r.width * 0.5f, hh = r.height * 0.5f;
            float sweep = f * 2 * kPi;
            // Angles are measured from straight up, so the half width comes first. A square gives
            // 45 degrees, and its corners lie at 45, 135, 225 and 315.
            float corner = std::atan2(hw, hh);
            std::vector<float> angles{0};
            // The corners come in rising order, which the fan relies on. A quarter of a square has
            // the angles 0, 45 and 90, so two triangles; a full one has five.
            for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
                if (a < sweep) angles.push_back(a);
            angles.push_back(sweep);
            auto edgePoint = [&](float a) {
                float dx = std::sin(a) * (img.fillClockwise ? 1.0f : -1.0f), dy = std::cos(a);
                // This is how far the ray goes before it meets a side, and the nearer of the two
                // hits is the edge. A ray parallel to a side never meets it, so a huge distance
                // lets the other one win.
                float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f;
                float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f;
                float t = std::min(tx, ty);
                return Vec2{ctr.x + dx * t, ctr.y + dy * t};
            };
            auto uvAt = [&](Vec2 p) { return lerpUv((p.x - r.x) / r.width, (p.y - r.y) / r.height); };
            Vec2 prev = edgePoint(angles[0]);
            for (size_t i = 1; i < angles.size(); ++i) {
                Vec2 next = edgePoint(angles[i]);
                Vec3 p[3] = {{ctr.x, ctr.y, 0}, {prev.x, prev.y, 0}, {next.x, next.y, 0}};
                Vec2 uv[3] = {uvAt(ctr), uvAt(prev), uvAt(next)};
                BatchTriangle(p, uv, c);
                prev = next;
            }
            return;
        }
        }
    }
    // Simple images end here, and so do sliced ones that lack a texture or borders.
    quad(r, uv0, uv1);
}

// The size is that of the label without its outline, in pixels, from the same cache DrawText uses.
// It is empty when the cache has no image to give.
std::optional<Vec2> GlRenderer::MeasureText(const Text& t, int pixelSize, Vec2 box) {
    const TextImage* img = text_->Get(t, pixelSize, box, false);
    if (!img) return std::nullopt;
    return Vec2{static_cast<float>(img->width), static_cast<float>(img->height)};
}

void GlRenderer::DrawText(const Text& t, Rect r, Color c, float canvasScale) {
    // Text is rendered at its final pixel size and not stretched: size 52 at scale 0.5 becomes 26.
    // The floor of 1 keeps a tiny scale from asking for size 0.
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * canvasScale)));
    const TextImage* img = text_->Get(t, px, {r.width, r.height}, false);
    if (!img) return;
    auto place = [&](const TextImage& im, float grow) {
        float w = static_cast<float>(im.width), h = static_cast<float>(im.height);
        // The alignment counts row by row from the upper left, so 4 is column 1 of row 1, the
        // middle.
        int a = static_cast<int>(t.alignment);
        int col = a % 3, row = a / 3;  // row 0 = upper
        // An edge-aligned image moves out by grow, while a centred one needs no shift. With a left
        // edge at 10, a label 100 wide starts at 10 and an outline image 104 wide at 8, so it
        // shows 2 pixels on both sides.
        float x = col == 0 ? r.x - grow : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w + grow;
        float y = row == 0 ? r.y + r.height - h + grow : row == 1 ? r.y + (r.height - h) * 0.5f : r.y - grow;
        // Whole pixels keep the glyphs crisp.
        return Rect{std::round(x), std::round(y), w, h};
    };
    auto draw = [&](const TextImage& im, Rect q, Color col) {
        BatchTexture(im.texture);
        // The label's rows run top down.
        BatchQuad({q.x, q.y, 0}, {q.x + q.width, q.y, 0}, {q.x + q.width, q.y + q.height, 0}, {q.x, q.y + q.height, 0},
                  {0, 1}, {1, 0}, col);
    };
    // The outline goes first so that the letters cover its inside. A clear outline colour, as
    // PanelLabel sets, skips the second image altogether.
    if (t.outlineColor.a > 0)
        if (const TextImage* o = text_->Get(t, px, {r.width, r.height}, true)) {
            Color oc = t.outlineColor;
            // The outline fades along with the label: 0.8 on a label at half alpha is drawn at
            // 0.4.
            oc.a *= c.a;
            draw(*o, place(*o, 2), oc);
        }
    draw(*img, place(*img, 0), c);
}

}  // namespace eng
