#pragma once
// What the buttons of the win, lose and pause panels do. Each sets the time scale back to
// 1 first; Next and Restart cost a brawn and open the brawn offer when there is none.
namespace OutcomeActions {
void Next();
void Restart();
void Home();

// The level Next moves to: one on, or mission 1 again past the last mission of the scene.
// `levelIndex` is 0-based (Constants.level), `levelId` 1-based (tempLevelId).
struct NextLevel {
    int levelIndex;
    int levelId;
};
NextLevel Advance(int levelIndex, int levelId, int missionsInScene);
}  // namespace OutcomeActions
