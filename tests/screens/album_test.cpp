// The wedding album: what goes in (the finished picture of an activity, the
// latest one of each; camera photos up to the number kept), how it is kept
// (whole files, thumbnails made once), the album screen a child uses, and
// hostile album folders, each of which leaves the game running and the other
// photos shown.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/album.h"
#include "ceremony/doli_decoration.h"
#include "engine/app/director.h"
#include "engine/core/files.h"
#include "engine/core/files_faults.h"
#include "engine/render/texture.h"
#include "screens/album_screen.h"
#include "screens/main_screen.h"
#include "styling/photo_shoot.h"
#include "support/headless_game.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using engine::director;

namespace {

class AlbumTest : public testsupport::HeadlessGameTest {
protected:
    // A running screen to take pictures of.
    void OpenTitle(int width = 768, int height = 1024) {
        game.openScene(&MainScreen::createScene, width, height, 0.5);
    }
    AlbumPhoto Take(int level) { return AddToAlbum(director().getRunningScene(), {}, level); }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const AlbumPhoto& photo : ReadAlbum(false)) names.push_back(photo.name);
        return names;
    }
    // The album screen, its touches registered; the log keeps what it said.
    AlbumScreen* OpenAlbum(int width = 768, int height = 1024) {
        game.clearLog();
        game.launchInto(&AlbumScreen::createScene, width, height);
        auto* album = dynamic_cast<AlbumScreen*>(game.layer());
        game.stepSeconds(1.1);
        return album;
    }
    int Count(const std::string& prefix) const { return int(game.linesStartingWith(prefix).size()); }
    static engine::Size PictureSize(const std::string& path) {
        std::vector<unsigned char> bytes;
        int width = 0, height = 0;
        if (engine::readWholeFile(path, bytes)) engine::pictureDimensions(bytes, width, height);
        return {float(width), float(height)};
    }
};

