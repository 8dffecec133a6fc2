#include "apps/tools/scene-tool/Arguments.h"

#include <charconv>
#include <locale>
#include <sstream>

namespace scenetool {

std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string* error) {
    Arguments out;
    std::vector<std::vector<std::string>> groups(1);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& a = words[i];
        if (a == "--help" || a == "-h") {
            Arguments help;
            help.help = true;
            return help;
        }
        if (a == "--data" || a == "--seed") {
            if (i + 1 >= words.size() || words[i + 1].starts_with("--")) {
                *error = a + " needs a value";
                return std::nullopt;
            }
            const std::string& value = words[++i];
            if (a == "--data") {
                out.dataDir = value;
                continue;
            }
            uint32_t seed = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size()) {
                *error = "--seed wants a whole number from 0 to 4294967295, not '" + value + "'";
                return std::nullopt;
            }
            out.seed = seed;
        } else if (a == "--") {
            groups.emplace_back();
        } else if (a.starts_with("--")) {
            *error = "unknown option " + a;
            return std::nullopt;
        } else {
            groups.back().push_back(a);
        }
    }
    std::vector<std::string>& first = groups.front();
    if (first.size() < 2) {
        *error = first.empty() ? "no command" : "no file";
        return std::nullopt;
    }
    out.command = first[0];
    out.file = first[1];
    first.erase(first.begin(), first.begin() + 2);
    if (out.command == "list") {
        if (groups.size() > 1 || !first.empty() || out.seed) {
            *error = "list takes a file (and --data) and nothing more";
            return std::nullopt;
        }
        return out;
    }
    if (out.command != "run") {
        *error = "unknown command '" + out.command + "'";
        return std::nullopt;
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& w = groups[g];
        if (w.size() != 3 && w.size() != 4) {
            *error = "operation " + std::to_string(g + 1) + " needs OBJECT COMPONENT OPERATION [ARG], not " +
                     std::to_string(w.size()) + " words";
            return std::nullopt;
        }
        Operation op{w[0], w[1], w[2], std::nullopt};
        if (w.size() == 4) op.arg = w[3];
        out.operations.push_back(std::move(op));
    }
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
    if (in >> f && in.eof()) return f;
    return s;
}

}  // namespace scenetool
