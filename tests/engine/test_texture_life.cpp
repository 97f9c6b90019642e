// The life of decoded pictures across scene changes (holders, release,
// pinned set, budget, preparation of the next scene a bounded number a
// frame, the recent pictures kept for a revisit) and drawing only when
// something changed, on the virtual clock.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "driver/game_runner.h"
#include "engine/actions/action.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/platform/picture_memory.h"
#include "engine/particles/particle_system.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"
#include "support/test_files.h"

using namespace engine;

namespace {

using namespace testsupport;

// A temporary assets directory with pictures "p0.png" … "p9.png" (16×16)
// and an empty texture cache that decodes on the calling thread and keeps
// no recent pictures or packed copies (what nothing holds goes at the end
// of the frame).
class TextureLifeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousAssets_ = FileSystem::instance().assetsDirectory();
        dir_ = ::testing::TempDir() + "texture_life_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::create_directories(dir_);
        FileSystem::instance().setAssetsDirectory(dir_);
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(WriteFile(dir_ + name(i), makePng(16, 16)));
        TextureCache::instance().clear();
        TextureCache::instance().setRecentShare(0);
        TextureCache::instance().setPackedShare(0);
        frames(1);  // the fixture's scene settles
        TextureCache::instance().takeFrameDecodes();
    }
    void TearDown() override {
        TextureCache& cache = TextureCache::instance();
        director().reset();
        cache.setBudget(TextureCache::kDefaultBudgetBytes);
        cache.setDecodesPerFrame(TextureCache::kDefaultDecodesPerFrame);
        cache.setRecentShare(TextureCache::kDefaultRecentShare);
        cache.setPackedShare(TextureCache::kDefaultPackedShare);
        cache.clear();
        FileSystem::instance().setVariant("", {});
        FileSystem::instance().setAssetsDirectory(previousAssets_);
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    static std::string name(int i) { return "p" + std::to_string(i) + ".png"; }
    static constexpr size_t kPicture = 16 * 16 * 4;

    // A scene with one layer showing the pictures.
    static Scene* sceneShowing(const std::vector<int>& pictures) {
        Scene* next = Scene::create();
        Layer* content = Layer::create();
        next->addChild(content);
        for (int i : pictures) content->addChild(Sprite::create(name(i)));
        return next;
    }
    // Replaces the running scene through a short fade and lets it finish;
    // returns the most pictures decoded in any one of those frames.
    int cutTo(Scene* next) {
        director().replaceScene(next, 0.2f);
        int most = 0;
        for (int i = 0; i < 20; ++i) {
            frames(1);
            most = std::max(most, TextureCache::instance().takeFrameDecodes());
        }
        EXPECT_FALSE(director().isInTransition());
        return most;
    }

    std::string previousAssets_;
    std::string dir_;
};

TEST_F(TextureLifeTest, AfterASceneChangeOnlyWhatTheRunningSceneHoldsIsKept) {
    TextureCache& cache = TextureCache::instance();
    layer->addChild(Sprite::create(name(0)));
    Sprite* shared = Sprite::create(name(1));
    layer->addChild(shared);
    Sprite* swapped = Sprite::create(name(2));
    layer->addChild(swapped);
    swapped->setTexture(name(3));  // p2 is no longer shown by anything
    frames(1);
    const uint64_t sharedSerial = shared->texture()->serial();
    EXPECT_FALSE(cache.contains(name(2))) << "shown by nothing since the swap";
    ASSERT_TRUE(cache.contains(name(0)) && cache.contains(name(3)));

    Scene* next = sceneShowing({1, 4});
    cache.takeFrameDecodes();
    const int decodedAtTheCut = cutTo(next);

    EXPECT_FALSE(cache.contains(name(0))) << "shown only by the old scene";
    EXPECT_FALSE(cache.contains(name(3))) << "shown only by the old scene";
    ASSERT_TRUE(cache.contains(name(1)));
    ASSERT_TRUE(cache.contains(name(4)));
    EXPECT_EQ(cache.get(name(1))->serial(), sharedSerial) << "a picture both scenes show is not decoded twice";
    EXPECT_EQ(cache.get(name(1))->holders(), 1);
    EXPECT_EQ(decodedAtTheCut, 0) << "the new scene was built before the cut";
    EXPECT_EQ(cache.decodedBytes(), 2u * 16 * 16 * 4);
}

TEST_F(TextureLifeTest, ReleaseUnusedKeepsHeldPinnedPreparedAndMadePictures) {
    TextureCache& cache = TextureCache::instance();
    Sprite* held = Sprite::create(name(0));
    layer->addChild(held);
    cache.setPinned({name(1)});
    ASSERT_NE(cache.get(name(1)), nullptr);
    cache.prepare({name(2)});
    cache.pump();
    ASSERT_TRUE(cache.contains(name(2)));
    ASSERT_NE(cache.get(name(3)), nullptr);  // asked for, then shown by nothing
    const uint32_t pixel = 0xff0000ffu;
    ASSERT_NE(cache.fromPixels("made", 1, 1, &pixel), nullptr);

    EXPECT_EQ(cache.releaseUnused(), size_t(16 * 16 * 4));
    EXPECT_FALSE(cache.contains(name(3)));
    for (const std::string& kept : {name(0), name(1), name(2), std::string("made")})
        EXPECT_TRUE(cache.contains(kept)) << kept;

    // Once its node goes, a held picture goes at the end of that frame.
    held->removeFromParent();
    EXPECT_TRUE(cache.contains(name(0)));
    frames(1);
    EXPECT_FALSE(cache.contains(name(0)));
    EXPECT_EQ(cache.releaseUnused(), 0u);
}

