// The characters and set pieces, drawn in the coordinates where the game
// places them, so the same routine makes a scene layer, a thumbnail or a
// level-screen preview (under a transform).
#pragma once

#include "canvas.h"

namespace gen {

// --- the bride -------------------------------------------------------------------
// Her colours, for every picture of her and the miniatures of her parts.
inline const Col kBrideSkin = rgb(0xecb48c);
inline const Col kBrideSkinShade = rgb(0xd49470);
inline const Col kBrideLine = rgb(0x7a4530);

// Head layers in head coordinates (the makeup bust's scene coordinates).
// Variant 0 draws nothing.
struct BrideLook {
    int hair = 1, bindi = 0, tikka = 0, noseRing = 0, earrings = 0, necklace = 0;
    int eyeball = 1, eyeLash = 1, eyeShadow = 0, blush = 0, lips = 1, dress = 1;
    bool happy = false;
};
void brideBody(Canvas& c);
void brideFace(Canvas& c, bool happy = false);
void brideEyeWhites(Canvas& c);
void brideEyeballs(Canvas& c, int v);
void brideEyeShadow(Canvas& c, int v);
void brideEyeLash(Canvas& c, int v);
void brideLips(Canvas& c, int v);
void brideBlush(Canvas& c, int v);
void brideNecklace(Canvas& c, int v);
void brideBindi(Canvas& c, int v);
void brideHair(Canvas& c, int v);
void brideEarrings(Canvas& c, int v);
void brideNoseRing(Canvas& c, int v);
void brideTikka(Canvas& c, int v);
// The dress of the full figure, in the bride container's coordinates
// (portrait layout: the head container maps p to (258 + p.x/4, 662 + p.y/4)).
void brideDress(Canvas& c, int v);
// The thirteen head layers in their order; `fullFigure` moves the necklace
// to its full-figure place.
void brideHead(Canvas& c, const BrideLook& look, bool fullFigure);
void brideBust(Canvas& c, const BrideLook& look);
void brideFull(Canvas& c, const BrideLook& look);
// The full figure in the haldi pose and dress (elbows out, shins and feet
// bare), and the paste on her face, arms and feet, in the same coordinates.
void brideHaldi(Canvas& c);
void brideHaldiPaste(Canvas& c);

// --- the groom (groom container coordinates) ------------------------------------------
struct GroomLook {
    int headPiece = 0, neckPiece = 0, outfit = 0;
    bool happy = false;
};
void groomFace(Canvas& c, bool underTurban, bool happy = false);
void groomTurban(Canvas& c, int v);
void groomNeckPiece(Canvas& c, int v);
void groomOutfit(Canvas& c, int v);
void groomFull(Canvas& c, const GroomLook& look);

// --- set pieces (their own scene coordinates) ---------------------------------------
void ganeshIdol(Canvas& c, float x, float y, float h);  // (x, y) = centre
void doliBack(Canvas& c);
void doliFront(Canvas& c);
void doliDecoration(Canvas& c, int category, int design);
void mandapBase(Canvas& c);
void mandapBackKalash(Canvas& c);
void mandapFrontKalash(Canvas& c);
void mandapDecoration(Canvas& c, int category, int design);
void haldiBowlBack(Canvas& c, float x, float y, float s);
void haldiBowlFront(Canvas& c, float x, float y, float s);
void havanBack(Canvas& c);
void havanFront(Canvas& c);
void havanFlame(Canvas& c, int frame);
void houseFront(Canvas& c, float w, float h);

}  // namespace gen
