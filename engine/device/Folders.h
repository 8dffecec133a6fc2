#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where the game's files live. The executable configures the data folder and, from --save,
// the save folder; the rest follow the XDG base directories under the product's name.
// Save, cache and pictures folders are created when asked for.
class Folders {
public:
    Folders() = delete;

    // Empty paths take the defaults: data "./data", save $XDG_DATA_HOME/<product>
    // (else ~/.local/share/<product>), cache $XDG_CACHE_HOME/<product> (else ~/.cache/<product>).
    static void Configure(const std::filesystem::path& dataDir, const std::filesystem::path& saveDir,
                          const std::filesystem::path& cacheDir);

    static std::filesystem::path Data();
    static std::filesystem::path Save();
    static std::filesystem::path Cache();
    // The user's pictures folder: $XDG_PICTURES_DIR when absolute, else XDG_PICTURES_DIR from
    // user-dirs.dirs, else ~/Pictures. Not created.
    static std::filesystem::path UserPictures();
    // UserPictures() / <product>, created.
    static std::filesystem::path Pictures();

    // The product name made safe as one folder name.
    static std::string ProductFolderName();

    static void Reset();
};

}  // namespace engine
