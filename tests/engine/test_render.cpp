// Pictures, the software renderer and the render canvas: what lands in which
// pixel, with the design's y axis up and the picture's row 0 at the top.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/director.h"
#include "engine/core/files.h"
#include "engine/platform/front_end.h"
#include "engine/render/render_canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"
#include "support/test_files.h"

using namespace engine;

namespace {

constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// Steps through rows by pitch, not width times four, because SDL may pad a row. Nothing checks x
// and y, so both must lie inside the surface, and the surface must not be null.
Color4B pixelAt(SDL_Surface* surface, int x, int y) {
    // RGBA32 is SDL's name for whichever packed format stores the bytes as r, g, b, a on the host,
    // which is what the indexing below relies on. A mismatch fails the test but the read still
    // goes on.
    EXPECT_EQ(surface->format->format, uint32_t(SDL_PIXELFORMAT_RGBA32));
    const auto* p = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Channels within `tolerance` (blending rounds differently by a unit or two).
::testing::AssertionResult sameColour(Color4B actual, Color4B expected, int tolerance = 2) {
    // The parameters are int so that a darker actual channel gives a negative difference for abs,
    // not a wrapped one.
    auto near = [&](int a, int e) { return std::abs(a - e) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    // Both colours go into the message because a failing EXPECT_TRUE would otherwise print only
    // the expression.
    return ::testing::AssertionFailure() << "got " << describe(actual) << ", expected " << describe(expected);
}

// Calls colour once per pixel with y counted down from the top row, then encodes the result. The
// return value is false if the surface could not be made or the file not written; the surface is
// freed in both outcomes of the save.
bool writePng(const std::string& path, int width, int height, const std::function<Color4B(int, int)>& colour) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = colour(x, y);
            auto* p = static_cast<unsigned char*>(surface->pixels) + y * surface->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// 32×32 quadrants, as stored (row 0 at the top): green top-left, blue
// top-right, white bottom-left, transparent bottom-right.
Color4B quadrant(int x, int y) {
    // The borders fall between 15 and 16, so each quadrant is exactly 16×16 texels and (15, 15) is
    // still green while (16, 16) is already transparent.
    if (y < 16) return x < 16 ? kGreen : kBlue;
    return x < 16 ? kWhite : kClear;
}

// A decoded PNG may come back in another pixel format, such as one without alpha, so it is
// converted to the layout pixelAt demands. The caller frees the result; null means that loading or
// converting failed.
SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

}  // namespace

// A temporary assets directory with the quadrant picture, an empty texture
// cache, and a canvas of 1/8 of the 1024×768 design (1 pixel = 8 points).
class RenderTest : public EngineTest {
protected:
    // The old assets directory is read before it is replaced, so TearDown can put it back. The
    // cache is emptied after the switch so that a picture cached under the same name by an earlier
    // test is not served. If the PNG cannot be written, the fatal assertion keeps the test body
    // from running.
    void SetUp() override {
        EngineTest::SetUp();
        previousAssets_ = FileSystem::instance().assetsDirectory();
        // Process id plus test name keep tests that run in parallel processes out of each other's
        // files. The closing slash matters because file names are simply appended to dir_.
        dir_ = ::testing::TempDir() + "render_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::create_directories(dir_);
        FileSystem::instance().setAssetsDirectory(dir_);
        TextureCache::instance().clear();
        ASSERT_TRUE(writePng(dir_ + "quad.png", 32, 32, quadrant));
    }
    // Undoes SetUp in reverse: textures first, then the directory setting, then the files, and the
    // base fixture last.
    void TearDown() override {
        TextureCache::instance().clear();
        FileSystem::instance().setAssetsDirectory(previousAssets_);
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }

    // The quadrant picture scaled ×4 (128 points, 16 canvas pixels) centred at
    // design (512, 576): canvas pixels x 56..71, y 16..31.
    Sprite* quadSprite() {
        // The picture is 32 × 4 = 128 points wide, so it starts at 512 - 64 = 448 points, which is
        // pixel 448 / 8 = 56. Its top is at 576 + 64 = 640 points, and with y up that is row (768
        // - 640) / 8 = 16.
        Sprite* sprite = Sprite::create("quad.png");
        sprite->setScale(4);
        sprite->setPosition(512, 576);
        layer->addChild(sprite);
        return sprite;
    }
    // Renders the whole scene afresh into a new canvas. The tests do not free the returned
    // surface, and since every call replaces canvas_, a pointer from an earlier capture must not
    // be used after the next one.
    SDL_Surface* capture(int width = 128, int height = 96) {
        canvas_ = std::make_unique<RenderCanvas>(width, height);
        canvas_->begin();
        canvas_->visit(scene);
        canvas_->end();
        return canvas_->image();
    }

    std::string dir_;
    std::string previousAssets_;
    // Kept in the fixture, not in capture(), so that the picture can still be read or saved after
    // capture() has returned.
    std::unique_ptr<RenderCanvas> canvas_;
};

// Inner points of the sprite's four quadrants on the 128×96 canvas.
struct Probe {
    // Canvas pixels with y counted downwards, unlike the design coordinates used to place nodes.
    int x, y;
    const char* where;
};
// The quadrants meet at x 64 and y 24. Each probe keeps at least three pixels from the sprite's
// border and from those seams, so filtering at an edge cannot mix a neighbour's colour into it.
constexpr Probe kTopLeft{59, 19, "top-left"}, kTopRight{68, 19, "top-right"}, kBottomLeft{59, 28, "bottom-left"},
    kBottomRight{68, 28, "bottom-right"};

TEST_F(RenderTest, CanvasPlacesPicturesWithRowZeroAtTheTopAndDesignYUp) {
    // 384 of 768 points is half the height, so the layer fills rows 48 to 95. The probe at row 50
    // sits just inside its upper edge and would be clear if y were flipped.
    ColorLayer* floor = ColorLayer::create(kRed, 1024, 384);  // the lower half of the design
    layer->addChild(floor);
    quadSprite();
    SDL_Surface* image = capture();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 128);
    EXPECT_EQ(image->h, 96);

    struct Expect {
        Probe at;
        Color4B colour;
    } expected[] = {
        {kTopLeft, kGreen},   {kTopRight, kBlue},           {kBottomLeft, kWhite}, {kBottomRight, kClear},
        {{10, 90, "floor"}, kRed}, {{120, 50, "floor top row"}, kRed}, {{10, 10, "sky"}, kClear},
        {{54, 24, "left of the sprite"}, kClear}, {{74, 24, "right of the sprite"}, kClear},
        {{64, 13, "above the sprite"}, kClear},
    };
    // Tolerance 0 is possible because each probe is either fully opaque or never drawn on, so no
    // blending has to round.
    for (const Expect& e : expected)
        EXPECT_TRUE(sameColour(pixelAt(image, e.at.x, e.at.y), e.colour, 0)) << e.at.where;
}

TEST_F(RenderTest, SavedPictureKeepsAlphaAndOverwrites) {
    quadSprite();
    const std::string path = dir_ + "shot.png";
    ASSERT_TRUE(writePng(path, 4, 4, [](int, int) { return kRed; }));  // an earlier picture of that name
    // Called for its effect on canvas_; saveToFile then writes the picture held there.
    capture();
    ASSERT_TRUE(canvas_->saveToFile(path));

    SDL_Surface* reloaded = loadRgba(path);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->w, 128);
    EXPECT_EQ(reloaded->h, 96);
    // Loaded a second time without conversion, since loadRgba would give even a picture stored
    // without alpha an alpha channel and hide the loss.
    SDL_Surface* stored = IMG_Load(path.c_str());
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(stored->format->format)) << "saved with its alpha channel";
    SDL_FreeSurface(stored);
    EXPECT_TRUE(sameColour(pixelAt(reloaded, 10, 10), kClear, 0)) << "transparent background kept";
    EXPECT_TRUE(sameColour(pixelAt(reloaded, kBottomRight.x, kBottomRight.y), kClear, 0));
    EXPECT_TRUE(sameColour(pixelAt(reloaded, kTopLeft.x, kTopLeft.y), kGreen, 0));
    SDL_FreeSurface(reloaded);
    // After a successful save, no file with this suffix may be left beside the picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
}