TEST(AlbumNames, OnlyTheNamesTheAlbumGivesAreItsOwn) {
    const struct {
        const char* name;
        bool own;
        long long serial;
        int level;
    } cases[] = {
        {"0001-camera.png", true, 1, 0},
        {"0042-activity05.png", true, 42, 5},
        {"123456789-activity10.png", true, 123456789, 10},
        {"12345-camera.png", true, 12345, 0},
        {"001-camera.png", false, 0, 0},        // fewer than four digits
        {"00001-camera.png", false, 0, 0},      // a leading zero the album never writes
        {"0001-activity00.png", false, 0, 0},   // no activity 0
        {"0001-activity5.png", false, 0, 0},
        {"0001-camera.PNG", false, 0, 0},
        {"0001-camera.png.tmp", false, 0, 0},
        {".0001-camera.png.Xy12ab", false, 0, 0},
        {"photo.png", false, 0, 0},
        {"0001-camera", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        AlbumPhoto photo;
        EXPECT_EQ(ParseAlbumPhotoName(c.name, photo), c.own) << c.name;
        if (!c.own) continue;
        EXPECT_EQ(photo.serial, c.serial) << c.name;
        EXPECT_EQ(photo.level, c.level) << c.name;
        EXPECT_EQ(AlbumPhotoName(photo.serial, photo.level), c.name);
    }
}

TEST_F(AlbumTest, APictureIsKeptWholeWithItsThumbnailAndTheLatestOfEachActivityStays) {
    OpenTitle();
    const AlbumPhoto first = Take(3);
    ASSERT_EQ(first.name, "0001-activity03.png");
    EXPECT_TRUE(game.hasLine("album add 0001-activity03.png"));
    // The part of the screen the player sees (below the band), at most the
    // kept size; its thumbnail within its box.
    EXPECT_EQ(PictureSize(AlbumPhotoPath(first)), (engine::Size{768, 820}));
    const engine::Size thumbnail = PictureSize(AlbumThumbnailPath(first));
    EXPECT_LE(thumbnail.width, kAlbumThumbnailEdge);
    EXPECT_EQ(thumbnail.height, kAlbumThumbnailEdge);
    // No temporary file is left beside them.
    for (const auto& entry : fs::directory_iterator(AlbumFolder()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();

    Take(0);
    const AlbumPhoto again = Take(3);
    EXPECT_EQ(again.name, "0003-activity03.png");
    EXPECT_TRUE(game.hasLine("album remove 0001-activity03.png"));
    EXPECT_FALSE(fs::exists(AlbumPhotoPath(first)));
    EXPECT_FALSE(fs::exists(AlbumThumbnailPath(first)));
    EXPECT_EQ(Names(), (std::vector<std::string>{"0002-camera.png", "0003-activity03.png"}));
    // A number of a photo removed may come again: the album shows the new
    // picture, never the old one it may still hold.
    AlbumScreen* album = OpenAlbum();
    ASSERT_EQ(album->thumbnails.size(), 2u);
    const engine::Texture* shown = album->thumbnails[1]->texture();
    ASSERT_TRUE(RemoveFromAlbum(again));
    OpenTitle(1024, 768);
    const AlbumPhoto landscape = Take(0);
    EXPECT_EQ(landscape.name, "0003-camera.png");
    album = OpenAlbum(1024, 768);
    ASSERT_EQ(album->thumbnails.size(), 2u);
    EXPECT_NE(album->thumbnails[1]->texture(), shown);
    EXPECT_GT(album->thumbnails[1]->getContentSize().width, album->thumbnails[1]->getContentSize().height);
}

TEST_F(AlbumTest, CameraPhotosBeyondTheNumberKeptGoOldestFirstAndOnlyThen) {
    OpenTitle();
    Take(7);
    for (int i = 0; i < kAlbumCameraPhotos; ++i) Take(0);
    EXPECT_EQ(Count("album remove"), 0) << "room for every photo up to the number kept";
    Take(0);
    EXPECT_EQ(Count("album remove"), 1);
    EXPECT_TRUE(game.hasLine("album remove 0002-camera.png"));
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), size_t(kAlbumCameraPhotos) + 1);
    EXPECT_EQ(names.front(), "0001-activity07.png") << "an activity's picture is not a camera photo";
    EXPECT_EQ(names[1], "0003-camera.png");
    EXPECT_EQ(names.back(), "0032-camera.png");
}

TEST_F(AlbumTest, TheDoliPlayedToItsEndGoesIntoTheAlbumAMomentLater) {
    game.openScene(&DoliDecoration::createScene, 768, 1024, 2.1);
    for (const char* tool : {"D_PanelTool1.png", "D_PanelTool2.png", "Panel_Next.png", "D_PanelTool3.png"}) {
        ASSERT_TRUE(game.tapNode(tool)) << tool;
        game.stepSeconds(0.6);
    }
    ASSERT_TRUE(game.tapNode("D_PanelTool4.png"));
    const double completed = game.now();
    game.stepUntil(completed + ActivityScene::kFinishedPictureDelay - 0.1);
    EXPECT_EQ(Count("album add"), 0);
    game.stepUntil(completed + ActivityScene::kFinishedPictureDelay + 0.1);
    EXPECT_EQ(game.linesStartingWith("album add").size(), 1u);
    EXPECT_TRUE(game.hasLine("album add 0001-activity01.png"));
    // Leaving does not keep a second one.
    ASSERT_TRUE(game.tapNode("setting_next.png"));
    game.stepSeconds(2);
    EXPECT_EQ(Count("album add"), 1);
}

TEST_F(AlbumTest, TheCameraKeepsAPhotoWithoutTheButtonsAndItFliesIntoTheAlbum) {
    game.openScene(&PhotoShoot::createScene, 768, 1024, 2.1);
    auto* shoot = dynamic_cast<PhotoShoot*>(game.layer());
    ASSERT_NE(shoot, nullptr);
    const double pressed = game.now();
    game.tapOn(shoot->cameraButton);
    EXPECT_TRUE(game.hasLine("sound camera.mp3"));
    ASSERT_TRUE(game.hasLine("album add 0001-camera.png"));
    // The album icon pops up by the camera and the photo's copy flies into it.
    ASSERT_NE(game.findImage("MS_Album.png"), nullptr);
    const std::vector<AlbumPhoto> album = ReadAlbum(false);
    ASSERT_EQ(album.size(), 1u);
    // The photo shows neither the camera nor the backdrop button: the
    // camera's teal is nowhere in it (the backdrop itself has none).
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(engine::readWholeFile(AlbumPhotoPath(album[0]), bytes));
    SDL_Surface* photo = engine::decodePicture(bytes);
    ASSERT_NE(photo, nullptr);
    int teal = 0;
    for (int y = 0; y < photo->h; ++y)
        for (int x = 0; x < photo->w; ++x) {
            const auto* p = static_cast<const uint8_t*>(photo->pixels) + y * photo->pitch + 4 * x;
            teal += p[0] < 20 && p[1] > 120 && p[1] < 150 && p[2] > 110 && p[2] < 140;
        }
    SDL_FreeSurface(photo);
    EXPECT_LT(teal, 20);
    // Over before a second has passed, the latch open again at its end.
    game.stepUntil(pressed + 1.0);
    EXPECT_EQ(game.findImage("MS_Album.png"), nullptr);
    EXPECT_TRUE(shoot->IsAcceptingInput());
}

TEST_F(AlbumTest, TheScreenShowsAPageAtATimeAndOnePhotoLarge) {
    OpenTitle();
    for (int level = 1; level <= 8; ++level) Take(level);
    AlbumScreen* album = OpenAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(game.hasLine("album show 8"));
    EXPECT_EQ(album->frames.size(), 6u);
    for (engine::Sprite* thumbnail : album->thumbnails) EXPECT_NE(thumbnail, nullptr);
    EXPECT_FALSE(album->emptyPicture->isVisible());
    EXPECT_EQ(album->previousArrow->getOpacity(), 150);

    // The arrow, then a swipe back.
    game.tapOn(album->nextArrow);
    EXPECT_EQ(album->page, 1);
    EXPECT_EQ(album->frames.size(), 2u);
    game.drag(game.layerToScreen({200, 500}), game.layerToScreen({500, 500}), 0.3);
    EXPECT_EQ(album->page, 0);

    // A thumbnail shows its photo large, its own pixels, not the thumbnail.
    game.stepSeconds(0.8);
    game.tapOn(album->frames[1]);
    ASSERT_TRUE(album->ShowsLarge());
    ASSERT_NE(album->largePhoto, nullptr);
    EXPECT_EQ(album->largePhoto->getContentSize(), (engine::Size{768, 820}));
    EXPECT_EQ(game.findImages("Album_Frame.png").size(), 0u) << "the page hides behind it";
    // The next arrow goes on to the next photo, the back key back to the page.
    game.tapOn(album->nextArrow);
    EXPECT_TRUE(album->ShowsLarge());
    game.keyBack();
    EXPECT_FALSE(album->ShowsLarge());
    EXPECT_EQ(game.findImages("Album_Frame.png").size(), 6u);
    EXPECT_EQ(Count("replace LoadingScreen 1"), 0);
    // On the page the back key leads home.
    game.keyBack();
    EXPECT_TRUE(game.hasLine("replace LoadingScreen 1"));
}

TEST_F(AlbumTest, AnEmptyAlbumShowsItsCamera) {
    OpenTitle();
    AlbumScreen* album = OpenAlbum(1024, 768);
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(game.hasLine("album show 0"));
    EXPECT_TRUE(album->emptyPicture->isVisible());
    EXPECT_TRUE(album->frames.empty());
    EXPECT_FALSE(album->nextArrow->isVisible());
    game.tapOn(album->emptyPicture);
    EXPECT_TRUE(game.hasLine("sound TapItem.mp3"));
}

TEST_F(AlbumTest, AThumbnailIsMadeOnceFromItsPhotoWhenItIsMissingOrDamaged) {
    OpenTitle();
    const AlbumPhoto lost = Take(1);
    const AlbumPhoto damaged = Take(2);
    fs::remove(AlbumThumbnailPath(lost));
    fs::resize_file(AlbumThumbnailPath(damaged), 100);
    AlbumScreen* album = OpenAlbum();
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->thumbnails.size(), 2u);
    for (engine::Sprite* thumbnail : album->thumbnails) ASSERT_NE(thumbnail, nullptr);
    EXPECT_LE(PictureSize(AlbumThumbnailPath(lost)).height, kAlbumThumbnailEdge);
    EXPECT_GT(fs::file_size(AlbumThumbnailPath(damaged)), 100u);
    // The next time the thumbnails are read, nothing is made.
    const auto written = fs::last_write_time(AlbumThumbnailPath(lost));
    game.stepFrames(2);
    album = OpenAlbum();
    EXPECT_EQ(fs::last_write_time(AlbumThumbnailPath(lost)), written);
}