// A low-memory warning gives back more than a scene change: the preparation
// and the pinned pictures nothing shows go too, and come back when shown.
TEST_F(TextureLifeTest, LowMemoryReleasesPreparedAndPinnedPicturesButNotShownOnes) {
    TextureCache& cache = TextureCache::instance();
    Sprite* held = Sprite::create(name(0));
    layer->addChild(held);
    cache.setPinned({name(1), name(4)});
    ASSERT_NE(cache.get(name(1)), nullptr);
    ASSERT_NE(cache.get(name(4)), nullptr);
    Sprite* pinnedAndShown = Sprite::create(name(4));
    layer->addChild(pinnedAndShown);
    cache.prepare({name(2)});
    cache.pump();
    ASSERT_TRUE(cache.contains(name(2)));
    eventLog().setCapture(true);
    eventLog().clearCaptured();

    EXPECT_EQ(cache.releaseForLowMemory(), size_t(2 * 16 * 16 * 4));
    EXPECT_FALSE(cache.contains(name(1))) << "pinned, shown by nothing";
    EXPECT_FALSE(cache.contains(name(2))) << "prepared";
    EXPECT_TRUE(cache.contains(name(0))) << "shown";
    EXPECT_TRUE(cache.contains(name(4))) << "pinned and shown";
    EXPECT_EQ(cache.pendingPreparation(), 0u) << "the preparation is given up, not decoded again";
    ASSERT_EQ(eventLog().captured().size(), 1u);
    EXPECT_NE(eventLog().captured()[0].find("low memory: 2 KiB of pictures released"), std::string::npos)
        << eventLog().captured()[0];
    eventLog().setCapture(false);

    frames(2);
    EXPECT_FALSE(cache.contains(name(2)));
    ASSERT_NE(cache.get(name(1)), nullptr) << "a pinned picture comes back when asked for";
    EXPECT_TRUE(cache.isPinned(name(1)));
    EXPECT_EQ(cache.releaseUnused(), 0u) << "and stays pinned";
    EXPECT_TRUE(cache.contains(name(1)));
}

TEST_F(TextureLifeTest, ColdPicturesOfTheNextSceneAreDecodedAheadWithinTheFrameBudget) {
    TextureCache& cache = TextureCache::instance();
    cache.setDecodesPerFrame(2);
    const std::vector<int> next = {0, 1, 2, 3, 4, 5, 6};
    std::vector<std::string> names;
    for (int i : next) names.push_back(name(i));
    // Asked when a scene becomes the running one: here the stage, when the
    // fade to it ends.
    Scene* stage = sceneShowing({});
    director().setNextScenePictures([&](Scene* running) {
        return running == stage ? names : std::vector<std::string>();
    });
    director().replaceScene(stage, 0.2f);

    int most = 0, total = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const int decoded = cache.takeFrameDecodes();
        most = std::max(most, decoded);
        total += decoded;
    }
    EXPECT_LE(most, 2) << "no frame decodes more than the per-frame budget";
    EXPECT_EQ(total, int(next.size()));
    EXPECT_EQ(cache.pendingPreparation(), 0u);

    // Building the next scene and cutting to it decodes nothing more.
    Scene* following = sceneShowing(next);
    EXPECT_EQ(cache.takeFrameDecodes(), 0);
    EXPECT_EQ(cutTo(following), 0);
    for (int i : next) EXPECT_TRUE(cache.contains(name(i))) << name(i);
}

TEST_F(TextureLifeTest, APreparedPictureAskedForEarlyIsDecodedOnceAndMissingOnesAreReportedByTheScene) {
    TextureCache& cache = TextureCache::instance();
    cache.setDecodesPerFrame(1);
    cache.prepare({name(0), name(1), "absent.png"});
    // Asked for before its turn: decoded now, and not again by the preparation.
    const Texture* early = cache.get(name(1));
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(cache.takeFrameDecodes(), 1);
    for (int i = 0; i < 5; ++i) cache.pump();
    EXPECT_EQ(cache.takeFrameDecodes(), 1) << "only p0 was left to decode";
    EXPECT_EQ(cache.get(name(1)), early);
    // Preparing logs nothing; the missing file is reported when a node asks.
    EXPECT_FALSE(logHas("missing"));
    layer->addChild(Sprite::create("absent.png"));
    EXPECT_EQ(logCount("missing absent.png"), 1);
}

