// The seven native entry points the host activity calls (JNI exports forward
// to these; the desktop host and the QA driver call them directly). They run
// on the engine's main thread.
#pragma once

namespace entry {

void callSetAppType(int appType);
void callScaleMyView(float ratio);
void callCheckFullScreenAdStatus();
void callCheckRewardedVideoAdStatus();
void callSetRewardedVideoClosed(bool closed);
void callSetRewardedVideoCompleted(bool completed);
void callBackOnKeyBack();

}  // namespace entry
