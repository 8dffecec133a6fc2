#pragma once
// A scratch folder that stands for a real one (the game's data or its resources) through links,
// in which a test replaces a few files with its own; removed again at the end of the test.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

class ResourceOverlay {
public:
    ResourceOverlay(const std::filesystem::path& real, const std::string& name)
        : real_(real), root_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        LinkEntries("");
    }
    ~ResourceOverlay() { std::filesystem::remove_all(root_); }
    ResourceOverlay(const ResourceOverlay&) = delete;
    ResourceOverlay& operator=(const ResourceOverlay&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The real file's text.
    std::string Read(const std::string& rel) const {
        std::ifstream in(real_ / rel);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // `rel` (as "Level/Level2.json") becomes a file of its own; the folders on its way become real
    // folders of links, so everything beside it stays the real thing.
    void Write(const std::string& rel, const std::string& content) {
        std::filesystem::path folder;
        for (const auto& part : std::filesystem::path(rel).parent_path()) {
            folder /= part;
            if (std::filesystem::is_symlink(root_ / folder)) {
                std::filesystem::remove(root_ / folder);
                LinkEntries(folder);
            }
        }
        std::filesystem::remove(root_ / rel);
        std::ofstream(root_ / rel) << content;
    }

private:
    void LinkEntries(const std::filesystem::path& folder) {
        std::filesystem::create_directories(root_ / folder);
        for (auto& entry : std::filesystem::directory_iterator(real_ / folder)) {
            const auto to = root_ / folder / entry.path().filename();
            if (entry.is_directory())
                std::filesystem::create_directory_symlink(entry.path(), to);
            else
                std::filesystem::create_symlink(entry.path(), to);
        }
    }
    std::filesystem::path real_, root_;
};

// A course file's text with its goal replaced: the root's "Goal" child (if any) goes, and with a
// non-empty `goal` a new one says it.
inline std::string CourseWithGoal(const std::string& course, const std::string& goal) {
    nlohmann::json doc = nlohmann::json::parse(course);
    auto& children = doc["children"];
    for (auto it = children.begin(); it != children.end();)
        it = it->value("name", "") == "Goal" ? children.erase(it) : it + 1;
    if (!goal.empty())
        children.push_back({{"name", "Goal"}, {"components", nlohmann::json::array({{{"type", "LevelGoal"}, {"text", goal}}})}});
    return doc.dump(1);
}

}  // namespace testsupport
