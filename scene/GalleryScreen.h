#pragma once
// The gallery's screen: the world-space stage (a dark letterbox and the
// picture's quad in front of it), the grid's world holder with its cell
// template, the backdrop of the classic and gallery grids, and the gallery
// canvas: the cover panel with the locked and the unbought covers, the top
// bar (back, the grid button), the bottom bar (left, "N of 20", right) and
// the grid view's panel with its title bar. Wired into a GalleryModel that
// the core holds.

class GameCore;
struct SceneArt;
namespace eng {
class Scene;
}

void BuildGalleryScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
