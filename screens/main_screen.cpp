#include "screens/main_screen.h"

#include <vector>

#include "app/activity_scene.h"
#include "app/game_application.h"
#include "app/game_state.h"
#include "app/grown_up_gate.h"
#include "app/helpers.h"
#include "app/kept_settings.h"
#include "app/language.h"
#include "app/languages.h"
#include "app/routes.h"
#include "bridge/bridge_class.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/render/texture.h"
#include "screens/loading_screen.h"
#include "screens/scene_pictures.h"
#include "styling/appearance.h"

using engine::director;
using engine::Vec2;

namespace {

constexpr unsigned int kForGood = 4294967295u;

// A duration in [low, low + width] seconds: r × width / 4294967295 + low,
// formed in double precision.
float DrawSeconds(double width, double low) {
    return static_cast<float>(static_cast<double>(engine::random32()) * width / 4294967295.0 + low);
}

// An angle in [1, 1 + width] degrees: r × width × 2^-32 + 1, single precision.
float DrawDegrees(float width) {
    return static_cast<float>(engine::random32()) * width * 0x1p-32f + 1.0f;
}

// The corner buttons' wobble: rotate-to t1 → a1, rotate-to t2 → -a2,
// rotate-to 1 s → 0, for good; durations from [0.2, 1.0] s.
void Wobble(engine::Node* button, float angleWidth) {
    const float t1 = DrawSeconds(0.8, 0.2);
    const float t2 = DrawSeconds(0.8, 0.2);
    const float a1 = DrawDegrees(angleWidth);
    const float a2 = DrawDegrees(angleWidth);
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::RotateTo::create(t1, a1), engine::RotateTo::create(t2, -a2), engine::RotateTo::create(1.0f, 0.0f)})));
}

}  // namespace

engine::Scene* MainScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainScreen* layer = create()) scene->addChild(layer);
    return scene;
}

MainScreen* MainScreen::create() {
    MainScreen* layer = new MainScreen();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MainScreen::~MainScreen() = default;

bool MainScreen::init() {
    if (!Layer::init()) return false;
    keyBackPopupAction = -1;
    ApplyScreenFit(this);
    AddBlackPartAtBottom(this);

    // Every visit starts a new bride; the groom's choices stay.
    ResetBrideSelections();

    background = createSprite(this, "MS_background.png", DesignCentre(), 0, 1, 1);

    // The title drops in from above the top edge while bouncing in place,
    // sways, now and then mirrors itself, and breathes.
    title = createSprite(this, "MS_Title1.png", ByOrientation(Vec2{176, 1718}, Vec2{176, 1974}), 0, 1, 1);
    title->runAction(engine::Repeat::create(engine::Sequence::create({engine::JumpBy::create(1.0f, {0, 0}, 30, 1)}),
                                            kForGood));
    title->setAnchorPoint({0.4f, 1.0f});
    title->runAction(engine::MoveBy::create(1.0f, {0, -1000}));
    title->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(1.5f, -5), engine::RotateTo::create(1.5f, 3)})));
    const float mirrorDelay = static_cast<float>(5 + engine::random32() % 11);
    title->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::DelayTime::create(mirrorDelay), engine::ScaleTo::create(0.5f, -1, 1),
                                  engine::ScaleTo::create(0.5f, 1)})));
    const float t1 = DrawSeconds(0.5, 0.5);
    const float t2 = DrawSeconds(0.5, 0.5);
    const float s1 = DrawSeconds(0.3, 0.8);
    const float s2 = DrawSeconds(0.2, 0.8);
    title->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(t1, s1), engine::ScaleTo::create(t2, s2)})));

    // The play button falls in from above and keeps swinging.
    playButton = createSprite(this, "MS_play-button.png", {60, 1190}, 0, 1, 1);
    playButton->setAnchorPoint({0.5f, 1.0f});
    playButton->runAction(engine::EaseElasticOut::create(engine::JumpTo::create(0.8f, {182, 561}, 50, 1), 0.8f));
    playButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(1.0f, -10), engine::RotateTo::create(1.0f, 10)})));
    playButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(1.3f, 1.0f), engine::ScaleTo::create(1.3f, 0.9f)})));

    const engine::Size playSize = playButton->getContentSize();
    rays = createSprite(playButton, "MS_rays.png", {playSize.width / 2, playSize.height / 2}, 0, 1, 1);
    rays->setLocalZOrder(-7);  // behind the button
    rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(6.0f, 360)));

    moreAppsButton = createSprite(this, "more apps.png", ByOrientation(Vec2{969, 713}, Vec2{713, 969}), 0, 1, 1);
    Wobble(moreAppsButton, 39);
    shareButton = createSprite(this, "share.png", ByOrientation(Vec2{864, 713}, Vec2{608, 969}), 0, 1, 1);
    Wobble(shareButton, 29);
    soundButton = createSprite(this, Music == 1 ? "Sound-On.png" : "Sound-OFF.png", DesignCentre(), 0, 1, 1);
    soundButton->setPosition(ByOrientation(Vec2{754, 713}, Vec2{498, 969}));
    Wobble(soundButton, 39);
    // Beside the sound switch: on its left in landscape, below it upright
    // (where the title's ribbon takes its left). Its sway is fixed, so the
    // title's random draws stay as they were.
    languageButton = createSprite(this, kLanguageButtonPicture, ByOrientation(Vec2{649, 713}, Vec2{498, 862}), 0, 1, 1);
    languageButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(1.2f, 12), engine::RotateTo::create(1.2f, -12)})));

    // The album, in the lower right corner, clear of the other buttons (and,
    // in landscape, below the band that hides the corner buttons). Its
    // breathing draws no random number, so every later draw stays the same.
    albumButton = createSprite(this, "MS_Album.png", ByOrientation(Vec2{944, 92}, Vec2{688, 96}), 0, 1, 1);
    albumButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1.1f, 1.08f), engine::ScaleTo::create(1.1f, 1.0f)})));

    // Emits nothing until the title is tapped.
    flowerParticle = engine::ParticleSystem::create("FlowerFolling5.plist");
    addChild(flowerParticle, 12);
    flowerParticle->setDuration(-1);
    flowerParticle->setPosition(181, 890);
    flowerParticle->stopSystem();
    flowerParticle->setSpeed(0.5f);
    flowerParticle->setPosVar({100, 100});

    RegisterTouchAfter(2.0f);
    return true;
}

