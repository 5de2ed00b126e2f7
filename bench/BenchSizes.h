#pragma once
// The sizes a benchmark program runs at, from its command line: `--agents=100,400` is
// taken out of argv (before Google Benchmark reads the rest); without it, the defaults.
// A malformed list stops the program with a message and exit code 2.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<int> TakeSizes(int& argc, char** argv, std::string_view name, std::vector<int> defaults) {
    const std::string flag = "--" + std::string(name) + "=";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.substr(0, flag.size()) != flag) continue;
        std::vector<int> sizes;
        for (const char* p = argv[i] + flag.size(); *p;) {
            char* end = nullptr;
            long n = std::strtol(p, &end, 10);
            if (end == p || n <= 0 || n > 1000000 || (*end != ',' && *end != '\0')) {
                std::fprintf(stderr, "%s: expected %s followed by positive whole numbers separated by commas\n", argv[0],
                             flag.c_str());
                std::exit(2);
            }
            sizes.push_back(static_cast<int>(n));
            p = *end == ',' ? end + 1 : end;
        }
        if (sizes.empty()) {
            std::fprintf(stderr, "%s: %s needs at least one size\n", argv[0], flag.c_str());
            std::exit(2);
        }
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        return sizes;
    }
    return defaults;
}