TEST_F(RenderTest, FlipMirrorsThePictureOnly) {
    Sprite* sprite = quadSprite();
    // Only the texels swap sides; the sprite keeps its rectangle. The same probes therefore see
    // blue and green exchanged at the top, and the transparent quadrant move from bottom right to
    // bottom left.
    sprite->setFlippedX(true);
    SDL_Surface* image = capture();
    EXPECT_TRUE(sameColour(pixelAt(image, kTopLeft.x, kTopLeft.y), kBlue, 0));
    EXPECT_TRUE(sameColour(pixelAt(image, kTopRight.x, kTopRight.y), kGreen, 0));
    EXPECT_TRUE(sameColour(pixelAt(image, kBottomLeft.x, kBottomLeft.y), kClear, 0));
    EXPECT_TRUE(sameColour(pixelAt(image, kBottomRight.x, kBottomRight.y), kWhite, 0));
}

TEST_F(RenderTest, TintAndOpacityApplyToTheNode) {
    // Each texel is multiplied by the tint, then blended by opacity over opaque black. In the last
    // row white becomes pure blue, and 255 × 64 / 255 = 64 remains of it, while green times a blue
    // tint is black. Alpha stays 255 because the background is already opaque.
    struct Case {
        Color3B tint;
        uint8_t opacity;
        Color4B white, green;  // what the white and green quadrants show over black
    } cases[] = {
        {{255, 128, 0}, 255, {255, 128, 0, 255}, {0, 128, 0, 255}},
        {{255, 255, 255}, 128, {128, 128, 128, 255}, {0, 128, 0, 255}},
        {{0, 0, 255}, 64, {0, 0, 64, 255}, {0, 0, 0, 255}},
    };
    ColorLayer* black = ColorLayer::create({0, 0, 0, 255});
    // A z of -1 puts the background behind the sprite. It also makes the expected values easy to
    // work out, as black adds nothing to a blend.
    layer->addChild(black, -1);
    Sprite* sprite = quadSprite();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opacity " << int(c.opacity));
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        // Captured inside the loop, since a colour or opacity change shows only in a newly drawn
        // picture.
        SDL_Surface* image = capture();
        EXPECT_TRUE(sameColour(pixelAt(image, kBottomLeft.x, kBottomLeft.y), c.white));
        EXPECT_TRUE(sameColour(pixelAt(image, kTopLeft.x, kTopLeft.y), c.green));
        EXPECT_TRUE(sameColour(pixelAt(image, kBottomRight.x, kBottomRight.y), {0, 0, 0, 255}))
            << "transparent texels leave the background";
    }
    // A colour layer's opacity is its alpha.
    black->setColor({0, 0, 255});
    // With the sprite hidden, the layer blends over an empty canvas. Blue becomes 255 × 128 / 255
    // = 128 and alpha 128 too, so a half-transparent pixel on the canvas holds its colour already
    // multiplied by its alpha.
    black->setOpacity(128);
    sprite->setVisible(false);
    EXPECT_TRUE(sameColour(pixelAt(capture(), 10, 10), {0, 0, 128, 128}));
}

