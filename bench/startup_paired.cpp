// Start-up of the game beside the bare SDL2 + GL program (bare_window), measured in
// pairs in one run so both see the same machine load: each run is the wall time from
// launch to exit of `precinct --frames 1` (open, load the first scene, draw and present
// one frame, quit) and of `bare_window` (open, clear, present, quit). `--scene Menu` starts
// the game at that scene (the hub's first frame instead of the first scene's).
//
//   xvfb-run -a build/release/bench/startup_paired [--runs N] [--scene NAME] [--game PATH] [--bare PATH]
//
// Paths default to the programs of the same build (../app/precinct, ./bare_window).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds from spawn to exit; negative when the program could not run or failed.
double TimeRun(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int err = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (err != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    std::string game = (here / ".." / "app" / "precinct").lexically_normal().string();
    std::string bare = (here / "bare_window").string();
    int runs = 10;
    std::string scene;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (a == "--game" && i + 1 < argc) game = argv[++i];
        else if (a == "--bare" && i + 1 < argc) bare = argv[++i];
        else if (a == "--scene" && i + 1 < argc) scene = argv[++i];
        else {
            std::fprintf(stderr, "usage: startup_paired [--runs N] [--scene NAME] [--game PATH] [--bare PATH]\n");
            return 2;
        }
    }
    if (runs < 1) runs = 1;
    char dir[] = "/tmp/precinct-startup-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("startup_paired: mkdtemp");
        return 1;
    }
    std::vector<std::string> gameRun{game, "--frames", "1", "--data-dir", dir};
    if (!scene.empty()) gameRun.insert(gameRun.end(), {"--scene", scene});
    std::vector<double> g, b;
    // One unmeasured pair warms the page cache and the driver's shader cache.
    TimeRun({bare});
    TimeRun(gameRun);
    for (int i = 0; i < runs; ++i) {
        double tb = TimeRun({bare});
        double tg = TimeRun(gameRun);
        if (tb < 0 || tg < 0) {
            std::fprintf(stderr, "startup_paired: a run failed (%s: %s, %s: %s); is there a display?\n", bare.c_str(),
                         tb < 0 ? "failed" : "ok", game.c_str(), tg < 0 ? "failed" : "ok");
            fs::remove_all(dir);
            return 1;
        }
        b.push_back(tb);
        g.push_back(tg);
        std::printf("run %2d  bare %6.3f s  game %6.3f s  ratio %.2f\n", i + 1, tb, tg, tg / tb);
    }
    fs::remove_all(dir);
    double mb = Median(b), mg = Median(g);
    std::printf("median  bare %6.3f s  game %6.3f s  ratio %.2f  (min %.3f / %.3f)\n", mb, mg, mg / mb,
                *std::min_element(b.begin(), b.end()), *std::min_element(g.begin(), g.end()));
    return 0;
}
