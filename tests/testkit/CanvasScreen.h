#pragma once
// An engine on a renderer the test chooses, with one canvas, and rects placed
// on it in canvas units: anchored and pivoted at their bottom left, so a
// rect's numbers are its place and size on the canvas.

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/UI.h"

struct CanvasScreen {
    explicit CanvasScreen(std::unique_ptr<eng::IRenderer> renderer) : engine(eng::EngineDesc{.randomSeed = 1}, With(std::move(renderer))) {}

    eng::Engine engine;
    eng::Scene& scene = engine.scene();
    eng::GameObject* canvas = MakeCanvas("Canvas", 0);

    eng::GameObject* MakeCanvas(const std::string& name, int order) {
        eng::GameObject* c = scene.CreateObject(name);
        c->AddComponent<eng::Canvas>()->sortingOrder = order;
        return c;
    }
    eng::GameObject* Box(const std::string& name, eng::GameObject* parent, eng::Rect r) {
        eng::GameObject* go = scene.CreateObject(name, parent);
        auto* rt = go->AddComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return go;
    }

private:
    static eng::Backends With(std::unique_ptr<eng::IRenderer> renderer) {
        eng::Backends b;
        b.renderer = std::move(renderer);
        return b;
    }
};