TEST_F(RenderTest, GlobalZDrawsOverLocalOrder) {
    // The blue square sits in a container drawn first; the green one is added
    // later at a higher local z and so normally covers it.
    Node* container = Node::create();
    layer->addChild(container, 0);
    ColorLayer* blue = ColorLayer::create(kBlue, 256, 256);
    // Both squares span 384 to 640 points across and 256 to 512 up, which is pixels 48 to 79 and
    // rows 32 to 63. The probe at (64, 48) is the middle of both, so only draw order decides its
    // colour.
    blue->setPosition(384, 256);
    container->addChild(blue);
    ColorLayer* green = ColorLayer::create(kGreen, 256, 256);
    green->setPosition(384, 256);
    layer->addChild(green, 5);

    struct Case {
        // At 0 the local order decides and green wins. At 10000 blue comes out on top although its
        // container has the lower local z, so the global value must outrank the tree. At -1 blue
        // goes underneath again.
        float blueGlobalZ;
        Color4B expected;
    } cases[] = {{0, kGreen}, {10000, kBlue}, {-1, kGreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "global z " << c.blueGlobalZ);
        blue->setGlobalZOrder(c.blueGlobalZ);
        EXPECT_TRUE(sameColour(pixelAt(capture(), 64, 48), c.expected, 0));
    }
}