// The page's files travel over the network: the source hears of each
// preparation, and nothing is decoded until it says the files are there.
TEST_F(TextureLifeTest, APreparationFromASourceIsDecodedOnlyOnceItsFilesArrived) {
    struct FakeSource : PreparationSource {
        std::vector<std::vector<std::string>> requests;
        bool there = false;
        int waits = 0;
        void request(const std::vector<std::string>& files) override { requests.push_back(files); }
        bool arrived() override { return there; }
        void awaited() override { ++waits; }
    } source;
    TextureCache& cache = TextureCache::instance();
    cache.setPreparationSource(&source);
    cache.setDecodesPerFrame(2);
    cache.prepare({name(0), name(1), name(2)});
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.requests[0], (std::vector<std::string>{name(0), name(1), name(2)}));
    EXPECT_FALSE(cache.preparationArrived());
    for (int i = 0; i < 5; ++i) cache.pump();
    EXPECT_EQ(cache.takeFrameDecodes(), 0) << "nothing is decoded before the files arrived";
    EXPECT_EQ(source.waits, 0) << "preparing in the background is no wait";
    EXPECT_FALSE(cache.awaitPreparation());
    EXPECT_EQ(source.waits, 1) << "a screen that cannot go on says so";
    EXPECT_EQ(cache.pendingPreparation(), 3u);
    source.there = true;
    EXPECT_TRUE(cache.awaitPreparation());
    EXPECT_EQ(source.waits, 1) << "no wait once the files are there";
    cache.pump();
    EXPECT_EQ(cache.takeFrameDecodes(), 2) << "then the usual number a frame";
    cache.pump();
    EXPECT_EQ(cache.pendingPreparation(), 0u);
    cache.setPreparationSource(nullptr);
    EXPECT_TRUE(cache.preparationArrived()) << "without a source every file is there";
}

TEST_F(TextureLifeTest, PicturesBeyondTheBudgetAreRefusedWithOneLogLineUntilMemoryIsFreed) {
    TextureCache& cache = TextureCache::instance();
    const size_t picture = 16 * 16 * 4;
    cache.setBudget(2 * picture);
    Sprite* first = Sprite::create(name(0));
    layer->addChild(first);
    ASSERT_NE(cache.get(name(1)), nullptr);  // asked for, shown by nothing
    Sprite* second = Sprite::create(name(2));
    layer->addChild(second);
    EXPECT_NE(second->texture(), nullptr) << "the unused picture made room";
    EXPECT_FALSE(cache.contains(name(1)));

    // Everything in use: the next one is refused, once in the log, and the
    // node that asked stays valid with nothing to show.
    Sprite* refused = Sprite::create(name(3));
    layer->addChild(refused);
    EXPECT_EQ(refused->texture(), nullptr);
    EXPECT_EQ(refused->getContentSize().width, 0);
    Sprite::create(name(3));
    EXPECT_EQ(logCount("over budget"), 1);
    EXPECT_LE(cache.decodedBytes(), 2 * picture);

    // Once a picture is let go, the refused one can come.
    first->removeFromParent();
    frames(1);
    refused->setTexture(name(3));
    EXPECT_NE(refused->texture(), nullptr);
    EXPECT_LE(cache.peakDecodedBytes(), 2 * picture);
}

// --- recent pictures: kept for a revisit within a share of the budget ------------

// The recent share is set so that all decoded pictures together may fill
// `limitPictures` of the fixture's pictures while recent ones are kept.
class RecentPicturesTest : public TextureLifeTest {
protected:
    void keepUpTo(int limitPictures, int budgetPictures) {
        TextureCache& cache = TextureCache::instance();
        cache.setBudget(size_t(budgetPictures) * kPicture);
        cache.setRecentShare(double(limitPictures) / double(budgetPictures));
        ASSERT_EQ(cache.recentLimit(), size_t(limitPictures) * kPicture);
    }
    // Shows each picture for a frame and lets it go, in this order: the
    // last one is the most recently used.
    void showAndLetGo(const std::vector<int>& pictures) {
        for (int i : pictures) {
            Sprite* shown = Sprite::create(name(i));
            layer->addChild(shown);
            frames(1);
            shown->removeFromParent();
            frames(1);
        }
    }
    bool holds(const std::vector<int>& pictures) {
        for (int i : pictures)
            if (!TextureCache::instance().contains(name(i))) return false;
        return true;
    }
};

TEST_F(RecentPicturesTest, AScreenVisitedAgainDecodesNothingAndCountsItsHits) {
    TextureCache& cache = TextureCache::instance();
    keepUpTo(8, 16);
    cache.takeFrameDecodes();
    const uint64_t decodedBefore = cache.decodes();
    Scene* first = sceneShowing({0, 1, 2});
    EXPECT_EQ(cache.takeFrameDecodes(), 3);
    cutTo(first);
    const uint64_t serial = cache.get(name(0))->serial();
    cutTo(sceneShowing({3}));
    for (int i : {0, 1, 2}) EXPECT_TRUE(cache.isRecent(name(i))) << "shown by nothing, kept: " << name(i);
    EXPECT_EQ(cache.recentBytes(), 3 * kPicture);
    EXPECT_EQ(cache.cacheHits(), 0u);

    cache.takeFrameDecodes();
    Scene* again = sceneShowing({0, 1, 2});
    EXPECT_EQ(cache.takeFrameDecodes(), 0) << "the revisit found its pictures";
    EXPECT_EQ(cutTo(again), 0);
    EXPECT_EQ(cache.cacheHits(), 3u);
    EXPECT_EQ(cache.decodes() - decodedBefore, 4u) << "p0, p1, p2 and p3, once each";
    EXPECT_EQ(cache.get(name(0))->serial(), serial) << "the same picture, not a new decode";
    EXPECT_FALSE(cache.isRecent(name(0))) << "held again";
    EXPECT_TRUE(cache.isRecent(name(3)));

    // A preparation that names recent pictures takes them from there too.
    cutTo(sceneShowing({}));
    const uint64_t hits = cache.cacheHits();
    cache.prepare({name(0), name(3)});
    EXPECT_EQ(cache.cacheHits(), hits + 2);
    EXPECT_EQ(cache.pendingPreparation(), 0u) << "nothing left to decode";
    EXPECT_FALSE(cache.isRecent(name(0))) << "kept for the next scene now";

    // Without a share nothing is kept: the old life cycle.
    cache.setRecentShare(0);
    EXPECT_EQ(cache.recentBytes(), 0u);
    EXPECT_FALSE(cache.contains(name(1)));
}

