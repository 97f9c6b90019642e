// Layout previews for reviewers: each scene composed from the generated
// picture files at the places, anchors, scales and z-orders the game uses, in
// the scene layer's coordinates (before the screen fit). Landscape previews
// shade the strip above y 668 that the black band covers; portrait previews
// show the layer up to y 1154, where the band begins on screen.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "art.h"
#include "canvas.h"
#include "outputs.h"

namespace gen {

namespace {

// The anchor is a fraction of the picture's size, so 0.5, 0.5 is its middle and 0.5, 0 the middle
// of its lower edge. Opacity runs from 0 to 1, which is why values on the 255 scale are written as
// 150 / 255.
struct Opt {
    float ax = 0.5f, ay = 0.5f, sx = 1, sy = 1, rot = 0, opacity = 1;
    bool flip = false;
};

// Draws pictures as a tree of nodes. Each push adds a parent's transform to the stack, image()
// draws relative to the top one, and pop() goes back to the parent. What is drawn later covers
// what was drawn before, so the scene functions set the z-order by the order of their calls.
class Composer {
public:
    // One starting transform goes on the stack, so image() has a parent to read before anything is
    // pushed.
    Composer(Canvas& c, const std::string& dir, bool landscape) : c_(c), dir_(dir), landscape_(landscape) { stack_.push_back({}); }
    // The composer owns the cached surfaces, so pointers from picture() end with it. Files that
    // failed to load are held as null and skipped.
    ~Composer() {
        for (auto& e : cache_)
            if (e.second) SDL_FreeSurface(e.second);
    }
    bool landscape() const { return landscape_; }
    // Picks the landscape or the portrait value: L(713, 969) is 713 in a 1024x768 window and 969
    // in a 768x1024 one.
    float L(float l, float p) const { return landscape_ ? l : p; }
    float cx() const { return landscape_ ? 512 : 384; }
    // The portrait centre is that of the 1024 high window, not of the taller 1154 canvas the
    // preview is drawn on.
    float cy() const { return landscape_ ? 384 : 512; }