TEST_F(RenderTest, MissingPictureIsReportedOnceAndDrawsNothing) {
    Sprite* first = Sprite::create("absent.png");
    Sprite* second = Sprite::create("absent.png");
    layer->addChild(first);
    layer->addChild(second);
    first->setPosition(512, 384);
    // Asks for the absent name a third time, through the other way of setting a picture, which
    // must not add another report.
    second->setTexture("absent.png");
    EXPECT_EQ(first->getContentSize(), Size(0, 0));
    SDL_Surface* image = nullptr;
    // Several frames are drawn so that a report made on every draw would show up in the count
    // below.
    for (int i = 0; i < 3; ++i) image = capture();
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) ASSERT_TRUE(sameColour(pixelAt(image, x, y), kClear, 0));
    EXPECT_EQ(logCount("missing absent.png"), 1);
}

TEST_F(RenderTest, OversizedPngIsRefusedFromItsHeader) {
    // A header announcing 9000×9000 followed by no picture data: only the
    // header check can know its size, a decoder would just fail.
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                        'I', 'H', 'D', 'R', 0, 0, 0x23, 0x28, 0, 0, 0x23, 0x28, 8, 6, 0, 0, 0};
    // The filler makes the data longer than its header without forming a valid picture.
    bytes.resize(bytes.size() + 64, 0xAB);
    ASSERT_TRUE(testsupport::WriteFile(dir_ + "huge.png", bytes));

    EXPECT_EQ(TextureCache::instance().get("huge.png"), nullptr);
    // The second request must also give null, but the log counts below stay at one, so the refusal
    // has to be remembered by name.
    EXPECT_EQ(TextureCache::instance().get("huge.png"), nullptr);
    EXPECT_EQ(logCount("log texture huge.png too large 9000x9000, refused"), 1);
    EXPECT_EQ(logCount("missing huge.png"), 1);
    // Data in memory goes through the same size check as a file, and the message then carries the
    // key passed in instead of a file name.
    EXPECT_EQ(TextureCache::instance().fromMemory("embedded", bytes), nullptr);
    EXPECT_EQ(logCount("log texture embedded too large 9000x9000, refused"), 1);

    // A sprite on a refused picture behaves like one on a missing picture: it exists, with size
    // zero.
    Sprite* sprite = Sprite::create("huge.png");
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
}

