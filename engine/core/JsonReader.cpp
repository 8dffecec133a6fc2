/*
 * Turns text or a file into a JSON document, or refuses it with a message that says where and why.
 * ReadJsonFile loads the text through ReadTextFile and then joins ParseJson in Parse, which checks
 * size, then depth, and only then builds the document. Failures on this path end in Report, which
 * fills the caller's string or logs. The caller's document is assigned only after a complete
 * parse. JsonPath and ReadText stand apart as helpers for code that walks the finished document.
 */
#include "engine/core/JsonReader.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Interrupt.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Where(std::string_view text, std::size_t byte) {
    if (byte > text.size()) byte = text.size();
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Thrown to leave the parser when a quit is requested. It does not derive from std::exception, so
// it needs its own catch.
struct Stopped {};

// Returns false in both cases, so a caller can report and fail in one statement.
bool Report(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    else Log::Error(message);
    return false;
}

// Scans brackets outside strings; the parser itself would build any depth, but everything
// that walks the result afterwards recurses.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    // Returns the offset of the first bracket past the limit: with maxDepth 2, "[[[" gives 2.
    // Bracket kinds are not matched up, because the parser stops at a wrong or surplus closing
    // bracket anyway.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's own document builder, with a quit check at every value. Parsing with a callback
// instead would rescan each parent container after every value: quadratic in a long array.
template <class J>
class QuittableBuilder {
public:
    // `true` makes the library throw on a syntax error. Parse depends on that, as it does not look
    // at the result of sax_parse. The builder keeps a reference to `root`, which must outlive it.
    explicit QuittableBuilder(J& root) : dom_(root, true) {}
    bool null() { return Go() && dom_.null(); }
    bool boolean(bool v) { return Go() && dom_.boolean(v); }
    bool number_integer(typename J::number_integer_t v) { return Go() && dom_.number_integer(v); }
    bool number_unsigned(typename J::number_unsigned_t v) { return Go() && dom_.number_unsigned(v); }
    bool number_float(typename J::number_float_t v, const typename J::string_t& s) {
        return Go() && dom_.number_float(v, s);
    }
    bool string(typename J::string_t& v) { return Go() && dom_.string(v); }
    bool binary(typename J::binary_t& v) { return Go() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Go() && dom_.start_object(n); }
    bool key(typename J::string_t& v) { return Go() && dom_.key(v); }
    // Closing a container has no quit check, so a request that comes after the last value still
    // lets the finished document through.
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return Go() && dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return dom_.parse_error(at, token, e);
    }

private:
    // Throws instead of returning false: a false would end sax_parse quietly, and Parse would then
    // hand out a half-built document as a success.
    static bool Go() {
        if (Interrupt::Requested()) throw Stopped();
        return true;
    }
    // This type lives in the library's detail namespace, so a library upgrade can change it.
    nlohmann::detail::json_sax_dom_parser<J> dom_;
};

template <class J>
bool Parse(std::string_view text, std::string_view source, J& out, std::string* error, const JsonLimits& limits) {
    const std::string name(source.empty() ? "JSON text" : source);
    // Checked first, so that the depth scan never runs over an oversized text.
    if (text.size() > limits.maxBytes)
        return Report(error, name + ": " + std::to_string(text.size()) + " bytes is more than the " +
                                 std::to_string(limits.maxBytes) + " a data file may hold");
    if (std::size_t at = TooDeepAt(text, limits.maxDepth); at != std::string_view::npos)
        return Report(error, name + ": " + Where(text, at) + ": nested deeper than " +
                                 std::to_string(limits.maxDepth) + " levels");
    try {
        // Built in a local, so a failed or stopped parse leaves `out` untouched.
        J doc;
        QuittableBuilder<J> builder(doc);
        J::sax_parse(text.begin(), text.end(), &builder);
        out = std::move(doc);
        return true;
    } catch (const Stopped&) {
        return Report(error, name + ": reading stopped: the game is quitting");
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text repeats the byte offset; keep only its reason.
        std::string what = e.what();
        if (auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
        // The library counts bytes from 1 and Where from 0, so byte 5 becomes offset 4. The test
        // for zero keeps the subtraction from wrapping round.
        return Report(error, name + ": " + Where(text, e.byte ? e.byte - 1 : 0) + ": broken JSON: " + what);
    } catch (const std::exception& e) {
        // Takes what is not a parse_error, such as the library's out_of_range for a number like
        // 1e999. Since parse_error is also a std::exception, this handler has to stay last.
        return Report(error, name + ": " + e.what());
    }
}

// Escapes a key for use in a JSON Pointer, where "/" separates steps: "a/b~c" becomes "a~1b~0c".
// Going character by character keeps the "~" of a fresh "~1" from being escaped again.
std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

bool ParseJson(std::string_view text, std::string_view source, nlohmann::json& out, std::string* error,
               const JsonLimits& limits) {
    return Parse(text, source, out, error, limits);
}

// Same path as above for the document type that keeps object keys in file order.
bool ParseJson(std::string_view text, std::string_view source, nlohmann::ordered_json& out, std::string* error,
               const JsonLimits& limits) {
    return Parse(text, source, out, error, limits);
}

bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string* error, std::size_t maxBytes) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return Report(error, "cannot read " + file.string() + ": no such file");
    // Tested before opening, because opening a pipe could block.
    if (!std::filesystem::is_regular_file(status)) return Report(error, "cannot read " + file.string() + ": not a file");
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return Report(error, "cannot read " + file.string() + ": " + ec.message());
    // Refused before the resize below, so a huge file costs no memory.
    if (size > maxBytes)
        return Report(error, file.string() + ": " + std::to_string(size) + " bytes is more than the " +
                                 std::to_string(maxBytes) + " a data file may hold");
    // A plain C stream: no stream buffer to set up for a file read whole in one call.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return Report(error, "cannot read " + file.string());
    out.resize(static_cast<std::size_t>(size));
    // Cuts the text to what was really read, so a file that shrank after it was measured leaves no
    // trailing zero bytes. One that grew is read up to the measured size.
    out.resize(std::fread(out.data(), 1, out.size(), in.get()));
    return true;
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string* error,
                  const JsonLimits& limits) {
    std::string text;
    if (!ReadTextFile(file, text, error, limits.maxBytes)) return false;
    return Parse(text, file.string(), out, error, limits);
}

std::string JsonPath::Child(std::string_view parent, std::string_view key) {
    // Only the new key is escaped; `parent` is already a path. "/objects/0" with key "a/b" gives
    // "/objects/0/a~1b".
    return std::string(parent) + "/" + Escape(key);
}

std::string JsonPath::Index(std::string_view parent, std::size_t index) {
    return std::string(parent) + "/" + std::to_string(index);
}

bool ReadText(const nlohmann::json& object, const char* key, std::string& out) {
    // On a value that is not an object, find gives end(), so it counts as an absent field.
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace engine