// --- hostile album folders -------------------------------------------------------------------

// Refuses whatever would change the folder, as a read-only one does.
class ReadOnlyFiles : public engine::FileCalls {
public:
    ReadOnlyFiles() { engine::setFileCalls(this); }
    ~ReadOnlyFiles() override { engine::setFileCalls(nullptr); }
    int open(const char* path, int flags, mode_t mode) override {
        if (flags & (O_WRONLY | O_RDWR | O_CREAT)) {
            errno = EROFS;
            return -1;
        }
        return FileCalls::open(path, flags, mode);
    }
    int rename(const char*, const char*) override {
        errno = EROFS;
        return -1;
    }
    int unlink(const char*) override {
        errno = EROFS;
        return -1;
    }
};

struct HostileCase {
    const char* name;
    // Spoils the folder that holds two good photos (0001, 0002).
    std::function<void()> spoil;
    // What the log says of it.
    const char* said;
    // Whether a new photo can still be kept (the good ones always show).
    bool keeps = true;
};

class HostileAlbumTest : public AlbumTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileAlbumTest, TheGameGoesOnAndTheOtherPhotosShow) {
    const HostileCase& c = GetParam();
    OpenTitle();
    Take(1);
    Take(0);
    c.spoil();
    AlbumScreen* album = OpenAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(game.hasLine("album show 2")) << "the two good photos, nothing else";
    for (engine::Sprite* thumbnail : album->thumbnails) EXPECT_NE(thumbnail, nullptr);
    // The album still takes pictures, or says why not, and plays on.
    {
        std::unique_ptr<engine::FaultyFileCalls> faults;
        std::unique_ptr<ReadOnlyFiles> readOnly;
        if (std::string(c.name) == "full") {
            faults = std::make_unique<engine::FaultyFileCalls>();
            faults->failAll(engine::FileCall::Write, engine::FileFault::NoSpace);
        } else if (std::string(c.name) == "readonly") {
            readOnly = std::make_unique<ReadOnlyFiles>();
        }
        const AlbumPhoto photo = Take(0);
        EXPECT_EQ(photo.empty(), !c.keeps) << c.name;
    }
    EXPECT_TRUE(game.hasLine(std::string("log album ") + c.said)) << c.name;
    game.stepSeconds(1);
    game.tapOn(album->frames[0]);
    EXPECT_TRUE(album->ShowsLarge());
}