TEST_F(RecentPicturesTest, TheLeastRecentlyUsedGoFirstWhenThePicturesOutgrowTheirShare) {
    TextureCache& cache = TextureCache::instance();
    keepUpTo(4, 16);
    showAndLetGo({0, 1, 2, 3});
    ASSERT_TRUE(holds({0, 1, 2, 3}));
    EXPECT_EQ(cache.decodedBytes(), 4 * kPicture) << "the share is full";
    showAndLetGo({1});  // used again: now the most recent
    EXPECT_EQ(cache.decodes(), 4u);

    struct Step {
        int shown;                // shown and kept on the layer
        std::vector<int> kept;    // decoded afterwards
        std::vector<int> gone;
    };
    const std::vector<Step> steps = {
        {4, {1, 2, 3, 4}, {0}},
        {5, {1, 3, 4, 5}, {2}},
        {6, {1, 4, 5, 6}, {3}},
        {7, {4, 5, 6, 7}, {1}},  // the one used again went last
        {8, {4, 5, 6, 7, 8}, {}},  // nothing recent left: held pictures go beyond the share
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("p" + std::to_string(step.shown));
        layer->addChild(Sprite::create(name(step.shown)));
        frames(1);
        EXPECT_TRUE(holds(step.kept));
        for (int i : step.gone) EXPECT_FALSE(cache.contains(name(i))) << name(i);
    }
    EXPECT_EQ(cache.recentBytes(), 0u);
    EXPECT_FALSE(logHas("over budget"));
}

// The budget and the low-memory warning empty the recent pictures before
// they give up anything else.
TEST_F(RecentPicturesTest, TheBudgetAndALowMemoryWarningTakeTheRecentPicturesFirst) {
    TextureCache& cache = TextureCache::instance();
    keepUpTo(4, 4);  // recent pictures may fill the whole budget
    showAndLetGo({0, 1, 2, 3});
    ASSERT_EQ(cache.recentBytes(), 4 * kPicture);
    // A preparation over the budget makes room among them, oldest first.
    cache.prepare({name(4)});
    cache.pump();
    EXPECT_TRUE(cache.contains(name(4)));
    EXPECT_FALSE(cache.contains(name(0)));
    // So does a picture asked for: nothing is refused while recent ones are left.
    Sprite* shown = Sprite::create(name(5));
    layer->addChild(shown);
    EXPECT_NE(shown->texture(), nullptr);
    EXPECT_FALSE(cache.contains(name(1)));
    EXPECT_TRUE(holds({2, 3, 4, 5}));
    EXPECT_FALSE(logHas("over budget"));

    // Low memory: the recent pictures, the preparation and the pinned ones
    // nothing shows go; what is shown stays.
    cache.setPinned({name(6)});
    ASSERT_NE(cache.get(name(6)), nullptr) << "p2 made room for it";
    ASSERT_TRUE(cache.isRecent(name(3)));
    eventLog().clearCaptured();
    EXPECT_EQ(cache.releaseForLowMemory(), 3 * kPicture) << "p3 (recent), p4 (prepared), p6 (pinned)";
    EXPECT_TRUE(logHas("low memory: 3 KiB of pictures released"));
    EXPECT_EQ(cache.recentBytes(), 0u);
    EXPECT_EQ(cache.decodedBytes(), kPicture);
    EXPECT_TRUE(cache.contains(name(5)));
}

// --- packed copies: what leaves the recent share comes back without its file --------

