/*
 * Registers the linked types before anything else, then parses the options and runs the game or
 * prints the usage.
 */
#include <iostream>

#include "apps/game/GameApp.h"
#include "engine/core/Registration.h"

int main(int argc, char** argv) {
    engine::RegisterLinkedTypes();
    std::string error;
    auto options = game::ParseOptions(argc, argv, &error);
    if (!options) {
        if (!error.empty()) std::cerr << "game: " << error << "\n";
        std::cerr << game::Usage();
        // Without an error message, ending here counts as success.
        return error.empty() ? 0 : 2;
    }
    return game::RunGame(*options);
}