void MainScreen::BusyFor(float seconds) {
    playButton->setOpacity(254);
    // The fade truncates, so the latch reopens only at its very end.
    playButton->runAction(engine::FadeIn::create(seconds));
}

bool MainScreen::onTouchBegan(engine::Touch* touch) {
    StoreTouchPoint(touch);
    if (playButton->getOpacity() != 255) return true;
    if (languageRow) {
        TouchLanguageRow();
        return true;
    }

    if (IsTouchOnNode(playButton, touchPoint)) {
        playButton->setOpacity(254);  // for good: the screen is leaving
        setParticle(this, touchPoint, false);
        playButton->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.2f, 0.5f), engine::ScaleTo::create(0.3f, 1.0f), engine::CallFunc::create([] {
                 director().replaceScene(LoadingScreen::createScene(kLevelScreenLevel, true), 1.0f);
             })}));
    } else if (IsTouchOnNode(moreAppsButton, touchPoint)) {
        TapButton();
        BusyFor(1.0f);
        TapEffect(moreAppsButton);
        // Leaving the game: only a grown-up goes on.
        AskGrownUp([] { BridgeClass::moreApps(); });
    } else if (IsTouchOnNode(shareButton, touchPoint)) {
        TapButton();
        BusyFor(1.0f);
        TapEffect(shareButton);
        AskGrownUp([this] { ShareScreen(); });
    } else if (IsTouchOnNode(albumButton, touchPoint)) {
        TapButton();
        playButton->setOpacity(254);  // for good: the screen is leaving
        setParticle(this, touchPoint, false);
        albumButton->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.2f, 0.8f), engine::ScaleTo::create(0.2f, 1.0f), engine::CallFunc::create([] {
                 director().replaceScene(LoadingScreen::createScene(kAlbumLevel, false), 1.0f);
             })}));
    } else if (IsTouchOnNode(soundButton, touchPoint)) {
        TapButton();
        BusyFor(0.5f);
        TapEffect(soundButton);
        ToggleSound();
    } else if (IsTouchOnNode(languageButton, touchPoint)) {
        TapButton();
        BusyFor(0.5f);
        TapEffect(languageButton);
        OpenLanguageRow();
    } else if (IsTouchOnNode(title, touchPoint) && title->getOpacity() == 255) {
        title->setOpacity(254);
        ParticlePos();
        // The fade-in at the end reopens the title's latch after 1.8 s.
        title->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.8f),
                                                   engine::ScaleTo::create(0.2f, 1.05f),
                                                   engine::ScaleTo::create(0.2f, 0.9f),
                                                   engine::ScaleTo::create(0.2f, 1.0f), engine::FadeIn::create(1.0f)}));
    }
    return true;
}