// Pictures "n0.png" … "n3.png" (16×16) of gradients with noise in them,
// every pixel its own colour.
class PackedPicturesTest : public RecentPicturesTest {
protected:
    void SetUp() override {
        RecentPicturesTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_NE(surface, nullptr);
            auto* pixels = static_cast<uint8_t*>(surface->pixels);
            for (int p = 0; p < 16 * 16; ++p) {
                const int x = p % 16, y = p / 16, bits = (p * 37 + i * 11) ^ (p >> 3);
                uint8_t* at = pixels + y * surface->pitch + x * 4;
                at[0] = uint8_t(x * 2 + (bits & 1));
                at[1] = uint8_t(y * 3 + (bits >> 1 & 1));
                at[2] = uint8_t(100 + i * 10 + (bits >> 2 & 1));
                at[3] = uint8_t(x == y ? 128 : 255);
            }
            ASSERT_EQ(IMG_SavePNG(surface, (dir_ + noise(i)).c_str()), 0);
            SDL_FreeSurface(surface);
        }
    }
    static std::string noise(int i) { return "n" + std::to_string(i) + ".png"; }
    // Shows each picture for a frame and lets it go, in this order.
    void showAndLetGo(const std::vector<std::string>& pictures) {
        for (const std::string& file : pictures) {
            Sprite* shown = Sprite::create(file);
            layer->addChild(shown);
            frames(1);
            shown->removeFromParent();
            frames(1);
        }
    }
    // Whether the cache shows a picture with the pixels its file decodes to.
    ::testing::AssertionResult samePixelsAsTheFile(const std::string& file) {
        TextureCache& cache = TextureCache::instance();
        SDL_Surface* shown = cache.pixels(cache.get(file));
        SDL_Surface* decoded = IMG_Load((dir_ + file).c_str());
        bool same = shown && decoded && decoded->format->format == SDL_PIXELFORMAT_RGBA32 && shown->w == decoded->w &&
                    shown->h == decoded->h;
        for (int y = 0; same && y < shown->h; ++y)
            same = std::memcmp(static_cast<uint8_t*>(shown->pixels) + y * shown->pitch,
                               static_cast<uint8_t*>(decoded->pixels) + y * decoded->pitch, size_t(shown->w) * 4) == 0;
        if (decoded) SDL_FreeSurface(decoded);
        if (same) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << file << " differs from its file";
    }
};

TEST_F(PackedPicturesTest, AScreenWhosePicturesLeftTheShareIsUnpackedExactlyInsteadOfDecoded) {
    TextureCache& cache = TextureCache::instance();
    keepUpTo(2, 16);
    cache.setPackedShare(0.5);
    cutTo(sceneShowing({}));
    Scene* first = Scene::create();
    for (int i : {0, 1}) first->addChild(Sprite::create(noise(i)));
    cutTo(first);
    cutTo(sceneShowing({0, 1}));  // the noise goes: the white pictures fill the share
    for (int i : {0, 1}) {
        EXPECT_FALSE(cache.contains(noise(i)));
        EXPECT_TRUE(cache.isPacked(noise(i))) << noise(i);
    }
    EXPECT_GT(cache.packedBytes(), 0u);
    EXPECT_LT(cache.packedBytes(), 2 * kPicture) << "each smaller than its pixels";

    const uint64_t decodes = cache.decodes(), hits = cache.cacheHits();
    cache.takeFrameDecodes();
    Scene* again = Scene::create();
    for (int i : {0, 1}) again->addChild(Sprite::create(noise(i)));
    EXPECT_EQ(cache.takeFrameDecodes(), 2) << "unpacked on the calling thread";
    cutTo(again);
    EXPECT_EQ(cache.decodes(), decodes) << "no file was decoded";
    EXPECT_EQ(cache.cacheHits(), hits + 2);
    EXPECT_EQ(cache.unpacks(), 2u);
    for (int i : {0, 1}) EXPECT_TRUE(samePixelsAsTheFile(noise(i)));
    EXPECT_TRUE(cache.isPacked(noise(0))) << "the copy stays for the next time it goes";

    // A preparation unpacks too, within its pictures a frame.
    cutTo(sceneShowing({0, 1}));  // p0 and p1 come back unpacked as well
    EXPECT_EQ(cache.unpacks(), 4u);
    ASSERT_TRUE(cache.isPacked(noise(1)) && !cache.contains(noise(1)));
    cache.prepare({noise(1)});
    cache.pump();
    EXPECT_TRUE(cache.contains(noise(1)));
    EXPECT_EQ(cache.unpacks(), 5u);
    EXPECT_EQ(cache.decodes(), decodes);
}

TEST_F(PackedPicturesTest, PackedCopiesKeepTheirShareLeastRecentlyUsedFirstAndTheBudgetAndLowMemoryTakeThem) {
    TextureCache& cache = TextureCache::instance();
    keepUpTo(1, 16);
    cache.setPackedShare(1);
    showAndLetGo({noise(0), noise(1), noise(2), noise(3), name(0)});
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(cache.isPacked(noise(i))) << noise(i);
    const size_t each = cache.packedBytes() / 4;  // the noise pictures pack alike
    ASSERT_GT(each, 0u);

    // A share for two and a half: the two used longest ago go.
    cache.setPackedShare(double(each * 5 / 2) / double(cache.budget()));
    EXPECT_FALSE(cache.isPacked(noise(0)));
    EXPECT_FALSE(cache.isPacked(noise(1)));
    EXPECT_TRUE(cache.isPacked(noise(2)) && cache.isPacked(noise(3)));
    const uint64_t decodes = cache.decodes();
    showAndLetGo({noise(0), noise(2)});
    EXPECT_EQ(cache.decodes(), decodes + 1) << "n0 from its file, n2 unpacked";
    EXPECT_TRUE(cache.isPacked(noise(0)) && cache.isPacked(noise(2)));
    EXPECT_FALSE(cache.isPacked(noise(3))) << "the copy used longest ago made room";

    // The budget counts the packed copies and takes them before it refuses.
    cache.setRecentShare(0);
    const size_t packedBefore = cache.packedBytes();
    ASSERT_GT(packedBefore, 0u);
    cache.setBudget(cache.decodedBytes() + packedBefore + kPicture / 2);
    Sprite* shown = Sprite::create(name(5));
    layer->addChild(shown);
    EXPECT_NE(shown->texture(), nullptr);
    EXPECT_FALSE(logHas("over budget"));
    EXPECT_LT(cache.packedBytes(), packedBefore);
    EXPECT_LE(cache.decodedBytes() + cache.packedBytes(), cache.budget());

    // And a low-memory warning gives them back with the rest.
    cache.setBudget(16 * kPicture);
    cache.setPackedShare(1);
    showAndLetGo({noise(1)});
    ASSERT_GT(cache.packedBytes(), 0u);
    const size_t packed = cache.packedBytes();
    eventLog().clearCaptured();
    EXPECT_EQ(cache.releaseForLowMemory(), packed);
    EXPECT_EQ(cache.packedBytes(), 0u);
    EXPECT_TRUE(logHas("low memory: " + std::to_string(packed / 1024) + " KiB of pictures released"));
}

