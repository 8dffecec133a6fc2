/*
 * Keeps RGBA pictures in memory, reads them from PNG or JPEG bytes and writes them back. Rows are
 * stored bottom first while the codecs work top first, so decoding and encoding both flip them.
 * LoadImage goes from cheap checks to costly ones: signature, PNG chunk lengths, header size, then
 * the full decode, and touches the texture only after that succeeds. At startup two resource
 * loaders are registered for the same extensions; the sprite loader fetches its texture through
 * Resources and adds borders from an optional JSON file.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/render/Sprite.h"
#include "engine/render/StbImageDecode.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
// Maps a coordinate outside the picture to one inside it; size must be at least 1, which the
// constructor and Reinitialize ensure.
int WrapCoord(int v, int size, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp:
            return std::clamp(v, 0, size - 1);
        case TextureWrapMode::Mirror: {
            // One period is the picture followed by its reflection. With size 4, v = 5 gives m = 5
            // and returns 2, and v = -1 gives m = 7 and returns 0.
            int period = size * 2;
            int m = ((v % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::Repeat:
        default:
            // C++ keeps the sign in %, so size is added and the remainder taken again: with size
            // 4, -1 becomes 3.
            return ((v % size) + size) % size;
    }
}

// Write callback for stb, whose context is the output vector. One picture can arrive in several
// pieces, so each is appended.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// stb wants rows top first; ours run bottom first.
std::vector<uint8_t> TopDownBytes(const std::vector<Color32>& pixels, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Output row 0 is read from the last stored row: with height 3, y = 0 takes row 2.
        const Color32* row = &pixels[static_cast<size_t>(height - 1 - y) * width];
        uint8_t* dst = &out[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            dst[x * 4 + 0] = row[x].r;
            dst[x * 4 + 1] = row[x].g;
            dst[x * 4 + 2] = row[x].b;
            dst[x * 4 + 3] = row[x].a;
        }
    }
    return out;
}

// What a picture file's name says it holds.
Texture2D::ImageFormat FormatOfName(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png") return Texture2D::ImageFormat::Png;
    if (ext == ".jpg" || ext == ".jpeg") return Texture2D::ImageFormat::Jpeg;
    return Texture2D::ImageFormat::Unknown;
}

// True when every chunk of a PNG fits in the bytes that follow its header. The decoder sizes
// its buffer from the chunk lengths before reading them, so a few hundred bytes could otherwise
// make it ask for gigabytes.
bool PngChunksFit(const uint8_t* bytes, size_t size) {
    // The caller must have matched the eight-byte signature already; with fewer bytes, size - at
    // would wrap to a huge number.
    size_t at = 8;  // past the signature
    while (size - at >= 8) {
        // A chunk is a big-endian length, a four-byte type, the data and a four-byte checksum. The
        // length counts the data alone.
        const size_t length = (size_t{bytes[at]} << 24) | (size_t{bytes[at + 1]} << 16) | (size_t{bytes[at + 2]} << 8) |
                              size_t{bytes[at + 3]};
        const bool end = std::equal(bytes + at + 4, bytes + at + 8, "IEND");
        at += 8;
        // Compared with what is left rather than added to at, so the sum cannot overflow. A
        // 300-byte file claiming a chunk of 2,000,000,000 bytes fails here.
        if (length > size - at) return false;
        if (end) return true;
        at += length;
        // Moves at most to the end, so at never passes size and the subtraction in the loop
        // condition stays valid even when the checksum is cut short.
        at += std::min<size_t>(4, size - at);  // the checksum
    }
    return true;
}

// A file larger than this cannot be a picture the budget allows, even uncompressed.
constexpr size_t kMaxImageFileBytes = Texture2D::kDefaultMaxPixels * 4 + (1 << 20);

std::unique_ptr<Object> LoadTextureFile(const std::filesystem::path& file, const std::string& path) {
    std::error_code ec;
    // Asked before reading, so an oversized file is turned away without loading it into memory.
    // The limit comes to 68,157,440 bytes.
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxImageFileBytes) {
        Log::Error("Texture2D: " + file.string() + " is too large for a picture");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto named = FormatOfName(file);
    // The content must match the extension, so a JPEG renamed to .png is refused although
    // LoadImage could read it. An empty file has no known format and fails here for a .png or .jpg
    // name.
    if (Texture2D::FormatOf(bytes.data(), bytes.size()) != named) {
        Log::Error("Texture2D: " + file.string() + " does not hold the " +
                   (named == Texture2D::ImageFormat::Png ? "PNG" : "JPEG") + " picture its name says");
        return nullptr;
    }
    // The 1 x 1 size is a placeholder; LoadImage replaces it with the picture's own.
    auto tex = std::make_unique<Texture2D>(1, 1);
    if (!tex->LoadImage(bytes)) return nullptr;
    // The name is the last part of the resource path, so "ui/coin" becomes "coin".
    auto slash = path.find_last_of('/');
    tex->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return tex;
}

// Nine-slice borders of a picture, from "<name>.sprite.json" beside it: {"border": [l, b, r, t]}.
Vector4 SpriteBorder(const std::filesystem::path& picture) {
    // The stem drops the extension, so panel.png and panel.jpg in one folder would share
    // panel.sprite.json.
    std::filesystem::path meta = picture.parent_path() / (picture.stem().string() + ".sprite.json");
    std::error_code ec;
    // Most pictures need no settings, so a missing file means zero borders and is not logged.
    if (!std::filesystem::exists(meta, ec)) return Vector4::zero();
    auto json = ReadJsonFile(meta);
    if (!json || !json->is_object() || !json->contains("border") || !(*json)["border"].is_array() ||
        (*json)["border"].size() != 4) {
        Log::Error("Sprite settings '" + meta.string() + "': expected {\"border\": [left, bottom, right, top]}");
        return Vector4::zero();
    }
    const Json& b = (*json)["border"];
    // Negative or non-numeric entries become 0, so [4, -1, "x", 2] gives 4, 0, 0, 2.
    auto at = [&b](size_t i) { return b[i].is_number() ? std::max(0.0f, b[i].get<float>()) : 0.0f; };
    return Vector4(at(0), at(1), at(2), at(3));
}

std::unique_ptr<Object> LoadSpriteFile(const std::filesystem::path& file, const std::string& path) {
    // The texture is a resource of its own, so both loads share the pixels.
    auto* tex = Resources::Load<Texture2D>(path);
    // A sprite cannot exist without its texture, so a failed texture load ends this one too.
    if (!tex) return nullptr;
    auto sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                                 Vector2(0.5f, 0.5f), 100, SpriteBorder(file));
    if (sprite) sprite->name = tex->name;
    return sprite;
}
}  // namespace

// Both types take the same extensions, so the type asked for decides whether a file becomes a
// texture or a sprite.
ENGINE_STARTUP {
    Resources::RegisterLoader(typeid(Texture2D), {".png", ".jpg", ".jpeg"}, LoadTextureFile);
    Resources::RegisterLoader(typeid(Sprite), {".png", ".jpg", ".jpeg"}, LoadSpriteFile);
}

// The pixel list is sized from width_ and height_ after they are raised to 1, which works because
// the header declares them before pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0)) {}

// Does no range check, so callers must pass coordinates inside the picture. The cast comes first
// so that the product is computed as size_t.
size_t Texture2D::Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

Color32 Texture2D::GetPixel32(int x, int y) const {
    return pixels_[Index(WrapCoord(x, width_, wrapMode), WrapCoord(y, height_, wrapMode))];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (auto& p : pixels_) out.push_back(p);
    return out;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Writes do not follow wrapMode as reads do: x = -1 is dropped here, while GetPixel would wrap
    // it.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[Index(x, y)] = Color32(c);
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D.SetPixels: " + std::to_string(pixels.size()) + " pixels for a " + std::to_string(width_) +
                   "x" + std::to_string(height_) + " texture");
        return false;
    }
    for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Color32(pixels[i]);
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return false;
    }
    pixels_ = pixels;
    return true;
}

bool Texture2D::Reinitialize(int width, int height) {
    // Refused before any member changes, so a bad size leaves the picture intact.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::Error("Texture2D.Reinitialize: refused size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, Color32(0, 0, 0, 0));
    return true;
}

Texture2D::ImageFormat Texture2D::FormatOf(const uint8_t* bytes, size_t size) {
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes && size >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, bytes)) return ImageFormat::Png;
    if (bytes && size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool Texture2D::ImageSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    int channels = 0;
    // The decoder takes an int length, so a larger size has to be turned away before the cast. The
    // outputs count only when this returns true.
    if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX) || FormatOf(bytes, size) == ImageFormat::Unknown)
        return false;
    return engine_image_info(bytes, static_cast<int>(size), &width, &height, &channels) != 0;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes, size_t maxPixels) {
    return LoadImage(bytes.data(), bytes.size(), maxPixels);
}

bool Texture2D::LoadImage(const uint8_t* bytes, size_t size, size_t maxPixels) {
    if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        Log::Error("Texture2D.LoadImage: no image data");
        return false;
    }
    // stb reads many formats; only the two the game ships are taken.
    const ImageFormat format = FormatOf(bytes, size);
    if (format == ImageFormat::Unknown) {
        Log::Error("Texture2D.LoadImage: not a PNG or JPEG picture");
        return false;
    }
    // FormatOf has already matched the full signature here, which PngChunksFit depends on.
    if (format == ImageFormat::Png && !PngChunksFit(bytes, size)) {
        Log::Error("Texture2D.LoadImage: cannot decode image (a PNG chunk runs past the end of the file)");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    int len = static_cast<int>(size);
    if (!engine_image_info(bytes, len, &w, &h, &channels)) {
        Log::Error(std::string("Texture2D.LoadImage: not a readable image (") + engine_image_failure() + ")");
        return false;
    }
    // The pixel budget applies besides the side limit: 8192 x 4096 passes on its sides but has
    // 33,554,432 pixels, twice the default budget.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide ||
        static_cast<size_t>(w) * static_cast<size_t>(h) > maxPixels) {
        Log::Error("Texture2D.LoadImage: refused image of " + std::to_string(w) + "x" + std::to_string(h) +
                   " (at most " + std::to_string(maxPixels) + " pixels)");
        return false;
    }
    const char* why = "";
    unsigned char* data = engine_image_decode(bytes, len, &w, &h, &why);
    if (!data) {
        Log::Error(std::string("Texture2D.LoadImage: cannot decode image (") + why + ")");
        return false;
    }
    // The members change only from here on, so earlier failures leave the texture as it was.
    // width_ must be set before the loop, because Index multiplies by it.
    width_ = w;
    height_ = h;
    pixels_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Flips the rows: with h = 3, y = 0 reads decoded row 2.
        const unsigned char* row = data + static_cast<size_t>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x)
            pixels_[Index(x, y)] = Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
    }
    // The buffer belongs to the decoder and has to go back through its own free function.
    engine_image_free(data);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    auto raw = TopDownBytes(pixels_, width_, height_);
    // The last argument is the byte distance between rows, four bytes per pixel with no padding.
    if (!stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, raw.data(), width_ * 4)) {
        Log::Error("Texture2D.EncodeToPNG failed");
        // Some bytes may have been appended before the failure; clearing them keeps the promise of
        // an empty result.
        out.clear();
    }
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<uint8_t> out;
    auto raw = TopDownBytes(pixels_, width_, height_);
    // Quality 0 becomes 1 and 150 becomes 100. JPEG stores no alpha, so transparency is lost.
    if (!stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 4, raw.data(), std::clamp(quality, 1, 100))) {
        Log::Error("Texture2D.EncodeToJPG failed");
        out.clear();
    }
    return out;
}

}  // namespace engine
