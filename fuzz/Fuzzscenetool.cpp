// Any bytes as scene-tool's command line (words split at NUL bytes), and each word as an
// operation's argument.
#include <string>
#include <vector>

#include "apps/tools/scene-tool/Arguments.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words(1);
    for (char c : fuzz::Text(data, size)) {
        if (c == '\0') words.emplace_back();
        else words.back() += c;
    }
    std::string error;
    if (auto args = scenetool::ParseArguments(words, &error)) {
        if (args->command != "list" && args->command != "run") __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    for (const auto& word : words) scenetool::ParseOperationArgument(word);
    return 0;
}