// --- drawing only when something changed ----------------------------------------

// Frames of the next `count` that would be drawn.
int drawnOver(int count) {
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        engine::director().stepFrame();
        drawn += engine::director().takeNeedsRedraw();
    }
    return drawn;
}

TEST_F(TextureLifeTest, AStillSceneStopsDrawingAndWhatChangesThePictureStartsItAgain) {
    Director& d = director();
    Sprite* sprite = Sprite::create(name(0));
    layer->addChild(sprite);
    drawnOver(2);
    EXPECT_EQ(drawnOver(30), 0) << "nothing runs";

    sprite->runAction(MoveBy::create(0.5f, {10, 0}));
    EXPECT_EQ(drawnOver(30), 30);
    drawnOver(2);  // the frame it ends in
    EXPECT_EQ(drawnOver(30), 0) << "the last action ended";

    // A tap is drawn only when a listener changes what is shown.
    auto* listener = TouchListener::create();
    bool moveOnTap = false;
    listener->onTouchBegan = [&](Touch*) {
        if (moveOnTap) sprite->setPositionX(sprite->getPositionX() + 1);
        return true;
    };
    d.dispatcher().addTouchListener(listener, sprite);
    InputEvent tap;
    tap.kind = InputEvent::Kind::Touch;
    tap.phase = TouchPhase::Began;
    tap.location = sprite->getPosition();
    for (bool moves : {false, true}) {
        moveOnTap = moves;
        tap.touchId += 1;
        d.queueInput(tap);
        EXPECT_EQ(drawnOver(1), int(moves)) << (moves ? "a tap that moves the picture" : "a tap that changes nothing");
        EXPECT_EQ(drawnOver(10), 0);
    }

    // So is a timer.
    sprite->scheduleOnce([] {}, "idle", 0.25f);
    EXPECT_EQ(drawnOver(30), 0) << "a timer that changes nothing";
    sprite->scheduleOnce([sprite] { sprite->setOpacity(100); }, "fade", 0.25f);
    EXPECT_EQ(drawnOver(30), 1) << "the frame the timer faded the picture in";

    // A particle burst keeps drawing while particles live, then stops.
    Entries entries = {{"maxParticles", real(10)},        {"particleLifespan", real(0.2)},
                       {"duration", real(0.1)},           {"speed", real(0)},
                       {"startParticleSize", real(4)},    {"finishParticleSize", real(4)},
                       {"textureFileName", text(name(1))}};
    ASSERT_TRUE(WriteFile(dir_ + "burst.plist", bytesOf(plistText(entries))));
    layer->addChild(ParticleSystem::create("burst.plist"));
    const int whileAlive = drawnOver(30);
    EXPECT_GE(whileAlive, 12);
    EXPECT_LT(whileAlive, 30);
    EXPECT_EQ(drawnOver(30), 0) << "a stopped effect with no particle left";
}

