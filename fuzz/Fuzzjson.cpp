// Any bytes through the data-file reader; what it accepts must be walkable and writable again,
// and it must build what the JSON library's own parse builds.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Log::Capture quiet;
    quiet.Clear();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    nlohmann::json doc;
    const bool ok = engine::ParseJson(text, "fuzz", doc, &error);
    const nlohmann::json library = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // The library's parse knows no depth limit: only a document it builds may be refused, as too deep.
    if (ok ? library.is_discarded() || library != doc
           : !library.is_discarded() && error.find("nested deeper than") == std::string::npos)
        __builtin_trap();
    if (ok) {
        std::string again = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        nlohmann::json back;
        if (!engine::ParseJson(again, "fuzz (written back)", back, &error)) __builtin_trap();
    }
    nlohmann::ordered_json ordered;
    engine::ParseJson(text, "fuzz", ordered, &error);
    return 0;
}
