/*
 * Stores a material's named values in one map per kind and builds materials from JSON files. The
 * loader registered at startup reads the shader first, then the short keys such as "color", then
 * the per-kind maps, passing everything through the public setters. Getters fall back to a default
 * for a missing name, and the shader's name alone decides lighting and the automatic render queue.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Registration.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
// Takes an array of three or more numbers, or a string for the HTML colour parser. Every element
// is checked first, so the reads below meet numbers only. [1,0,0] gets alpha 1, while [1,0] is
// refused.
bool ReadColor(const Json& j, Color& out) {
    if (j.is_array() && j.size() >= 3) {
        for (auto& e : j)
            if (!JsonNumberAs<float>(e)) return false;
        out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f);
        return true;
    }
    return j.is_string() && ColorUtility::TryParseHtmlString(j.get<std::string>(), out);
}
// Entries past the fourth are ignored, and components the array lacks keep their default value.
Vector4 ReadVector(const Json& j) {
    Vector4 v;
    if (!j.is_array()) return v;
    for (size_t i = 0; i < 4 && i < j.size(); ++i)
        v[static_cast<int>(i)] = JsonNumberOr(j[i], 0.0f);
    return v;
}
// Accepts a plain path or {"$res": path}. Anything else gives null silently; only a path that
// fails to load is logged.
Texture2D* ReadTexture(const Json& j, const std::string& file) {
    std::string path = j.is_string() ? j.get<std::string>()
                       : j.is_object() && j.contains("$res") && j["$res"].is_string() ? j["$res"].get<std::string>()
                                                                                      : std::string();
    if (path.empty()) return nullptr;
    auto* t = Resources::Load<Texture2D>(path);
    if (!t) Log::Error("Material '" + file + "': no texture '" + path + "'");
    return t;
}

std::unique_ptr<Object> LoadMaterialFile(const std::filesystem::path& file, const std::string& path) {
    auto json = ReadJsonFile(file);
    if (!json || !json->is_object()) {
        Log::Error("Material '" + path + "' is not a JSON object");
        return nullptr;
    }
    const Json& j = *json;
    auto m = std::make_unique<Material>(j.value("shader", std::string("Standard")));
    auto slash = path.find_last_of('/');
    // The last part of the path becomes the name: "Props/Crate" gives "Crate".
    m->name = slash == std::string::npos ? path : path.substr(slash + 1);
    Color c;
    if (j.contains("color") && ReadColor(j["color"], c)) m->SetColor(c);
    if (j.contains("mainTexture")) m->SetMainTexture(ReadTexture(j["mainTexture"], path));
    if (j.contains("mainTextureOffset")) {
        Vector4 v = ReadVector(j["mainTextureOffset"]);
        m->SetMainTextureOffset(Vector2(v.x, v.y));
    }
    if (j.contains("mainTextureScale")) {
        Vector4 v = ReadVector(j["mainTextureScale"]);
        m->SetMainTextureScale(Vector2(v.x, v.y));
    }
    if (j.contains("renderQueue")) if (auto q = JsonNumberAs<int>(j["renderQueue"])) m->SetRenderQueue(*q);
    // Read after the short keys, so a "_Color" in this map replaces the value from "color".
    if (auto it = j.find("colors"); it != j.end() && it->is_object())
        for (auto& [k, v] : it->items()) {
            if (ReadColor(v, c)) m->SetColor(k, c);
            else Log::Warning("Material '" + path + "': unreadable colour " + k);
        }
    if (auto it = j.find("floats"); it != j.end() && it->is_object())
        for (auto& [k, v] : it->items())
            if (auto f = JsonNumberAs<float>(v)) m->SetFloat(k, *f);
    if (auto it = j.find("vectors"); it != j.end() && it->is_object())
        for (auto& [k, v] : it->items()) m->SetVector(k, ReadVector(v));
    // A texture that can't be loaded is still stored, as null, so HasProperty reports its name.
    if (auto it = j.find("textures"); it != j.end() && it->is_object())
        for (auto& [k, v] : it->items()) m->SetTexture(k, ReadTexture(v, path));
    if (auto it = j.find("keywords"); it != j.end() && it->is_array())
        for (auto& k : *it)
            if (k.is_string()) m->EnableKeyword(k.get<std::string>());
    return m;
}
}  // namespace

ENGINE_STARTUP {
    Resources::RegisterLoader(typeid(Material), {".mat.json", ".json"}, LoadMaterialFile);
}

Material::Material(std::string s) : name("New Material"), shader(std::move(s)) {}

// Any negative stored value means automatic. The match is case-sensitive and works anywhere in the
// name, so "Custom/TransparentGlass" gives 3000.
int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    bool transparent = shader.find("Transparent") != std::string::npos || shader.find("Fade") != std::string::npos;
    return transparent ? 3000 : 2000;
}

// rfind with position 0 matches only at the start, so "UI/Panel" is unlit but "Custom/UI/Panel" is
// lit.
bool Material::IsLit() const {
    return shader.find("Unlit") == std::string::npos && shader.rfind("UI/", 0) != 0 && shader.rfind("Sprites/", 0) != 0;
}

void Material::SetColor(const std::string& p, const Color& c) { colors_[p] = c; }
// This and the other getters use find, because operator[] would insert the name and change what
// HasProperty answers.
Color Material::GetColor(const std::string& p) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::white() : it->second;
}
void Material::SetFloat(const std::string& p, float v) { floats_[p] = v; }
float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetVector(const std::string& p, const Vector4& v) { vectors_[p] = v; }
Vector4 Material::GetVector(const std::string& p) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? Vector4::zero() : it->second;
}
void Material::SetTexture(const std::string& p, Texture2D* t) { textures_[p] = t; }
Texture2D* Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second.get();
}
void Material::SetTextureOffset(const std::string& p, Vector2 v) { offsets_[p] = v; }
Vector2 Material::GetTextureOffset(const std::string& p) const {
    auto it = offsets_.find(p);
    return it == offsets_.end() ? Vector2::zero() : it->second;
}
void Material::SetTextureScale(const std::string& p, Vector2 v) { scales_[p] = v; }
Vector2 Material::GetTextureScale(const std::string& p) const {
    auto it = scales_.find(p);
    return it == scales_.end() ? Vector2::one() : it->second;
}

// A name that has only a texture offset or scale does not count.
bool Material::HasProperty(const std::string& p) const {
    return p == "_Color" || p == "_MainTex" || colors_.count(p) || floats_.count(p) || vectors_.count(p) ||
           textures_.count(p);
}

// Replaces whole maps, so values set only on this material are lost. Name, shader and render queue
// stay as they are.
void Material::CopyPropertiesFromMaterial(const Material& o) {
    colors_ = o.colors_;
    floats_ = o.floats_;
    vectors_ = o.vectors_;
    textures_ = o.textures_;
    offsets_ = o.offsets_;
    scales_ = o.scales_;
    keywords_ = o.keywords_;
}

std::unique_ptr<Material> Material::Clone(bool asInstance) const {
    auto m = std::make_unique<Material>(shader);
    m->name = asInstance ? name + " (Instance)" : name;
    // Copied here because CopyPropertiesFromMaterial leaves it out. The raw value is taken, so an
    // automatic queue stays automatic in the copy.
    m->renderQueue_ = renderQueue_;
    m->CopyPropertiesFromMaterial(*this);
    return m;
}

// Every caller shares this one object, so a change to it shows wherever it is used. It is never
// deleted, which keeps it valid while other static objects are destroyed.
Material* Material::Default() {
    static Material* material = [] {
        auto* m = new Material("Standard");  // lives for the whole run
        m->name = "Default-Material";
        return m;
    }();
    return material;
}

}  // namespace engine
