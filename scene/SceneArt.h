#pragma once
// The generated pictures the menus use, decoded by the main scene's asset
// jobs (on the loader's worker) and turned into sprites when the scene is
// built. Keys are paths under the read-only data folder ("ui/panel.png").

#include <map>
#include <mutex>
#include <string>

#include "engine/Render.h"
#include "engine/Texture.h"

struct SceneArt {
    std::mutex mutex;  // the asset jobs fill `textures` concurrently
    std::map<std::string, eng::TexturePtr> textures;

    eng::TexturePtr Texture(const std::string& path) const {
        auto it = textures.find(path);
        return it == textures.end() ? nullptr : it->second;
    }
    // A sprite of the whole picture (null when the picture is missing).
    eng::SpritePtr Sprite(const std::string& path, float pixelsPerUnit = 100) const {
        eng::TexturePtr t = Texture(path);
        if (!t) return nullptr;
        auto s = eng::Sprite::Create(t, pixelsPerUnit);
        s->name = path;
        return s;
    }
};
