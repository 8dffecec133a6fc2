#pragma once
// A picture file read back for pixel checks (window screenshots, captures). Pixels are 8-bit
// RGB. `Top`/`CountTop` count rows from the top, as on screen; `At`/`CountAt` from the bottom,
// as the engine counts them.
#include <stb/stb_image.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct Rgb {
    int r, g, b;
};

inline bool Within(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool Load(const std::filesystem::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
        stbi_image_free(data);
        return true;
    }

    Rgb Top(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    Rgb At(int x, int y) const { return Top(x, height - 1 - y); }

    // Pixels in [x0, x1) x [y0, y1) for which match(r, g, b) holds: how many, and their mean
    // column and row (-1 when none).
    template <class F>
    int CountTop(int x0, int x1, int y0, int y1, F match, double* meanX = nullptr, double* meanY = nullptr) const {
        return Count(x0, x1, y0, y1, match, meanX, meanY, false);
    }
    template <class F>
    int CountAt(int x0, int x1, int y0, int y1, F match, double* meanX = nullptr, double* meanY = nullptr) const {
        return Count(x0, x1, y0, y1, match, meanX, meanY, true);
    }
    // Pixels of the whole picture within tolerance of a colour.
    int CountNear(Rgb c, int tolerance = 12) const {
        return CountTop(0, width, 0, height, [&](int r, int g, int b) { return Within({r, g, b}, c, tolerance); });
    }

private:
    template <class F>
    int Count(int x0, int x1, int y0, int y1, F match, double* meanX, double* meanY, bool fromBottom) const {
        int n = 0;
        double sx = 0, sy = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = fromBottom ? At(x, y) : Top(x, y);
                if (!match(p.r, p.g, p.b)) continue;
                ++n;
                sx += x;
                sy += y;
            }
        if (meanX) *meanX = n ? sx / n : -1;
        if (meanY) *meanY = n ? sy / n : -1;
        return n;
    }
};

}  // namespace testsupport
