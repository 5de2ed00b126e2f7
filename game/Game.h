#pragma once
// The front door between the engine and the game: the app and the tests put the game on
// the engine with RegisterGame, and the tests start each case from ResetGame.
#include <cstdint>

// The host the game talks to.
enum class GameHost {
    None,      // keep the installed one (tests install a recording host of their own)
    Desktop,   // the desktop plays the phone's host (a window or a headless run)
    Scripted,  // a scenario script sets the host's answers (--script)
};

// Everything the game adds to the engine: the component types of the engine and the
// game that content names, the scenario runner's hooks (panels, taps, texts,
// screenshots) with every folder's verbs and conditions, the name of the host's
// receiver, and then the host itself. The first part happens once per process; a later
// call only installs the host it names.
void RegisterGame(GameHost host);

// Straight into mission `level` (1-based, 1..10; --level): what choosing it in the level
// select records for the mission (Constants.level, BrawnManager.tempLevelId), then the
// mission scene "GamePlay". No brawn is spent.
void StartMission(int level);

// The bot plays (--autoplay): `level` 0 goes from the hub through the level select,
// 1..10 plays the mission StartMission entered. It asks the app to quit when the mission
// ends (0 won, 1 lost) after printing its summary line.
void StartAutoplay(int level, int loopSeconds = 0);
// The exit code of a run that ended: the loop's own, or 1 when the bot played and the
// run stopped before its mission ended (the bot then prints its summary as unfinished).
int FinishAutoplay(int loopExitCode);

// A fresh start for the next test, as if the process had just begun: every object,
// routine, scene and the time of the engine (eng::Runtime::Reset) with no build list or
// scene loader installed, the random numbers
// (seeded with `seed`), a fresh in-memory preference store, the system clock and
// culture, no host; and the game's statics: Constants, the economy's caches, the
// language choice, the panel registry and the bridge's parked handlers.
void ResetGame(uint64_t seed = 1);