std::string Folder() { return AlbumFolder(); }

INSTANTIATE_TEST_SUITE_P(
    Folders, HostileAlbumTest,
    ::testing::Values(
        HostileCase{"folder", [] { fs::create_directories(Folder() + "0005-camera.png/inside"); },
                    "0005-camera.png skipped: a folder"},
        HostileCase{"link",
                    [] {
                        fs::copy_file(Folder() + "0002-camera.png", Folder() + "../elsewhere.png");
                        fs::create_symlink(Folder() + "../elsewhere.png", Folder() + "0006-camera.png");
                    },
                    "0006-camera.png skipped: a link"},
        HostileCase{"truncated",
                    [] {
                        fs::copy_file(Folder() + "0002-camera.png", Folder() + "0007-camera.png");
                        fs::resize_file(Folder() + "0007-camera.png", fs::file_size(Folder() + "0007-camera.png") / 2);
                    },
                    "0007-camera.png skipped: cannot be decoded"},
        HostileCase{"huge",
                    [] {
                        testsupport::WriteFile(Folder() + "0008-camera.png", testsupport::makePng(30000, 30000, 8, 8));
                        // Its thumbnail claims the same.
                        testsupport::WriteFile(Folder() + "thumbs/0008-camera.png",
                                               testsupport::makePng(30000, 30000, 8, 8));
                    },
                    "0008-camera.png skipped: 30000x30000 is larger than any photo of the album"},
        HostileCase{"foreign",
                    [] {
                        for (int i = 0; i < 1000; ++i)
                            testsupport::WriteFile(Folder() + "note-" + std::to_string(i) + ".png",
                                                   testsupport::bytesOf("not a picture"));
                    },
                    "1000 files skipped: not the album's own"},
        HostileCase{"readonly", [] {}, "0003-camera.png not kept: ", false},
        HostileCase{"full", [] {}, "0003-camera.png not kept: ", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
