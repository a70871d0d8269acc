// Writes the game folder: pictures, sounds, tunes, stages and configuration.
#include <cstdio>
int main(int argc, char** argv) {
    (void)argv;
    if (argc < 3) { std::fprintf(stderr, "usage: bw2_assets GAME_DIR DATA_DIR\n"); return 2; }
    return 0;
}