TEST(PngHeader, ReadsDimensionsWithoutDecoding) {
    auto header = [](uint32_t w, uint32_t h) {
        std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        // PNG stores its numbers with the highest byte first. For 70000, which is 0x00011170, the
        // shifts 24, 16, 8 and 0 push 00, 01, 11 and 70.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
        return b;
    };
    // A header up to the height is 24 bytes long. Dropping one leaves the height incomplete, so
    // the call must fail instead of reading past the end.
    std::vector<unsigned char> truncated = header(32, 16);
    truncated.pop_back();
    struct Case {
        std::vector<unsigned char> bytes;
        bool ok;
        // PNG widths arrive as unsigned 32-bit values but are returned as int. 0xFFFFFFFF is
        // therefore expected as INT32_MAX, as a plain conversion would give -1 and slip under an
        // upper size limit.
        int width, height;
    } cases[] = {
        {header(32, 16), true, 32, 16},
        {header(70000, 1), true, 70000, 1},
        {header(0xFFFFFFFFu, 2), true, INT32_MAX, 2},
        {truncated, false, 0, 0},
        {{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 0},
        {{}, false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(pngDimensions(c.bytes, w, h), c.ok);
        // The sizes are compared only on success; what a failed call leaves in w and h is not laid
        // down here.
        if (c.ok) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST_F(RenderTest, TexturesFromMemoryAndPixels) {
    std::vector<unsigned char> png;
    ASSERT_TRUE(readWholeFile(dir_ + "quad.png", png));
    const Texture* decoded = TextureCache::instance().fromMemory("embedded.png", png);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 32);
    EXPECT_TRUE(sameColour(pixelAt(decoded->surface(), 0, 0), kGreen, 0));
    EXPECT_TRUE(sameColour(pixelAt(decoded->surface(), 31, 31), kClear, 0));
    // The same key must give back the very same object, not a second decoded copy.
    EXPECT_EQ(TextureCache::instance().fromMemory("embedded.png", png), decoded);
    EXPECT_EQ(TextureCache::instance().fromMemory("garbage", {1, 2, 3, 4}), nullptr);

    const unsigned char bytes[8] = {255, 0, 0, 255, 0, 0, 255, 128};  // red, half-transparent blue
    uint32_t pixels[2];
    // Copying bytes fixes the order r, g, b, a in memory on any machine, and the uint32_t array
    // provides the alignment a pixel pointer needs.
    std::memcpy(pixels, bytes, sizeof bytes);
    const Texture* made = TextureCache::instance().fromPixels("two", 2, 1, pixels);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(sameColour(pixelAt(made->surface(), 0, 0), kRed, 0));
    // Blue stays 255 beside an alpha of 128, so pixels are kept as given and not multiplied by
    // their alpha.
    EXPECT_TRUE(sameColour(pixelAt(made->surface(), 1, 0), {0, 0, 255, 128}, 0));
    EXPECT_NE(made->serial(), decoded->serial());
    // Only the decoded picture and the two-pixel one count. Asking again for a known key and
    // failing to decode garbage add no entry.
    EXPECT_EQ(TextureCache::instance().size(), 2u);
}

// The renderer on its own: an SdlRenderer over a software surface.
class SdlRendererTest : public ::testing::Test {
protected:
    // The surface comes first because the software renderer draws straight into its pixels. With
    // this design size, a point (x, y) lands at pixel (2x, (100 - y) / 2).
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 50, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = std::make_unique<SdlRenderer>(SDL_CreateSoftwareRenderer(surface), true);
        renderer->setDesign({100, 100});  // stretched: 2 px per point across, 0.5 down
    }
    void TearDown() override {
        // The renderer must go before the surface it draws into, hence the explicit reset instead
        // of leaving it to the fixture's destructor.
        renderer.reset();
        SDL_FreeSurface(surface);
        TextureCache::instance().clear();
    }
    // Passes the corners as lower left, lower right, upper left, upper right, with minY as the
    // bottom edge because the design's y points up. The texture coordinates cover the whole
    // picture.
    void quad(const Texture* texture, Rect r, Color4B colour, BlendMode blend = BlendMode::Alpha) {
        const Vec2 corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()},
                                 {r.maxX(), r.maxY()}};
        const float uv[4] = {0, 0, 1, 1};
        renderer->drawQuad(texture, corners, uv, colour, blend);
    }
    Color4B at(int x, int y) { return pixelAt(surface, x, y); }

    SDL_Surface* surface = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, ExactFitMapsDesignOntoTheOutput) {
    renderer->clear(kClear);
    // 50 by 50 points become 100 by 25 pixels: columns 0 to 99 and rows 25 to 49. The probes at
    // (95, 26), (105, 45) and (5, 23) lie close to either side of those edges.
    quad(nullptr, {0, 0, 50, 50}, kRed);  // lower-left quarter of the design
    // Pixels are read only after a flush, as drawn quads may still be waiting in a batch before
    // it.
    renderer->flush();
    struct Expect {
        int x, y;
        Color4B colour;
    } expected[] = {{5, 45, kRed}, {95, 26, kRed}, {105, 45, kClear}, {5, 23, kClear}, {150, 10, kClear}};
    for (const Expect& e : expected) EXPECT_TRUE(sameColour(at(e.x, e.y), e.colour, 0)) << e.x << "," << e.y;
    EXPECT_EQ(renderer->quadsDrawn(), 1);
}

