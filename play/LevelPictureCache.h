#pragma once
// The scene picture of the last level set up, kept so that playing the same
// scene again (the next mode, a restart, the debug panel's jumps) does not
// decode it again. One picture at a time, keyed by the set pack it came from
// and its global scene number: another world's pack, or the same world's
// pack opened again, is another key.

#include <functional>
#include <memory>

#include "engine/Pack.h"
#include "engine/Texture.h"

class LevelPictureCache {
public:
    // The picture of levelIndex from pack: the kept one when it is that
    // scene's from that pack, else load()'s (kept unless it is null).
    eng::TexturePtr Get(const eng::ContentPackPtr& pack, int levelIndex, const std::function<eng::TexturePtr()>& load) {
        if (picture_ && pack && pack_.lock() == pack && levelIndex_ == levelIndex) return picture_;
        picture_ = load();
        pack_ = picture_ ? pack : nullptr;
        levelIndex_ = levelIndex;
        return picture_;
    }

private:
    std::weak_ptr<eng::ContentPack> pack_;
    int levelIndex_ = -1;
    eng::TexturePtr picture_;
};
