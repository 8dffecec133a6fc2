#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace engine {

class Texture2D;

// A shader name and named values for it. "_Color" is the main colour and "_MainTex" the main
// texture (with its offset and scale). The window's renderer lights a material unless its
// shader's name contains "Unlit", or starts with "UI/" or "Sprites/"; a render queue of 2500 or
// more draws it blended after the opaque ones. With the keyword "_UV_WORLD" the main texture is laid
// by world position instead of the mesh's uvs (across the plane each face mostly lies in, in metres
// times the texture scale): surfaces of many meshes tile as one.
// Files: Resources/<path>.mat.json (or .json) =
//   {"shader": "Standard", "color": [1,0,0,1], "mainTexture": "Textures/Road",
//    "mainTextureOffset": [0,0], "mainTextureScale": [1,1], "renderQueue": 2000,
//    "colors": {"_EmissionColor": "#000000"}, "floats": {"_Glossiness": 0.5},
//    "vectors": {"_Wind": [1,0,0,0]}, "textures": {"_BumpMap": "Textures/RoadNormal"}, "keywords": ["_EMISSION"]}
class Material : public Object {
public:
    explicit Material(std::string shader = "Standard");
    std::string name;
    std::string shader;
    std::string GetName() const override { return name; }

    // -1 means the shader's own: 3000 when its name contains "Transparent" or "Fade", else 2000.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Texture2D* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture2D* t) { SetTexture("_MainTex", t); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 v) { SetTextureScale("_MainTex", v); }

    // Unset colours read white, floats 0, vectors zero, textures null, scales one.
    void SetColor(const std::string& property, const Color& c);
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v);
    float GetFloat(const std::string& property) const;
    void SetInt(const std::string& property, int v) { SetFloat(property, static_cast<float>(v)); }
    int GetInt(const std::string& property) const { return static_cast<int>(GetFloat(property)); }
    void SetVector(const std::string& property, const Vector4& v);
    Vector4 GetVector(const std::string& property) const;
    void SetTexture(const std::string& property, Texture2D* texture);
    Texture2D* GetTexture(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset);
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 scale);
    Vector2 GetTextureScale(const std::string& property) const;
    // Set on this material, or one every shader has ("_Color", "_MainTex").
    bool HasProperty(const std::string& property) const;

    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }

    static constexpr const char* kWorldUV = "_UV_WORLD";

    // Whether the window's renderer lights it (see above).
    bool IsLit() const;

    void CopyPropertiesFromMaterial(const Material& other);
    // A separate copy, named "<name> (Instance)" when asked.
    std::unique_ptr<Material> Clone(bool asInstance = false) const;

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }

    // The white "Default-Material" every renderer without one draws with.
    static Material* Default();

private:
    int renderQueue_ = -1;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, Ref<Texture2D>> textures_;
    std::map<std::string, Vector2> offsets_;
    std::map<std::string, Vector2> scales_;
    std::set<std::string> keywords_;
};

}  // namespace engine