    // Loads each file once per composer. A failed load is remembered as null too, so callers must
    // check the result, and must not free it.
    SDL_Surface* picture(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        SDL_Surface* s = IMG_Load((dir_ + "/" + name).c_str());
        cache_[name] = s;
        return s;
    }
    // Read the product from the right: the anchor point moves to the origin, then the picture is
    // scaled, turned, placed at x, y and carried into the parent. A picture 100 wide with anchor
    // 0.5, 0 at (512, 0) thus starts at x 462. A missing picture counts as 0 by 0, so its children
    // are placed from x, y itself.
    Xf nodeTransform(const std::string& name, float x, float y, const Opt& o) {
        SDL_Surface* s = picture(name);
        float w = s ? float(s->w) : 0, h = s ? float(s->h) : 0;
        Xf m = stack_.back() * Xf::translate(x, y) * Xf::rotate(-o.rot) * Xf::scale(o.sx, o.sy) * Xf::translate(-o.ax * w, -o.ay * h);
        return m;
    }
    // A missing picture is left out without an error, so a gap in a preview can mean a file that
    // did not load.
    void image(const std::string& name, float x, float y, const Opt& o = {}) {
        SDL_Surface* s = picture(name);
        if (!s) return;
        Xf m = nodeTransform(name, x, y, o);
        // Mirrors inside the picture's own box, before anchor, scale and turn apply: with a width
        // of 100, x 0 goes to 100 and 100 to 0. The picture therefore keeps its place.
        if (o.flip) m = m * Xf::translate(float(s->w), 0) * Xf::scale(-1, 1);
        c_.drawImage(s, m, o.opacity);
    }
    // Children of an image node live in its own coordinates (lower-left origin).
    void pushImage(const std::string& name, float x, float y, const Opt& o = {}) { stack_.push_back(nodeTransform(name, x, y, o)); }
    // A design-window sized container placed by its lower-left corner.
    void pushContainer(float x, float y, float sx, float sy) {
        // Scales about the window's centre, not about the container's corner, so the centre lands
        // at x + cx(), y + cy() whatever the scale. A negative sx mirrors the content about the
        // vertical centre line.
        stack_.push_back(stack_.back() * Xf::translate(x + cx(), y + cy()) * Xf::scale(sx, sy) * Xf::translate(-cx(), -cy()));
    }
    // Every push needs exactly one pop; taking off the starting transform would leave image()
    // without a parent.
    void pop() { stack_.pop_back(); }
    // The menu button sits 55 in from the left and 55 below the window's top (768 - 55 = 713, 1024
    // - 55 = 969). The camera goes 105 below it, where makeup() puts its next button, so that
    // position and camera = true exclude each other.
    void topBar(float nextX, float nextY, bool camera = false) {
        image("setting_Menu.png", 55, L(713, 969));
        image("setting_next.png", nextX, nextY);
        if (camera) image("Setting_Camera.png", 55, L(608, 864));
    }

private:
    Canvas& c_;
    std::string dir_;
    bool landscape_;
    // The last entry maps the current parent's coordinates to the canvas.
    std::vector<Xf> stack_;
    std::map<std::string, SDL_Surface*> cache_;
};

// The pattern may hold one or two %d and no other conversions; with a single one, b is ignored.
// nm("MND_Panel%d_UI%d.png", 2, 2) gives MND_Panel2_UI2.png. Results are cut at 127 characters.
std::string nm(const char* pattern, int a, int b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// The numbers select picture files. Fields that default to 0 are optional layers, and 0 leaves
// them out. Those that default to 1 are drawn without a test, so they must keep a number that has
// a file.
struct Look {
    int hair = 1, bindi = 0, tikka = 0, nose = 0, ear = 0, neck = 0, eye = 1, lash = 1, shadow = 0, blush = 0, lips = 1, dress = 1;
};

// The positions are for the head at full size, as makeup() shows it; brideFullFigure() shrinks
// them through a container. Eye white and eyeball come first, so that SV_Character5 lies over them
// and the make-up over that. `full` only shifts the necklace.
void brideHeadLayers(Composer& k, const Look& l, bool full) {
    k.image("MV_EyeWhitePart.png", 401, 614);
    k.image(nm("MV_EyeballUsed%d.png", l.eye), 402, 617);
    k.image("SV_Character5.png", 396, 629);
    if (l.shadow) k.image(nm("MV_EyeShadow%d.png", l.shadow), 400, 614);
    k.image(nm("MV_EyeLash%d.png", l.lash), 402, 620);
    k.image(nm("MV_Lips%d.png", l.lips), 401, 461);
    if (l.blush) k.image(nm("MV_Blush%d.png", l.blush), 400, 491);
    // z-order 2 layers.
    if (l.neck) k.image(nm("MV_Necklace%d.png", l.neck), full ? 400 : 398, full ? 94 : 82);
    if (l.bindi) k.image(nm("MV_Bindi%d.png", l.bindi), 400, 679);
    // Hair comes after necklace and bindi and covers them where they overlap, while earrings, nose
    // ring and tikka stay on top of it.
    k.image(nm("MV_Hair%d.png", l.hair), 403, 468);
    if (l.ear) k.image(nm("MV_Earing%d.png", l.ear), 396, 481);
    if (l.nose) k.image(nm("MV_Nosering%d.png", l.nose), 487, 567);
    if (l.tikka) k.image(nm("MV_Tikka%d.png", l.tikka), 398, 810);
}

// The dress goes down first and the head over it. Both containers are popped at the end, so the
// caller's parent is current again.
void brideFullFigure(Composer& k, float x, float y, float sx, float sy, const Look& l) {
    k.pushContainer(x, y, sx, sy);
    k.image(nm("DV_Dress%d.png", l.dress), 406, 412);
    // The head is drawn at a quarter of its size. In portrait the centre (384, 512) moves to (354,
    // 790) within the figure, so the necklace at (400, 94) lands at (358, 685.5).
    k.pushContainer(-30, 278, 0.25f, 0.25f);
    brideHeadLayers(k, l, true);
    k.pop();
    k.pop();
}

// A head of 0 selects the first face and no head picture, any other value the second face with
// that picture over it. A neck of 0 draws nothing there, but the outfit is drawn without a test
// and needs a valid number. The neck picture comes last so that it lies over the outfit.
void groomFigure(Composer& k, float x, float y, float sx, float sy, int head, int neck, int outfit) {
    k.pushContainer(x, y, sx, sy);
    k.image(head ? "MD_Face2.png" : "MD_Face1.png", 356, 845);
    if (head) k.image(nm("MDV_Panel1_UI%d.png", head), 371, 949);
    k.image(nm("MDV_Panel3_UI%d.png", outfit), 366, 449);
    if (neck) k.image(nm("MDV_Panel2_UI%d.png", neck), 363, 728);
    k.pop();
}

void makeup(Composer& k) {
    k.image("makeup bg.png", k.cx(), k.cy());
    Look l;
    l.hair = 3; l.bindi = 2; l.tikka = 1; l.nose = 1; l.ear = 1; l.neck = 1; l.eye = 3; l.lash = 2; l.shadow = 2; l.blush = 1; l.lips = 2;
    k.image("SV_Character1.png", 400, 180);
    brideHeadLayers(k, l, false);
    // Anchored by its lower edge, the panel stands on the window's bottom and covers the part of
    // the figure behind it.
    k.image("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    k.image("Panel_Next.png", 718, 170);
    // The same arrow picture serves both sides: this one is mirrored and dimmed to about 0.59.
    k.image("Panel_Next.png", 49, 170, {.opacity = 150 / 255.0f, .flip = true});
    k.image("MV_panel_tools_1.png", 243, 90, {0.5f, 0});
    k.image("MV_panel_tools_2.png", 541, 90, {0.5f, 0});
    // The x is the window's width and the anchor the right edge, so the panel ends flush with the
    // window; its middle is 100 above the window's centre (384 + 100, 512 + 100).
    k.image("Makeup_panel.png", k.L(1024, 768), k.L(484, 612), {1, 0.5f});
    // Heights of items 1 to 3 from the top down, 180 apart.
    const float slots[3] = {789, 609, 429};
    for (int i = 1; i <= 3; ++i) k.image(nm("MV_panelItem_1_%d.png", i), 690, slots[i - 1]);
    k.image("Panel_Next.png", 695, 925, {.rot = -90, .opacity = 150 / 255.0f});
    k.image("Panel_Next.png", 695, 295, {.rot = 90});
    // Here the next button goes under the menu button at the left, not into the right corner as in
    // most other scenes.
    k.topBar(55, k.L(608, 864));
}

void dressup(Composer& k) {
    k.image("DV_Bg.png", k.cx(), k.cy());
    // Fields not set here keep their defaults, so this bride has no bindi, eye shadow or blush.
    Look l;
    l.dress = 2; l.hair = 6; l.tikka = 2; l.nose = 2; l.ear = 2; l.neck = 2; l.lips = 3;
    brideFullFigure(k, 0, 0, 1, 1, l);
    k.image("side panel.png", 0, k.L(384, 512), {0, 0.5f});
    k.image("MV_panel_tools_1.png", 124, 667);
    k.image("DV_Panel_item_2.png", 124, 387);
    k.image("Panel_Next.png", 120, 171, {.rot = 90});
    // The mirroring happens before the turn, so this arrow points the opposite way to the one at y
    // 171, just as the -90 turn does on the right-hand panel.
    k.image("Panel_Next.png", 120, 843, {.rot = 90, .opacity = 150 / 255.0f, .flip = true});
    // The right edge is placed 20 past the window (1024 + 20, 768 + 20), so a strip of that width
    // is cut off.
    k.image("side panel.png", k.L(1044, 788), k.L(384, 512), {1, 0.5f});
    k.image("DV_panelItem_2_1.png", 663, 660);
    k.image("DV_panelItem_2_2.png", 663, 380);
    k.image("Panel_Next.png", 665, 175, {.rot = 90});
    k.image("Panel_Next.png", 665, 843, {.rot = -90, .opacity = 150 / 255.0f});
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void groom(Composer& k) {
    k.image("MD_Bg.png", k.cx(), k.cy());
    // Head 2, neck 1, outfit 3: this draws the second face with MDV_Panel1_UI2, MDV_Panel2_UI1 and
    // MDV_Panel3_UI3.
    groomFigure(k, 0, 0, 1, 1, 2, 1, 3);
    k.image("side panel.png", 0, 511, {0, 0.5f});
    k.image("Panel_Next.png", 111, 110, {.rot = 90});
    k.image("Panel_Next.png", 111, 910, {.rot = -90, .opacity = 150 / 255.0f});
    k.image("MDV_Panel_item_1.png", 117, 669);
    k.image("MDV_Panel_item_2.png", 122, 299);
    k.image("side panel.png", k.L(1034, 778), 511, {1, 0.5f});
    k.image("MDV_Panel3_Thumb1.png", 655, 672);
    k.image("MDV_Panel3_Thumb2.png", 655, 332);
    k.image("Panel_Next.png", 650, 110, {.rot = 90});
    k.image("Panel_Next.png", 650, 910, {.rot = -90, .opacity = 150 / 255.0f});
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void photo(Composer& k) {
    k.image("PhotoShoot_Bkg1.png", k.cx(), k.cy());
    Look l;
    l.dress = 4; l.tikka = 3; l.neck = 4; l.ear = 3;
    // Bride and groom keep their full size and are moved apart, 100 to the left and 140 to the
    // right. The groom is drawn second and covers her where they meet.
    brideFullFigure(k, -100, 30, 1, 1, l);
    groomFigure(k, 140, 30, 1, 1, 1, 2, 1);
    k.topBar(k.L(969, 713), k.L(713, 969), true);
    // Continues the left column below the camera in the same steps of 105: 713, 608, 503 in
    // landscape and 969, 864, 759 in portrait.
    k.image("Photoshoot Next.png", 55, k.L(503, 759));
}

void wedding(Composer& k) {
    k.image("WV_Bg.png", k.cx(), k.cy());
    k.image("WV_Use_2_Item_1.png", 388, 585);
    Look l;
    l.dress = 1; l.tikka = 1; l.neck = 1; l.ear = 1;
    brideFullFigure(k, 110, 110, 0.65f, 0.65f, l);
    // The negative x scale turns the groom to face the other way. In portrait his face at (356,
    // 845) lands near (302, 828): 384 - 100 - 0.65 * (356 - 384) and 512 + 100 + 0.65 * (845 -
    // 512).
    groomFigure(k, -100, 100, -0.65f, 0.65f, 1, 1, 1);
    k.image("WV_Divo.png", 621, 364);
    k.image("WV_Use_1_Item_1.png", 297, 690);
    k.image("WV_Use_1_Item_1.png", 479, 670);
    k.image("WV_Use_4_Item_1.png", 476, 851);
    k.image("WV_Use_5_Item_1.png", 475, 724);
    // Back and front share one position and WV_Havan_1 is drawn between them, so it appears to
    // stand inside. Changing the order would break that.
    k.image("WV_Havanback.png", 379, 344);
    k.image("WV_Havan_1.png", 379, 354);
    k.image("WV_Havanfront.png", 379, 344);
    k.image("WV_kalash.png", 64, 195);
    k.image("WV_kalash.png", 704, 195);
    k.image("WV_kalash.png", 93, 476, {.sx = 0.75f, .sy = 0.75f});
    k.image("WV_kalash.png", 677, 476, {.sx = 0.75f, .sy = 0.75f});
    k.image("WV_Thal.png", 155, 299);
    k.image("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    // The anchor puts the point a fifth of the way up the tool at y 110.
    k.image("WV_PanelTool_1.png", k.L(512, 384), 110, {0.5f, 0.2f});
    k.topBar(k.L(969, 713), k.L(713, 969));
}

// Draws the whole wedding scene again and lays the picture over it, top buttons included.
void weddingPopup(Composer& k) {
    wedding(k);
    k.image("WV_Use_3_Item_1.png", k.cx(), k.cy());
}

void grihaPravesh(Composer& k) {
    k.image("GP_bg.png", k.cx(), k.cy());
    k.image("WV_Boy_1.png", 254, 560);
    k.image("WV_Girl_1.png", 464, 531);
    k.image("GP_panel.png", 660, 464, {0.5f, 0});
    // pushImage() draws nothing, so the panel is drawn by the call before it. Both calls need the
    // same position and anchor, or the items would drift off the panel.
    k.pushImage("GP_panel.png", 660, 464, {0.5f, 0});
    k.image("GP_PanelItem1.png", 113.5f, 358);
    k.image("GP_PanelItem2.png", 121, 151, {.opacity = 150 / 255.0f});
    k.pop();
    k.image("GP_LadyKalash1.png", 384, 112);
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void haldiMaking(Composer& k) {
    k.image("H_bg.png", k.cx(), k.cy());
    k.image("HMK_table.png", 381, 292);
    // The mixture and both haldi pictures go between the bowl and its upper part, which hides
    // whatever lies behind it.
    k.image("HMK_MainHaldiBowl.png", 381, 558);
    k.image("HMK_Mixture1.png", 386, 581, {.opacity = 0.35f});
    k.image("HMK_Haldi1.png", 432, 584);
    k.image("HMK_Haldi2.png", 325, 570);
    k.image("HMK_MainHaldiBowlUpper.png", 381, 558);
    k.image("HMK_spoon.png", 600, 655);
    k.image("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    // The first two places hold jars, built up in the loop; the last two are used by the items
    // drawn on their own after it.
    const float sx[4] = {131, 331, 502, 667}, sy[4] = {157, 157, 199, 211};
    for (int i = 0; i < 2; ++i) {
        // Only the back of the second jar is dimmed. The stack carries transforms but no opacity,
        // so the item and the jar's front are drawn at full strength.
        k.image("HMK_PanelJarBack.png", sx[i], sy[i], {.opacity = i ? 150 / 255.0f : 1});
        k.pushImage("HMK_PanelJarBack.png", sx[i], sy[i]);
        k.image(i ? "HMK_PanelItem2.png" : "HMK_PanelItem1.png", 95, 70);
        k.image("HMK_PanelJarFront.png", 95, 100);
        k.pop();
    }
    k.image("HMK_PanelItem3.png", sx[2], sy[2], {.opacity = 150 / 255.0f});
    k.image("HMK_PanelItem4.png", sx[3], sy[3], {.opacity = 150 / 255.0f});
    // The milk bottle while pouring, turned a quarter.
    k.image("HMK_Milk.png", 184, 679, {.rot = 90});
    // The three bottle pictures share the milk's position and turn, so they fit together, with the
    // milk beneath them.
    k.image("HMK_MilkBottle1.png", 184, 679, {.rot = 90});
    k.image("HMK_MilkBottle2.png", 184, 679, {.rot = 90});
    k.image("HMK_MilkBottle3.png", 184, 679, {.rot = 90});
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void haldi(Composer& k) {
    k.image("H_bg.png", k.cx(), k.cy());
    k.image("H_girl.png", 373, 612);
    k.image("H_haldi.png", 386, 601, {.opacity = 0.55f});
    k.image("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    // The bowl is built from layers again, here at 0.8: the sponge panel and the mixture must come
    // before the upper part of the bowl.
    k.image("HMK_MainHaldiBowl.png", k.L(512, 384), 132, {.sx = 0.8f, .sy = 0.8f});
    k.image("H_SpongePanel.png", k.L(512, 384), 153);
    k.image("HMK_Mixture4.png", k.L(512, 384), 151, {.sx = 0.8f, .sy = 0.8f});
    k.image("HMK_MainHaldiBowlUpper.png", k.L(512, 384), 132, {.sx = 0.8f, .sy = 0.8f});
    k.image("H_lefe.png", 420, 560, {.rot = 30});
    k.image("H_PanelLeaf.png", 464, 190);
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void mandap(Composer& k) {
    k.image("MND_bg.png", k.cx(), k.cy());
    // Positions for panels 1 to 6, read at index c - 1.
    const float dx[6] = {378, k.L(512, 384), 389, 388, 384, 391}, dy[6] = {250, 741, 470, 643, 447, 749};
    // The panels are drawn in two halves so that MND_Patti and the back kalash lie over panels 1
    // to 3 but under 4 to 6.
    for (int c = 1; c <= 3; ++c) k.image(nm("MND_Panel%d_UI%d.png", c, c), dx[c - 1], dy[c - 1]);
    k.image("MND_Patti.png", k.L(512, 384), k.L(484, 612));
    k.image("MND_BackKalash.png", k.L(512, 384), k.L(464, 592));
    for (int c = 4; c <= 6; ++c) k.image(nm("MND_Panel%d_UI%d.png", c, c), dx[c - 1], dy[c - 1]);
    k.image("MND_FrontKalash.png", k.L(512, 384), k.L(284, 412));
    k.image("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    const float tx[3] = {145, 385, 625};
    for (int t = 1; t <= 3; ++t) k.image(nm("MND_PanelTool%d.png", t), tx[t - 1], 178);
    // The arrows stand 40 in from either side: 1024 - 40 and 768 - 40 here, plain 40 for the
    // mirrored one.
    k.image("Panel_Next.png", k.L(984, 728), 280);
    k.image("Panel_Next.png", 40, 280, {.opacity = 150 / 255.0f, .flip = true});
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void doli(Composer& k) {
    k.image("D_Bg.png", k.cx(), k.cy());
    k.image("D_Back.png", k.L(512, 384), 476);
    // Drawn between D_Back and D_Front, so the front covers it; the other three parts go over the
    // front.
    k.image("D_Panel1_UI1.png", 384, 451);
    k.image("D_Front.png", k.L(512, 384), 476);
    k.image("D_Panel2_UI2.png", 386, 464);
    k.image("D_Panel4_UI4.png", 385, 636);
    k.image("D_Panel3_UI3.png", 376, 670);
    k.image("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    k.image("D_PanelTool1.png", 236, 198);
    k.image("D_PanelTool2.png", 536, 198);
    k.image("Panel_Next.png", 727, 170);
    k.image("Panel_Next.png", 32, 170, {.opacity = 150 / 255.0f, .flip = true});
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void ganesh1(Composer& k) {
    k.image("G_bg.png", k.cx(), k.cy());
    k.image("G_character.png", 375, 538);
    const float tx[7] = {383, 269, 306, 578, 486, 379, 531}, ty[7] = {418, 357, 299, 305, 282, 333, 338};
    for (int i = 1; i <= 7; ++i)
        if (i != 4) k.image(nm("GV1_UseItem%d.png", i), tx[i - 1], ty[i - 1]);
    k.image("GV1_UseItem4.png", tx[3], ty[3]);
    k.image("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    k.pushImage("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    // Inside the pushed panel, x and y count from the panel's lower-left corner, not from the
    // window's.
    k.image("GV1_PanelItem1.png", k.L(512, 384), 100, {0.5f, 0});
    k.pop();
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void ganesh2(Composer& k) {
    k.image("G_bg.png", k.cx(), k.cy());
    k.image("GV2_character.png", 386, 609);
    k.image("GV2_Rangoli.png", 386, 309);
    k.image("GV2_Kanku.png", 384, 736);
    k.image("GV2_Chokha.png", 384, 736);
    // The first two entries only fill the places of items 1 and 2, so that item i can be read at i
    // - 1. The loop starts at 3 and never uses them.
    const float tx[10] = {0, 0, 670, 610, 391, 384, 94, 159, 615, 679}, ty[10] = {0, 0, 279, 255, 651, 643, 323, 405, 346, 361};
    for (int i = 3; i <= 10; ++i) k.image(nm("GV2_UseItem%d.png", i), tx[i - 1], ty[i - 1]);
    const float drops[15][2] = {{405, 731}, {380, 814}, {358, 765}, {429, 744}, {337, 713}, {427, 705}, {321, 662}, {328, 617},
                                {378, 552}, {393, 615}, {446, 547}, {446, 616}, {462, 716}, {285, 588}, {300, 739}};
    for (auto& d : drops) k.image("Drop.png", d[0], d[1]);
    k.image("GV2_UseItem1.png", 286, 835, {.rot = 45});
    // The same two pictures a second time, now over GV2_UseItem7, which stands at (94, 323).
    k.image("GV2_Kanku.png", 93, 305);
    k.image("GV2_Chokha.png", 93, 305);
    k.image("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    k.pushImage("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    k.image("GV2_PanelItem2.png", k.L(512, 384), 155);
    k.pop();
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void ganesh3(Composer& k) {
    k.image("G_bg.png", k.cx(), k.cy());
    k.image("GV2_Rangoli.png", 386, 319);
    // The four items go between the back and front of the kundu, so its front hides their lower
    // layers where they overlap.
    k.image("GV3_KunduBack.png", 388, 430);
    k.image("GV3_UseItem1.png", 390, 497);
    k.image("GV3_UseItem2.png", 344, 554);
    k.image("GV3_UseItem3.png", 409, 507);
    k.image("GV3_UseItem4.png", 365, 507);
    k.image("GV3_KunduFront.png", 388, 430);
    k.image("GV3_Kanku.png", 391, 414);
    k.image("GV3_Chokha.png", 391, 414);
    k.image("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    k.pushImage("Panel.png", k.L(512, 384), 0, {0.5f, 0});
    SDL_Surface* icon = k.picture("GV3_PanelItem1.png");
    // The size is needed to place the bowls from the icon's middle; without the picture it counts
    // as 0.
    float iw = icon ? float(icon->w) : 0, ih = icon ? float(icon->h) : 0;
    // The icon's transform is pushed before the icon is drawn, so Bowl1 ends up behind it. Bowl2
    // follows in a second push after the icon and lies in front. Both sit 30 below the icon's
    // middle.
    k.pushImage("GV3_PanelItem1.png", k.L(512, 384), 158);
    k.image("GV3_Bowl1.png", iw / 2, ih / 2 - 30);
    k.pop();
    k.image("GV3_PanelItem1.png", k.L(512, 384), 158);
    k.pushImage("GV3_PanelItem1.png", k.L(512, 384), 158);
    k.image("GV3_Bowl2.png", iw / 2, ih / 2 - 30);
    k.pop();
    // Closes the panel, so the top buttons are placed in window coordinates again.
    k.pop();
    k.topBar(k.L(969, 713), k.L(713, 969));
}

void title(Composer& k) {
    k.image("MS_background.png", k.cx(), k.cy());
    k.image("MS_Title1.png", 176, k.L(718, 974), {0.4f, 1});
    k.pushImage("MS_play-button.png", 182, 561, {0.5f, 1});
    k.pop();
    SDL_Surface* play = k.picture("MS_play-button.png");
    if (play) {
        k.pushImage("MS_play-button.png", 182, 561, {0.5f, 1});
        // Half the button's width and height is its middle in its own coordinates, so the rays are
        // centred on it. The button is drawn afterwards and covers their centre.
        k.image("MS_rays.png", play->w / 2.0f, play->h / 2.0f);
        k.pop();
    }
    k.image("MS_play-button.png", 182, 561, {0.5f, 1});
    k.image("more apps.png", k.L(969, 713), k.L(713, 969));
    k.image("share.png", k.L(864, 608), k.L(713, 969));
    k.image("Sound-On.png", k.L(754, 498), k.L(713, 969));
}

void levels(Composer& k) {
    k.image("Levelbg.png", k.cx(), k.cy());
    k.image("LevelText5.png", 375, 753);
    k.image("Level5.png", 384, 412);
    k.image("LevelNext.png", k.L(924, 668), 150);
    k.image("LevelNext.png", 100, 150, {.flip = true});
    k.image("home.png", 55, k.L(713, 969));
}

void loading(Composer& k) {
    k.image("LoadingScreen.png", k.cx(), k.cy());
    k.image("LoadingText.png", k.L(487, 359), k.L(256, 341));
    // Three dots 15 apart: x 597, 612 and 627 in landscape, 469, 484 and 499 in portrait.
    for (int i = 0; i < 3; ++i) k.image("LoadingTextDot.png", k.L(597, 469) + 15 * i, k.L(247, 332));
}

}  // namespace

// Writes two pictures per scene, and `dir` must already exist. The first file that cannot be
// written stops the run with `error` set, leaving the earlier ones in place; a missing asset does
// not count as a failure.
bool writePreviews(const std::string& assetsDir, const std::string& dir, std::string& error) {
    struct Entry {
        // Also part of the file name, as in preview-makeup-landscape.png, so names must differ.
        const char* name;
        void (*draw)(Composer&);
    } scenes[] = {{"title", title},       {"level", levels},     {"loading", loading},    {"makeup", makeup},
                  {"dressup", dressup},   {"groom", groom},      {"photo", photo},        {"wedding", wedding},
                  {"wedding-popup", weddingPopup}, {"grihapravesh", grihaPravesh}, {"haldimaking", haldiMaking},
                  {"haldi", haldi},       {"mandap", mandap},    {"doli", doli},          {"ganesh1", ganesh1},
                  {"ganesh2", ganesh2},   {"ganesh3", ganesh3}};
    for (const Entry& e : scenes) {
        for (bool landscape : {true, false}) {
            int w = landscape ? 1024 : 768, h = landscape ? 768 : 1154;
            Canvas canvas(w, h);
            // Areas that no picture covers stay black.
            canvas.clear(kBlack);
            {
                // The inner block ends the composer, and frees its pictures, before the marks are
                // drawn. Each preview therefore loads its files afresh.
                Composer k(canvas, assetsDir, landscape);
                e.draw(k);
            }
            if (landscape) canvas.rect(0, 668, 1024, 768, rgb(0x000000, 0.6f));
            else canvas.rect(0, 1024, 768, 1026, rgb(0xff00ff, 0.6f));
            canvas.text(std::string(e.name) + (landscape ? " (landscape)" : " (portrait)"), 10, float(h - 16), 18, kWhite, Align::Left, true, 2,
                        kBlack);
            SDL_Surface* s = canvas.toSurface();
            std::string path = dir + "/preview-" + e.name + (landscape ? "-landscape.png" : "-portrait.png");
            bool ok = savePng(s, path);
            // The surface is freed before the result is looked at, so the failure path does not
            // leak it.
            SDL_FreeSurface(s);
            if (!ok) {
                error = "cannot write " + path;
                return false;
            }
        }
    }
    return true;
}

}  // namespace gen