// The shared picture shows the title without the corner buttons and
// without the screen fit: neither its scale nor its downward shift in
// portrait, which would leave an empty strip at the top of the picture
// and cut off the bottom of the screen.
void MainScreen::ShareScreen() {
    const float scaleX = getScaleX();
    const float scaleY = getScaleY();
    const float y = getPositionY();
    moreAppsButton->setVisible(false);
    shareButton->setVisible(false);
    soundButton->setVisible(false);
    albumButton->setVisible(false);
    languageButton->setVisible(false);
    setScale(1.0f);
    setPositionY(0.0f);
    BridgeClass::shareImage();
    setScale(scaleX, scaleY);
    setPositionY(y);
    moreAppsButton->setVisible(true);
    shareButton->setVisible(true);
    soundButton->setVisible(true);
    albumButton->setVisible(true);
    languageButton->setVisible(true);
}

void MainScreen::ToggleSound() {
    engine::Audio& audio = director().audio();
    if (Music == 1) {
        Music = 0;
        soundButton->setTexture("Sound-OFF.png");
        audio.setBackgroundMusicVolume(kSilentVolume);
        audio.setEffectsVolume(kSilentVolume);
    } else {
        Music = 1;
        soundButton->setTexture("Sound-On.png");
        audio.setBackgroundMusicVolume(1.0f);
        audio.setEffectsVolume(1.0f);
    }
    KeepSoundSwitch();
}

void MainScreen::ParticlePos() {
    playSound("TitleTap.mp3");
    flowerParticle->resetSystem();

    // A closed loop around the title.
    const std::vector<Vec2> points = {{206, 745}, {31, 875}, {198, 960}, {352, 808}, {206, 745}};

    engine::ParticleSystem* burst = engine::ParticleSystem::create("ToolCompletion.plist");
    burst->setPosition(points.front());
    addChild(burst, 100);
    burst->setDuration(2.0f);
    burst->setScale(0.3f);
    // Full variance in every channel: the particles come in random colours.
    const engine::Color4F white{1, 1, 1, 1};
    burst->setStartColor(white);
    burst->setStartColorVar(white);
    burst->setEndColor(white);
    burst->setEndColorVar(white);
    burst->setTotalParticles(150);
    burst->setAutoRemoveOnFinish(true);
    burst->runAction(engine::CardinalSplineTo::create(2.0f, points, 1.0f));
}

bool MainScreen::IsAcceptingInput() const { return playButton && playButton->getOpacity() == 255; }

HintTarget MainScreen::WhatNext() { return TapHint(this, playButton); }

std::vector<const engine::Sprite*> MainScreen::FocusTargets() {
    // In reading order: the title and the corner buttons above, the
    // language button below the sound switch, play, the album at the foot.
    return {title, soundButton, shareButton, moreAppsButton, languageButton, playButton, albumButton};
}

void MainScreen::OpenLanguageRow() {
    if (languageRow) return;
    languageRow = engine::Node::create();
    addChild(languageRow, 200);
    const Vec2 centre = ByOrientation(Vec2{512, 470}, Vec2{384, 640});
    createSprite(languageRow, kLanguageRowPicture, centre, 0, 1, 1);
    languageNames.clear();
    for (int i = 0; i < kLanguageCount; ++i) {
        const Vec2 at{centre.x + (i - (kLanguageCount - 1) / 2.0f) * 120, centre.y};
        engine::Sprite* name = createSprite(languageRow, LanguageNamePicture(kLanguages[i].code), at, 1, 1, 1);
        // The language shown is marked as a chosen item is.
        if (i == CurrentLanguage()) name->setColor(kChosenTint);
        languageNames.push_back(name);
    }
}

void MainScreen::CloseLanguageRow() {
    if (!languageRow) return;
    languageRow->removeFromParent();
    languageRow = nullptr;
    languageNames.clear();
}

void MainScreen::TouchLanguageRow() {
    for (size_t i = 0; i < languageNames.size(); ++i) {
        if (!IsTouchOnNode(languageNames[i], touchPoint)) continue;
        TapItem();
        ChooseLanguage(static_cast<int>(i));
        return;
    }
    TapButton();
    CloseLanguageRow();
}

void MainScreen::ChooseLanguage(int index) {
    CloseLanguageRow();
    if (index == CurrentLanguage() || !ShowLanguage(index)) return;
    KeepLanguage();
    // The pictures every screen shares and the title's own, in the new
    // language: the title comes again once they are there (at once from
    // the disk; the page may fetch them first). Closed meanwhile.
    playButton->setOpacity(254);
    InstallScenePictures();
    engine::TextureCache::instance().prepare(ScenePictures("MainScreen"));
    schedule(
        [this] {
            if (!engine::TextureCache::instance().preparationArrived()) return;
            unschedule("language");
            director().replaceScene(MainScreen::createScene(), 0.5f);
        },
        "language", 0);
}

void MainScreen::onKeyReleased(int keyCode) {
    if (keyCode != engine::kKeyBack || playButton->getOpacity() != 255) return;
    if (languageRow) {
        CloseLanguageRow();
        return;
    }
    BusyFor(1.0f);
    BridgeClass::exitGameAdPopup();
}