// Every drawn property: a new value marks the frame, the value it has marks
// nothing, and nothing marks for a node outside a running scene.
TEST_F(TextureLifeTest, ANodeMarksTheFrameWhenADrawnPropertyChangesValueAndOnlyThen) {
    Director& d = director();
    struct Case {
        const char* property;
        std::function<void(Sprite*)> change, same;
    };
    const std::vector<Case> cases = {
        {"position", [](Sprite* s) { s->setPosition(5, 6); }, [](Sprite* s) { s->setPosition(s->getPosition()); }},
        {"position x", [](Sprite* s) { s->setPositionX(5); }, [](Sprite* s) { s->setPositionX(s->getPositionX()); }},
        {"position y", [](Sprite* s) { s->setPositionY(6); }, [](Sprite* s) { s->setPositionY(s->getPositionY()); }},
        {"scale", [](Sprite* s) { s->setScale(2); }, [](Sprite* s) { s->setScale(1); }},
        {"scale x and y", [](Sprite* s) { s->setScale(1, 3); }, [](Sprite* s) { s->setScale(1, 1); }},
        {"scale x", [](Sprite* s) { s->setScaleX(-1); }, [](Sprite* s) { s->setScaleX(1); }},
        {"scale y", [](Sprite* s) { s->setScaleY(0); }, [](Sprite* s) { s->setScaleY(1); }},
        {"rotation", [](Sprite* s) { s->setRotation(30); }, [](Sprite* s) { s->setRotation(0); }},
        {"opacity", [](Sprite* s) { s->setOpacity(254); }, [](Sprite* s) { s->setOpacity(255); }},
        {"colour", [](Sprite* s) { s->setColor({255, 0, 0}); }, [](Sprite* s) { s->setColor(s->getColor()); }},
        {"visibility", [](Sprite* s) { s->setVisible(false); }, [](Sprite* s) { s->setVisible(true); }},
        {"anchor", [](Sprite* s) { s->setAnchorPoint({0, 0}); }, [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); }},
        {"content size", [](Sprite* s) { s->setContentSize({1, 1}); },
         [](Sprite* s) { s->setContentSize(s->getContentSize()); }},
        {"anchor for position", [](Sprite* s) { s->setIgnoreAnchorPointForPosition(true); },
         [](Sprite* s) { s->setIgnoreAnchorPointForPosition(false); }},
        {"global z", [](Sprite* s) { s->setGlobalZOrder(10); }, [](Sprite* s) { s->setGlobalZOrder(0); }},
        {"flip", [](Sprite* s) { s->setFlippedX(true); }, [](Sprite* s) { s->setFlippedX(false); }},
        {"picture", [](Sprite* s) { s->setTexture(name(1)); }, [](Sprite* s) { s->setTexture(name(0)); }},
        {"a child", [](Sprite* s) { s->addChild(Node::create()); }, [](Sprite* s) { s->setTag(7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        Sprite* shown = Sprite::create(name(0));
        layer->addChild(shown);
        drawnOver(1);
        c.same(shown);
        EXPECT_FALSE(d.takeNeedsRedraw()) << "the value it has";
        c.change(shown);
        EXPECT_TRUE(d.takeNeedsRedraw()) << "a new value";
        shown->removeFromParent();
        EXPECT_TRUE(d.takeNeedsRedraw()) << "removed from a running scene";

        Sprite* offstage = Sprite::create(name(0));
        c.change(offstage);
        EXPECT_FALSE(d.takeNeedsRedraw()) << "in no running scene";
    }

    // The drawing order: a new local z, or the same one, which puts the node
    // after its siblings of that z.
    Sprite* first = Sprite::create(name(0));
    layer->addChild(first);
    layer->addChild(Sprite::create(name(1)));
    d.takeNeedsRedraw();
    first->setLocalZOrder(0);
    EXPECT_TRUE(d.takeNeedsRedraw());
    // A progress bar's share.
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(name(2)));
    layer->addChild(bar);
    d.takeNeedsRedraw();
    bar->setPercentage(0);
    bar->setMidpoint({0.5f, 0.5f});
    bar->setBarChangeRate({1, 1});
    EXPECT_FALSE(d.takeNeedsRedraw());
    bar->setPercentage(40);
    EXPECT_TRUE(d.takeNeedsRedraw());
    bar->setMidpoint({0.5f, 0});
    EXPECT_TRUE(d.takeNeedsRedraw());
    bar->setBarChangeRate({0, 1});
    EXPECT_TRUE(d.takeNeedsRedraw());
}

// An action marks the frames in which it changes a drawn property, and only
// those: waiting, or setting the value the node has, draws nothing.
TEST_F(TextureLifeTest, AnActionMarksOnlyTheFramesInWhichItChangesWhatIsShown) {
    struct Case {
        const char* action;
        std::function<Action*()> make;
        int frames;  // run for
        int drawn;   // frames marked among them
    };
    const std::vector<Case> cases = {
        {"delay", [] { return DelayTime::create(0.5f); }, 40, 0},
        {"scale to the scale it has", [] { return ScaleTo::create(0.5f, 1); }, 40, 0},
        {"fade to the opacity it has", [] { return FadeTo::create(0.5f, 255); }, 40, 0},
        {"move by nothing", [] { return MoveBy::create(0.5f, {0, 0}); }, 40, 0},
        {"rotate to the angle it has", [] { return RotateTo::create(0.5f, 360); }, 40, 0},
        {"a call back that changes nothing", [] { return CallFunc::create([] {}); }, 5, 0},
        {"a sequence waiting for its move", [] {
             return Sequence::create({DelayTime::create(0.5f), MoveBy::create(0.25f, {15, 0})});
         }, 29, 0},
        {"scale to another scale", [] { return ScaleTo::create(0.5f, 2); }, 40, 30},
        {"rotate by", [] { return RotateBy::create(0.25f, 90); }, 40, 15},
        // Truncated to whole steps: 10 values over 0.5 s, one change each.
        {"fade by ten steps", [] { return FadeTo::create(0.5f, 245); }, 40, 10},
        {"frames of an animation", [] { return Animate::create({name(1), name(2), name(1)}, 0.25f); }, 60, 3},
        // The loading screen's dot: hidden at the start of the cycle, shown
        // after a second; two changes in a 4-second cycle.
        {"a blinking dot", [] {
             return RepeatForever::create(Sequence::create(
                 {FadeOut::create(0), DelayTime::create(1), FadeIn::create(0), DelayTime::create(3)}));
         }, 230, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Sprite* sprite = Sprite::create(name(0));
        layer->addChild(sprite);
        drawnOver(1);
        sprite->runAction(c.make());
        EXPECT_EQ(drawnOver(c.frames), c.drawn);
        sprite->removeFromParent();
        drawnOver(1);
    }
}

TEST_F(TextureLifeTest, ARepeatingAnimationKeepsItsFramesWhileItRuns) {
    TextureCache& cache = TextureCache::instance();
    Sprite* flame = Sprite::create(name(0));
    layer->addChild(flame);
    flame->runAction(RepeatForever::create(Animate::create({name(1), name(2), name(3)}, 0.1f)));
    frames(20);  // one pass and more
    cache.takeFrameDecodes();
    frames(60);
    EXPECT_EQ(cache.takeFrameDecodes(), 0) << "later passes decode nothing";
    EXPECT_FALSE(cache.contains(name(0))) << "the first picture is shown by nothing";
    flame->stopAllActions();
    frames(1);
    EXPECT_EQ(int(cache.contains(name(1))) + int(cache.contains(name(2))) + int(cache.contains(name(3))), 1)
        << "only the frame on show stays";
}

using StatsLineTest = EngineTest;

TEST_F(StatsLineTest, NamesTheSlowestFrameItsSceneAndTheFramesOverBudget) {
    FrameStats stats;
    stats.record(3.0, nullptr);
    stats.record(20.5, scene);    // the fixture's scene, named after its layer
    stats.record(16.7, nullptr);  // exactly the budget is within it
    stats.record(17.0, nullptr);
    EXPECT_EQ(driver::StatsLine(stats, 80.25, {size_t(19) << 20, 1234, 567, 89}),
              "stats frames 4 slowest-ms 20.50 slowest-scene Layer over-budget 2 peak-rss-mib 80.2 "
              "peak-pictures-mib 19.0 decodes 1234 cache-hits 567 unpacks 89");
}

}  // namespace

namespace {

TEST_F(TextureLifeTest, TheWorkerHandsOverWhatItDecodedOrWhatIsAskedForBeforeItGotThere) {
    TextureCache& cache = TextureCache::instance();
    cache.setWorker(true);
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back(name(i));
    cache.prepare(names);
    // Asked for at once, whatever the worker has reached: each comes whole,
    // once; the rest are taken in by the frames.
    const Texture* early = cache.get(name(9));
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->width(), 16);
    for (int i = 0; i < 10 && cache.pendingPreparation() > 0; ++i) cache.get(name(i));
    frames(1);
    EXPECT_EQ(cache.pendingPreparation(), 0u);
    for (const std::string& file : names) {
        ASSERT_TRUE(cache.contains(file)) << file;
        EXPECT_NE(cache.pixels(cache.get(file)), nullptr);
    }
    EXPECT_EQ(cache.get(name(9)), early);
    cache.setWorker(false);
    EXPECT_FALSE(logHas("missing"));
}

}  // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The allocator setting the front ends make: a picture-sized block is mapped
// on its own, so freeing it gives the memory back, even after a larger block
// was freed (which glibc's own rule answers by keeping such blocks in the
// heap from then on).
TEST(PictureMemory, PictureSizedBlocksAreMappedOnTheirOwn) {
    tuneAllocatorForPictures();
    static void* volatile block = nullptr;  // keeps the compiler from removing the calls
    block = std::malloc(8 << 20);
    std::free(block);
    const size_t mappedBefore = mallinfo2().hblks;
    block = std::malloc(1 << 20);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
    std::free(block);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
}
#endif