TEST_F(SdlRendererTest, BlendModesAndOrderAcrossTextureChanges) {
    const unsigned char greenBytes[4] = {0, 255, 0, 255};
    uint32_t pixel;
    std::memcpy(&pixel, greenBytes, 4);
    const Texture* green = TextureCache::instance().fromPixels("green", 1, 1, &pixel);
    ASSERT_NE(green, nullptr);

    renderer->clear({100, 0, 0, 255});
    // Covers columns 0 to 49. The channels are summed with the background: 100 + 100 = 200 red and
    // 0 + 50 = 50 green.
    quad(nullptr, {0, 0, 25, 100}, {100, 50, 0, 255}, BlendMode::Additive);  // adds
    // Covers columns 50 to 99. Blue gives 255 × 128 / 255 = 128, and the red beneath keeps 100 ×
    // 127 / 255, about 50.
    quad(nullptr, {25, 0, 25, 100}, {0, 0, 255, 128}, BlendMode::Alpha);     // half over
    quad(green, {50, 0, 50, 100}, kWhite);                                  // textured
    // Covers columns 150 to 199, over the right half of the textured quad. Grouping quads by
    // texture to save draw calls would put green on top here, so the call order has to survive.
    quad(nullptr, {75, 0, 25, 100}, kBlue);                                 // after the texture: on top
    // Reaches columns 180 to 199, including the probe at 195. Zero alpha must leave blue
    // untouched, yet the quad is still counted among the five.
    quad(green, {90, 0, 10, 100}, {255, 255, 255, 0});                      // invisible
    renderer->flush();
    EXPECT_TRUE(sameColour(at(25, 25), {200, 50, 0, 255}));
    EXPECT_TRUE(sameColour(at(75, 25), {50, 0, 128, 255}));
    EXPECT_TRUE(sameColour(at(125, 25), kGreen, 0));
    EXPECT_TRUE(sameColour(at(195, 25), kBlue, 0));
    EXPECT_EQ(renderer->quadsDrawn(), 5);
}

TEST_F(SdlRendererTest, FreedTextureIsNotShownAgain) {
    // The renderer keeps an SDL copy per texture; a new texture under the same
    // name after the cache was cleared must show its own pixels.
    const unsigned char redBytes[4] = {255, 0, 0, 255}, blueBytes[4] = {0, 0, 255, 255};
    uint32_t pixel;
    std::memcpy(&pixel, redBytes, 4);
    const Texture* first = TextureCache::instance().fromPixels("dot", 1, 1, &pixel);
    renderer->clear(kClear);
    quad(first, {0, 0, 100, 100}, kWhite);
    renderer->flush();
    EXPECT_TRUE(sameColour(at(100, 25), kRed, 0));

    // Frees the first texture, so first must not be used from here on. The new one has the same
    // name and may even get the same address, so neither can tell the renderer's copies apart.
    TextureCache::instance().clear();
    std::memcpy(&pixel, blueBytes, 4);
    const Texture* second = TextureCache::instance().fromPixels("dot", 1, 1, &pixel);
    renderer->clear(kClear);
    quad(second, {0, 0, 100, 100}, kWhite);
    renderer->flush();
    EXPECT_TRUE(sameColour(at(100, 25), kBlue, 0));
}

