#pragma once
// The title screen's objects on the title canvas: the title art, the daily
// chest indicator, the play, classic mode and social buttons, wired to one
// TitleModel. The menu background behind it is the core's `background`.

class GameCore;
class TitleModel;
struct SceneArt;
namespace eng {
class GameObject;
class Scene;
}  // namespace eng

TitleModel* BuildTitleScreen(eng::Scene& scene, GameCore& core, eng::GameObject& titleCanvas, const SceneArt& art);
