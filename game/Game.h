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

// A fresh start for the next test, as if the process had just begun: every object,
// routine, scene and the time of the engine (eng::Runtime::Reset) with no build list or
// scene loader installed, the random numbers
// (seeded with `seed`), a fresh in-memory preference store, the system clock and
// culture, no host; and the game's statics: Constants, the economy's caches, the
// language choice, the panel registry and the bridge's parked handlers.
void ResetGame(uint64_t seed = 1);
