/*
 * Sorts the command line into options and positional words, and turns an operation's text argument
 * into a typed value. Options may stand anywhere, since they are taken out before the remaining
 * words are counted.
 */
#include "apps/tools/scene-tool/Arguments.h"

#include <charconv>
#include <locale>
#include <sstream>

namespace scenetool {

std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string* error) {
    Arguments out;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& a = words[i];
        // An option in last place has no value and falls through to the positional words.
        if (a == "--data" && i + 1 < words.size()) {
            out.dataDir = words[++i];
        } else if (a == "--seed" && i + 1 < words.size()) {
            const std::string& s = words[++i];
            uint32_t seed = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
            // The whole word must be used up: "12x" stops early, "-1" does not parse and
            // 4294967296 is out of range.
            if (ec != std::errc() || end != s.data() + s.size()) {
                *error = "--seed wants a whole number from 0 to 4294967295, not '" + s + "'";
                return std::nullopt;
            }
            out.seed = seed;
        } else {
            rest.push_back(a);
        }
    }
    const bool list = rest.size() == 2 && rest[0] == "list";
    // Five words are run, file, object, component and operation; a sixth is the argument.
    const bool run = (rest.size() == 5 || rest.size() == 6) && rest[0] == "run";
    if (!list && !run) {
        *error = "unknown command";
        return std::nullopt;
    }
    out.command = rest[0];
    out.file = rest[1];
    out.operation.assign(rest.begin() + 2, rest.end());
    return out;
}

std::any ParseOperationArgument(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    // A whole number too large for an int is read as a number, not wrapped.
    int i = 0;
    if (auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i); ec == std::errc() && end == s.data() + s.size())
        return i;
    // Numbers are read the same way whatever the locale says.
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    float f;
    // Reaching the end means nothing is left over: "1.5" gives a float, "1.5x" stays text.
    if (in >> f && in.eof()) return f;
    return s;
}

}  // namespace scenetool
