#pragma once
// scene-tool's command line, read apart from running it.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scenetool {

struct Arguments {
    std::string command;               // "list" or "run"
    std::string file;
    std::vector<std::string> operation;  // run: OBJECT COMPONENT OPERATION [ARG]
    std::string dataDir;               // empty: the nearest folder above FILE holding Resources/
    std::optional<uint32_t> seed;
};

// Nothing, with `error` saying why, when the words are not a command the tool knows.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string* error);

// An operation's argument: true/false, a whole number, a number, else the text itself.
std::any ParseOperationArgument(const std::string& s);

}  // namespace scenetool
