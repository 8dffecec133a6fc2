#pragma once
// scene-tool's command line, read apart from running it.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scenetool {

struct Operation {
    std::string object, component, method;
    std::optional<std::string> arg;
};

struct Arguments {
    bool help = false;
    std::string command;  // "list" or "run" (empty with help)
    std::string file;
    std::vector<Operation> operations;  // run: one or more, in order
    std::string dataDir;                // empty: the nearest folder above FILE holding Resources/
    std::optional<uint32_t> seed;
};

// The words read whole: nothing, with `error` saying what is wrong, when they are not a command
// the tool knows (an unknown option, a value missing, a surplus word, a seed out of range).
std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string* error);

// An operation's argument: true/false, a whole number, a number, else the text itself.
std::any ParseOperationArgument(const std::string& s);

}  // namespace scenetool
