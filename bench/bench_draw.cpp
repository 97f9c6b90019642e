// Drawing 500 sprites through the engine (tree walk, global-z ordering,
// batching in SdlRenderer) against the same 500 quads handed to SDL in one
// SDL_RenderGeometry call, both on one software renderer. The engine's
// overhead is the difference between the two.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/app/director.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/node.h"

namespace {

constexpr int kSprites = 500;
// The surface's size in pixels; the hand-made vertices are scaled to it from the director's design
// size.
constexpr int kWidth = 1024, kHeight = 768;

// Holds the same picture in two forms: a scene with its renderer for the engine, and a texture
// with vertex and index lists for the direct call. Both benchmarks share one instance, so they
// draw on the same surface through the same SDL renderer.
struct DrawFixture {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    engine::SdlRenderer* renderer = nullptr;
    engine::Scene* scene = nullptr;
    SDL_Texture* directTexture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    DrawFixture() {
        using namespace engine;
        director().reset();
        // The software renderer draws straight into this surface's memory, so the surface has to
        // outlive it.
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = new SdlRenderer(sdl, false);
        renderer->setDesign(director().getDesignSize());

        // A 32×32 picture with a soft alpha edge, as most of the game's are.
        std::vector<uint32_t> pixels(32 * 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Marks a border two texels wide on every side: columns and rows 0, 1, 30 and 31
                // get alpha 96, the rest 255.
                const bool edge = x < 2 || y < 2 || x > 29 || y > 29;
                const unsigned char texel[4] = {uint8_t(x * 8), uint8_t(y * 8), 200, uint8_t(edge ? 96 : 255)};
                // Copying the four bytes keeps them in R, G, B, A memory order whatever the
                // machine's byte order.
                std::memcpy(&pixels[y * 32 + x], texel, 4);
            }
        }
        const Texture* texture = TextureCache::instance().fromPixels("bench_sprite.png", 32, 32, pixels.data());

        scene = Scene::create();
        // The fixture's own reference, given back in the destructor; this scene is never handed to
        // the director.
        scene->retain();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < kSprites; ++i) {
            Sprite* sprite = Sprite::create("bench_sprite.png");  // served from the cache
            // The remainders scatter the sprites: number 26 lands at x = 40 + 962 % 960 = 42 and y
            // = 40 + 1378 % 700 = 718.
            sprite->setPosition(float(40 + (i * 37) % 960), float(40 + (i * 53) % 700));
            if (i % 5 == 0) sprite->setRotation(float(i % 90));
            // Cycling the z order through 0, 1 and 2 makes the draw order differ from the order of
            // adding.
            layer->addChild(sprite, i % 3);
        }

        // The same quads, in the engine's draw order, mapped to pixels once.
        directTexture = SDL_CreateTextureFromSurface(sdl, texture->surface());
        SDL_SetTextureBlendMode(directTexture, SDL_BLENDMODE_BLEND);
        const float sx = float(kWidth) / director().getDesignSize().width;
        const float sy = float(kHeight) / director().getDesignSize().height;
        // The quads have translucent edges, so where they overlap the result depends on order;
        // taking the engine's order keeps the blending work alike.
        for (Node* node : drawOrder(scene, false)) {
            if (node->kind() != NodeKind::Image) continue;
            const Affine world = node->nodeToWorldTransform();
            const Vec2 corners[4] = {world.apply({0, 0}), world.apply({32, 0}), world.apply({0, 32}),
                                     world.apply({32, 32})};
            // World y grows upwards, so the two lower corners, which come first, take v = 1, the
            // bottom row of the picture.
            const float u[4] = {0, 1, 0, 1}, v[4] = {1, 1, 0, 0};
            const int base = int(vertices.size());
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex vertex;
                // SDL's y grows downwards, hence the subtraction: world y = 0 becomes pixel y =
                // 768.
                vertex.position = {corners[k].x * sx, float(kHeight) - corners[k].y * sy};
                vertex.color = {255, 255, 255, 255};
                vertex.tex_coord = {u[k], v[k]};
                vertices.push_back(vertex);
            }
            // Two triangles share the diagonal between corners 1 and 2; for the second sprite,
            // base 4 gives 4, 5, 6 and 6, 5, 7.
            for (int index : {0, 1, 2, 2, 1, 3}) indices.push_back(base + index);
        }
    }

    ~DrawFixture() {
        // The order matters: the texture goes before the renderer that owns it, the engine's
        // wrapper before the SDL renderer it uses, and the surface after everything that draws
        // into it.
        SDL_DestroyTexture(directTexture);
        scene->release();
        delete renderer;
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        engine::director().reset();
        engine::TextureCache::instance().clear();
    }
};

DrawFixture& fixture() {
    // Built on the first call, which both benchmarks make ahead of their timed loop, so set-up is
    // not measured.
    static DrawFixture f;
    return f;
}

void BM_EngineDraw500Sprites(benchmark::State& state) {
    DrawFixture& f = fixture();
    for (auto _ : state) {
        f.renderer->clear({0, 0, 0, 255});
        engine::drawTree(f.scene, *f.renderer);
        benchmark::DoNotOptimize(f.surface->pixels);
    }
    state.counters["quads"] = double(f.renderer->quadsDrawn()) / double(state.iterations());
    // The library may call this function several times with growing iteration counts; without the
    // reset, quads from an earlier run would inflate the next average.
    f.renderer->resetStats();
}
BENCHMARK(BM_EngineDraw500Sprites)->Unit(benchmark::kMicrosecond);

void BM_DirectGeometry500Quads(benchmark::State& state) {
    DrawFixture& f = fixture();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(f.sdl, 0, 0, 0, 255);
        SDL_RenderClear(f.sdl);
        SDL_RenderGeometry(f.sdl, f.directTexture, f.vertices.data(), int(f.vertices.size()), f.indices.data(),
                           int(f.indices.size()));
        // SDL queues render commands; without the flush the loop would time little more than the
        // queuing.
        SDL_RenderFlush(f.sdl);
        benchmark::DoNotOptimize(f.surface->pixels);
    }
    state.counters["quads"] = double(f.indices.size() / 6);
}
BENCHMARK(BM_DirectGeometry500Quads)->Unit(benchmark::kMicrosecond);

}  // namespace
