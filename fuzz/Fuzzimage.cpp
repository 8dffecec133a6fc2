// Any bytes as a picture file.
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Registration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Log::Capture quiet;
    quiet.Clear();
    engine::Texture2D tex(1, 1);
    if (tex.LoadImage(data, size)) {
        // The width is widened before the multiplication, so the product is not worked out in 32
        // bits: 65536 by 65536 counts as 4294967296 pixels and can't wrap to a small number.
        if (static_cast<size_t>(tex.width()) * tex.height() > engine::Texture2D::kDefaultMaxPixels) __builtin_trap();
        tex.EncodeToPNG();
    }
    return 0;
}
