// The page's side of the engine's preparation of the next scene: the game's
// files travel in packs (web/page.py makes them, web/host.js fetches them),
// so before a scene's pictures are decoded the page fetches the packs that
// hold them and the scene's other files. A loading screen waits until they
// are there; while it does, the page hurries them and shows that the game
// waits.
#pragma once

#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace web {

class PageAssets : public engine::PreparationSource {
public:
    void request(const std::vector<std::string>& files) override;
    bool arrived() override;
    void awaited() override;

private:
    int ticket_ = 0;  // the page's number for the last request; 0: nothing asked
};

}  // namespace web
