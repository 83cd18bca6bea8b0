/*
 * Shows a fixed list of piece boards one after another, each cut into real pieces in front of a
 * perspective camera. The list stores functions that make a shape generator, not finished
 * generators, because the picture's size is known only when a board is shown. The scene builder
 * creates the camera, caption and materials and hands them to a driver component. The driver fills
 * its list in Start, and in Update it swaps the whole piece tree when the clock picks another
 * board. It uses its pointers unchecked, so they must be set before the first Update.
 */
#include "scene/DemoLayouts.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/HexagonShapeFactory.h"
#include "geometry/JigsawShapeFactory.h"
#include "geometry/PieceFactory.h"
#include "geometry/SquareShapeFactory.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "scene/DemoRender.h"

using namespace eng;

namespace {

// One board: its caption and its generator for a picture of the given
// proportions (height / width).
struct Board {
    std::string name;
    std::function<std::shared_ptr<IShapeFactory>(float width, float height)> make;
};

// The arguments are captured by value because the returned function is called long after this one
// has ended. A picture 6 wide and 9 high gives a heightRatio of 1.5.
template <class F> std::function<std::shared_ptr<IShapeFactory>(float, float)> Grid(int c, bool forceSquare) {
    return [c, forceSquare](float w, float h) {
        auto f = std::make_shared<F>(c);
        f->forceSquare = forceSquare;
        f->heightRatio = h / w;
        return f;
    };
}

std::function<std::shared_ptr<IShapeFactory>(float, float)> Hexagons(int c, float heightModifier) {
    // The size is ignored here: a hexagon board gets its proportions from the fixed
    // heightModifier.
    return [c, heightModifier](float, float) {
        auto f = std::make_shared<HexagonShapeFactory>(c);
        f->heightModifier = heightModifier;
        return f;
    };
}

std::function<std::shared_ptr<IShapeFactory>(float, float)> Jigsaw(int n) {
    return [n](float w, float h) {
        // This grid takes the real width and height, not their ratio, so it is built anew each
        // time the board is shown.
        auto grid = std::make_shared<JigsawGrid>(n, n, w, h, 0.4f, 0.1f, 12u);
        return std::make_shared<JigsawShapeFactory>(grid, 3, 14);
    };
}

// The boards the level set-up builds (first level, then small, medium and
// flip, large, insane; rotate squares the hole), then the jigsaw.
std::vector<Board> Boards() {
    // The order here is the order on screen. There are 17 boards, so a full round takes 34 seconds
    // at two seconds each.
    std::vector<Board> b;
    for (int c : {3, 4, 6, 8, 12})
        b.push_back({"Square " + std::to_string(c) + " x " + std::to_string(c), Grid<SquareShapeFactory>(c, false)});
    b.push_back({"Square 6 x 6, rotate", Grid<SquareShapeFactory>(6, true)});
    for (int c : {4, 6, 8, 12})
        b.push_back({"Diamond " + std::to_string(c) + " x " + std::to_string(c), Grid<DiamondShapeFactory>(c, false)});
    b.push_back({"Diamond 6 x 6, rotate", Grid<DiamondShapeFactory>(6, true)});
    b.push_back({"Hexagons 3 x 6", Hexagons(3, 1.44f)});
    // Only c reaches the factory. The second number is worked out for the caption alone, so 4
    // reads "Hexagons 4 x 8".
    for (int c : {4, 6, 10})
        b.push_back({"Hexagons " + std::to_string(c) + " x " + std::to_string(2 * c), Hexagons(c, 1.39f)});
    b.push_back({"Jigsaw 5 x 5", Jigsaw(5)});
    b.push_back({"Jigsaw 12 x 12", Jigsaw(12)});
    return b;
}

class DemoPieceFactory : public PieceFactory {};

// Puts one board after another under a fresh puzzle root.
class DemoLayoutsDriver : public Component {
public:
    // These three are filled in by MakeDemoLayoutsScene; the camera and caption belong to the
    // scene, not to the driver.
    Camera* camera = nullptr;
    Text* caption = nullptr;
    std::vector<MaterialPtr> materials;

protected:
    void Start() override { boards_ = Boards(); }

    void Update() override {
        // The board follows from the time, not from a counter, so a long frame skips boards
        // instead of delaying the rest. At 5 s the index is floor(2.5) = 2, and at 34 s it is 17 %
        // 17 = 0 again. The list must not be empty, or the remainder would divide by zero.
        int index = static_cast<int>(std::floor(engine().time().time / kDemoLayoutSeconds)) %
                    static_cast<int>(boards_.size());
        if (index != shown_) Show(index);
    }

private:
    void Show(int index) {
        shown_ = index;
        if (root_) {
            root_->SetActive(false);  // gone from this frame on, removed after it
            scene().Destroy(root_);
        }
        // The picture spans the full width and the lower 90 % of the view at
        // the picture plane, as on the puzzle screen.
        Vec2 screen = camera->PixelSize();
        // The 10 is the distance from the camera, which stands at z = -10, so the point lies on
        // the plane z = 0. The camera looks straight at the origin, so the top right corner is
        // half the view. A corner at (3, 6) gives a picture 6 wide and 10.8 high with its root at
        // (-3, -6), which leaves the top 1.2 free for the caption.
        Vec3 corner = camera->ScreenToWorldPoint({screen.x, screen.y, 10});
        const float width = 2 * corner.x, height = 2 * corner.y * 0.9f;
        root_ = scene().CreateObject("goPuzzle");
        root_->transform().localPosition = {-corner.x, -corner.y, 0};

        const Board& board = boards_[static_cast<size_t>(index)];
        DemoPieceFactory pieces;
        auto generator = board.make(width, height);
        pieces.Initialize(generator, 0.2f, width, height, materials, &root_->transform());
        size_t count = pieces.CreatePieces().size();
        caption->text = board.name;
        Debug::Log("demo layouts: " + board.name + ", " + std::to_string(count) + " pieces");
    }

    std::vector<Board> boards_;
    GameObject* root_ = nullptr;
    // No index equals -1, so the first Update builds a board at once.
    int shown_ = -1;
};

}  // namespace

std::unique_ptr<Scene> MakeDemoLayoutsScene(Engine& engine) {
    auto scene = std::make_unique<Scene>(engine, "DemoLayouts");
    Scene& s = *scene;

    Camera* cam = CreateCamera(s, "Main Camera",
                               {.position = {0, 0, -10},
                                .settings = {.orthographic = false,
                                             .fieldOfView = 60,
                                             .nearClipPlane = 0.3f,
                                             .farClipPlane = 100,
                                             .backgroundColor = Color::Hex(0x202838)}});

    auto picture = std::make_shared<Material>("Shaders/Diffuse");
    picture->name = "Picture";
    picture->SetTexture("_MainTex", MakeTestPicture(512));
    auto side = std::make_shared<Material>("Shaders/Diffuse");
    side->name = "Side";
    side->color = Color::Hex(0xE8C48A);

    GameObject* canvasObj = s.CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* label = s.CreateObject("textLayout", canvasObj);
    auto* rt = label->AddComponent<RectTransform>();
    // The anchors span the top edge, so a sizeDelta of 0 across means the full canvas width; the
    // label hangs 30 units below that edge.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, -30};
    rt->sizeDelta = {0, 130};
    auto* text = label->AddComponent<Text>();
    text->font = "Title";
    text->fontSize = 80;
    text->color = Color::White();

    auto* driver = s.CreateObject("DemoLayouts")->AddComponent<DemoLayoutsDriver>();
    driver->camera = cam;
    driver->caption = text;
    driver->materials = {picture, side, side};
    return scene;
}