// Beside a viewport smaller than the output, a quad that covers the whole
// design goes on to the output's edges: a picture's outer quarter again and
// again, mirrored at the seams (its middle never), a colour as it is;
// anything else stays inside the viewport, and without the bleed nothing
// is drawn beside it.
TEST_F(SdlRendererTest, TheBackdropGoesOnPastTheViewport) {
    // 8 x 1: red at the left quarter, blue in the middle, white at the right quarter.
    uint32_t pixels[8];
    // Red goes into the lowest byte, which on a little-endian machine gives the memory order r, g,
    // b, a.
    const auto rgba = [](Color4B c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24; };
    for (int i = 0; i < 8; ++i) pixels[i] = rgba(i < 2 ? kRed : i < 6 ? kBlue : kWhite);
    const Texture* backdrop = TextureCache::instance().fromPixels("backdrop", 8, 1, pixels);
    ASSERT_NE(backdrop, nullptr);
    // Leaves 75 columns free on each side. Within it a design point is half a pixel in both
    // directions.
    const SDL_Rect middle{75, 0, 50, 50};  // a square picture in a wide output
    const auto draw = [&](bool bleed) {
        // The bleed setting and the viewport are both in place before the quads are added, and the
        // viewport is taken away only after the flush, since quads still in the batch are drawn
        // there.
        renderer->setBleed(bleed);
        renderer->clear(kClear);
        SDL_RenderSetViewport(renderer->sdl(), &middle);
        quad(backdrop, {0, 0, 100, 100}, kWhite);
        // 30 points are 15 pixels, columns 75 to 89. It touches the viewport's left edge, so green
        // showing up further left would mean that a partial quad had been extended.
        quad(nullptr, {0, 0, 30, 100}, kGreen);          // not the whole design: inside only
        // Black at 128 leaves 127 / 255 of what is below, about 127 of 255. As it covers the
        // design it must darken the sides by the same amount, or a bright band would frame the
        // picture.
        quad(nullptr, {0, 0, 100, 100}, {0, 0, 0, 128});  // a dimming layer over all of it
        renderer->flush();
        SDL_RenderSetViewport(renderer->sdl(), nullptr);
    };
    draw(false);
    // 74 and 125 are the first columns outside the viewport, 0 and 199 the outermost of the
    // output.
    for (int x : {0, 74, 125, 199}) EXPECT_TRUE(sameColour(at(x, 25), kClear, 0)) << "no bleed: clear at " << x;

    draw(true);
    const Color4B dimRed{128, 0, 0, 255}, dimWhite{128, 128, 128, 255}, dimGreen{0, 128, 0, 255};
    EXPECT_TRUE(sameColour(at(76, 25), dimGreen, 2)) << "inside, the narrow quad";
    EXPECT_TRUE(sameColour(at(74, 25), dimRed, 2)) << "beside the picture's left edge: its left edge";
    EXPECT_TRUE(sameColour(at(126, 25), dimWhite, 2)) << "beside its right edge: its right edge";
    EXPECT_TRUE(sameColour(at(199, 49), dimWhite, 2)) << "to the output's corner";
    // The red quarter is 12.5 pixels wide, so it takes six mirrored copies to fill 75 columns. The
    // limit of 70 leaves room for blue filtered in at a seam, while the dimmed blue middle itself
    // would give about 127.
    for (int x = 0; x < 75; ++x) {
        const Color4B c = at(x, 25);
        EXPECT_LE(c.b, 70) << "the picture's middle beside it at " << x;
        EXPECT_EQ(c.g, 0) << "the narrow quad beside the picture at " << x;
        EXPECT_EQ(c.a, 255) << "a gap at " << x;
    }
}

TEST(WindowToDesign, ExactFitWithYUp) {
    // Each axis is scaled on its own and y is turned over. For pixel (100, 50) in a 2048×768
    // window, x is 100 × 1024 / 2048 = 50 and y is 768 - 50 = 718. A window of size zero must give
    // (0, 0) instead of a division by zero.
    struct Case {
        Vec2 pixel;
        Size window, design;
        Vec2 expected;
    } cases[] = {
        {{0, 0}, {1024, 768}, {1024, 768}, {0, 768}},
        {{1024, 768}, {1024, 768}, {1024, 768}, {1024, 0}},
        {{512, 384}, {1024, 768}, {1024, 768}, {512, 384}},
        {{100, 50}, {2048, 768}, {1024, 768}, {50, 718}},    // stretched across
        {{360, 640}, {720, 1280}, {768, 1024}, {384, 512}},  // portrait
        {{10, 10}, {0, 0}, {1024, 768}, {0, 0}},             // no window yet
    };
    for (const Case& c : cases) {
        Vec2 d = windowToDesign(c.pixel, c.window, c.design);
        EXPECT_NEAR(d.x, c.expected.x, 1e-3) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(d.y, c.expected.y, 1e-3) << c.pixel.x << "," << c.pixel.y;
    }
}