namespace {

// A picture with versions: while a variant folder is set, its listed names
// are read, cached, prepared and pinned as the folder's version, under a
// name of their own, so the two versions never stand in for each other.
TEST_F(TextureLifeTest, APictureWithVersionsShowsTheVersionOfTheVariantSet) {
    TextureCache& cache = TextureCache::instance();
    FileSystem& files = FileSystem::instance();
    std::filesystem::create_directories(dir_ + "lang/hi");
    ASSERT_TRUE(WriteFile(dir_ + "lang/hi/" + name(0), makePng(24, 8)));
    const auto width = [](const std::string& file) {
        const Texture* t = TextureCache::instance().get(file);
        return t ? t->width() : -1;
    };
    EXPECT_EQ(width(name(0)), 16);
    files.setVariant("lang/hi", {name(0)});
    EXPECT_EQ(files.variantName(name(0)), "lang/hi/" + name(0));
    EXPECT_EQ(files.variantName(name(1)), name(1)) << "a name without versions stays itself";
    Sprite* shown = Sprite::create(name(0));
    layer->addChild(shown);
    EXPECT_EQ(shown->getContentSize().width, 24);
    EXPECT_EQ(shown->getFile(), name(0)) << "the node keeps the picture's own name";
    EXPECT_TRUE(cache.contains("lang/hi/" + name(0)));
    cache.setPinned({name(0), name(1)});
    EXPECT_TRUE(cache.isPinned(name(0)));
    cache.prepare({name(0)});
    // Without the variant the first version is back, the other one kept apart.
    files.setVariant("", {});
    EXPECT_EQ(files.variantName(name(0)), name(0));
    EXPECT_EQ(width(name(0)), 16);
    EXPECT_EQ(shown->getContentSize().width, 24) << "a node shows what it was made with";
    EXPECT_FALSE(cache.isPinned(name(0))) << "the pinned version is the other language's";
    cache.setPinned({});
}

}  // namespace
