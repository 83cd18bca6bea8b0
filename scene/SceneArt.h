#pragma once
// The generated pictures the menus use, decoded by the main scene's asset
// jobs (on the loader's worker) and turned into sprites when the scene is
// built, and the generated texts the scene hands to its controllers (the
// map's positions). Keys are paths under the read-only data folder
// ("ui/panel.png", "maps/map1_positions.txt").

#include <map>
#include <mutex>
#include <string>

#include "engine/Render.h"
#include "engine/Texture.h"

struct SceneArt {
    std::mutex mutex;  // the asset jobs fill `textures` and `texts` concurrently
    std::map<std::string, eng::TexturePtr> textures;
    std::map<std::string, std::string> texts;

    eng::TexturePtr Texture(const std::string& path) const {
        auto it = textures.find(path);
        return it == textures.end() ? nullptr : it->second;
    }
    // A loaded text ("" when the file was missing).
    std::string Text(const std::string& path) const {
        auto it = texts.find(path);
        return it == texts.end() ? std::string() : it->second;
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
