/*
 * Each condition edits the result list of the selector it points at, in place, so several
 * conditions run on one selector narrow the same list in turn and leave what passes all of them.
 * The base class holds the link to the selector and the shared steps: BeginCull opens a pass and
 * Keep applies a test to the entries. The subclasses add their criteria as plain fields, and most
 * of them override CullResult to apply these. Removed entries are not remembered, so getting them
 * back means filling the selector's results again.
 */
#pragma once
// Filters of an ObjectSelector's results. Each removes the entries failing its tests; "except"
// lists remove what matches one value, "expect" lists keep what matches at least one (an empty
// list keeps everything). An entry of another kind than the filter's never matches.
#include <string>
#include <vector>

#include "engine/canvas/Text.h"
#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"
#include "world/tools/ObjectSelector.h"

namespace engine {
// Where these types are used below it is behind a pointer or Ref, so a declaration is enough; code
// that looks inside them has to include their own headers.
class Image;
class Material;
class Mesh;
class Renderer;
class Sprite;
class Texture2D;
}  // namespace engine

class SelectorCondition : public engine::Behaviour {
public:
    // May be empty: Keep then does nothing and BeginCull reports false.
    engine::Ref<ObjectSelector> targetSelector;

    // The editor's reset: the selector on the same object.
    virtual void Reset();
    void CullResultWithResearch();
    // Does nothing unless overridden. The transform and editor flag conditions inherit this
    // version, so calling it on them leaves the results as they are.
    virtual void CullResult() {}

    // Drops missing entries, then every entry that occurs again later (the last one stays).
    template <class T>
    static void CullDuplicateItems(std::vector<engine::Ref<T>>& list) {
        // Missing entries go first, since empty references would otherwise count as duplicates of
        // each other. The null test has to stand before IsAlive, which is called through the
        // reference.
        std::erase_if(list, [](const engine::Ref<T>& e) { return !e || !e->IsAlive(); });
        std::vector<engine::Ref<T>> kept;
        // An entry is kept only if no equal one follows: [A, B, A, C] becomes [B, A, C], because
        // the first A finds the second one further on. The survivors keep their order. The work
        // grows with the square of the list's length.
        for (size_t i = 0; i < list.size(); ++i) {
            bool later = false;
            // Starting at i + 1 keeps an entry from matching itself, and testing later in the loop
            // condition ends the search at the first match.
            for (size_t j = i + 1; j < list.size() && !later; ++j) later = list[j] == list[i];
            if (!later) kept.push_back(list[i]);
        }
        list = std::move(kept);
    }

    static void Reflect(engine::TypeInfo<SelectorCondition>& t);

protected:
    // Walks the results once, keeping the entries for which keep(entry) holds.
    template <class F>
    void Keep(F keep) {
        if (!targetSelector) return;
        // The test gets the raw pointer, which is null for an empty entry, so either BeginCull has
        // run before or the test must cope with null. It must not add to or remove from the
        // results itself, as the vector is being rearranged while it runs.
        std::erase_if(targetSelector->results, [&](const engine::Ref<engine::Component>& e) { return !keep(e.get()); });
    }
    // Common start of every CullResult: false without a selector; drops missing entries.
    bool BeginCull();
    // Runs the base reset, then names the kind of component this filter works on.
    void ResetWithType(const char* typeName);
};

class SelectorComponentCondition : public SelectorCondition {
public:
    // The kind is held as text, not as a C++ type, so a misspelt name is not caught when
    // compiling.
    std::string targetComponentName = "Collider";
    bool expectComponent = false;
    void Reset() override;
    void CullResult() override;
    bool CheckComponentWithRequire(engine::Component* target, const std::string& componentName, bool requireFlag) const;
    static void Reflect(engine::TypeInfo<SelectorComponentCondition>& t);
};

class SelectorImageCondition : public SelectorCondition {
public:
    std::vector<engine::Ref<engine::Sprite>> exceptSprites, expectSprites;
    void Reset() override;
    void CullResult() override;
    // Except values can be applied one per call, because removing matches of A and then matches of
    // B gives the same list as removing both at once.
    void CullObjectByExceptSprite(engine::Sprite* sprite);
    // Takes the whole list because expected values are alternatives. Keeping only A and then only
    // B would leave nothing of an entry that shows A, although A is in the list. The other expect
    // methods take lists for the same reason.
    void CullObjectByExpectSprite(const std::vector<engine::Ref<engine::Sprite>>& list);
    static void Reflect(engine::TypeInfo<SelectorImageCondition>& t);
};

class SelectorMeshFilterCondition : public SelectorCondition {
public:
    std::vector<engine::Ref<engine::Mesh>> exceptMeshs, expectMeshs;
    std::vector<std::string> selfExceptWords, selfExpectWords;
    bool requireSingleSubMesh = false, requireMultiSubMesh = false;
    void Reset() override;
    void CullResult() override;
    void CullSubMeshArrayLength();
    void CullObjectByExceptMesh(engine::Mesh* mesh);
    void CullObjectByExpectMesh(const std::vector<engine::Ref<engine::Mesh>>& list);
    void CullObjectByExceptSelfName(const std::string& word);
    void CullObjectByExpectSelfName(const std::vector<std::string>& list);
    static void Reflect(engine::TypeInfo<SelectorMeshFilterCondition>& t);
};

// Reset is inherited here, so a reset does only the base work and names no kind of component.
class SelectorNameCondition : public SelectorCondition {
public:
    std::vector<std::string> parentKeyWords, selfExceptWords, selfExpectWords;
    void CullResult() override;
    void CullObjectByParentName(const std::vector<std::string>& list);
    void CullObjectByExceptSelfName(const std::string& word);
    void CullObjectByExpectSelfName(const std::vector<std::string>& list);
    static void Reflect(engine::TypeInfo<SelectorNameCondition>& t);
};

class SelectorRendererCondition : public SelectorCondition {
public:
    std::vector<engine::Ref<engine::Material>> exceptMaterials, expectMaterials;
    std::vector<engine::Ref<engine::Texture2D>> exceptTextures, expectTextures;
    // Shaders go by name.
    std::vector<std::string> exceptShaders, expectShaders;
    bool requireSingleMatetrial = false, requireMultiMatetrial = false;
    // One property name serves both texture lists; textures held under two different properties
    // need two filters.
    std::string texturePropertyName = "_MainTex";
    void Reset() override;
    void CullResult() override;
    void CullMaterialArrayLength();
    void CullObjectByExceptMaterial(engine::Material* material);
    void CullObjectByExpectMaterial(const std::vector<engine::Ref<engine::Material>>& list);
    void CullObjectByExceptTexture(const std::string& propertyName, engine::Texture2D* texture);
    void CullObjectByExpectTexture(const std::string& propertyName, const std::vector<engine::Ref<engine::Texture2D>>& list);
    void CullObjectByExceptShader(const std::string& shader);
    void CullObjectByExpectShader(const std::vector<std::string>& list);
    // The three Contain helpers are static and get what they look for as arguments, so a renderer
    // can be tested without a filter object.
    static bool ContainTargetMaterial(const engine::Renderer* renderer, const engine::Material* material);
    static bool ContainTargetTexture(const engine::Renderer* renderer, const std::string& propertyName,
                                     const engine::Texture2D* texture);
    static bool ContainTargetShader(const engine::Renderer* renderer, const std::string& shader);
    static void Reflect(engine::TypeInfo<SelectorRendererCondition>& t);
};

class SelectorTagAndLayerCondition : public SelectorCondition {
public:
    std::vector<std::string> exceptTags, expectTags;
    // A mask holds any number of layers as bits, so one call covers a whole set, where tags need a
    // list: layers 8 and 10 together are 256 + 1024 = 1280.
    engine::LayerMask exceptLayers, expectLayers;
    void CullResult() override;
    void CullObjectByExceptTag(const std::string& tag);
    void CullObjectByExpectTag(const std::vector<std::string>& list);
    void CullObjectByExceptLayer(engine::LayerMask mask);
    void CullObjectByExpectLayer(engine::LayerMask mask);
    static void Reflect(engine::TypeInfo<SelectorTagAndLayerCondition>& t);
};

class SelectorTextCondition : public SelectorCondition {
public:
    // Fonts go by name.
    std::vector<std::string> exceptFonts, expectFonts;
    std::vector<engine::FontStyle> exceptFontsStyle, expectFontsStyle;
    void Reset() override;
    void CullResult() override;
    void CullObjectByExceptFont(const std::string& font);
    void CullObjectByExpectFont(const std::vector<std::string>& list);
    void CullObjectByExceptFontStyle(engine::FontStyle style);
    void CullObjectByExpectFontStyle(const std::vector<engine::FontStyle>& list);
    static void Reflect(engine::TypeInfo<SelectorTextCondition>& t);
};

// Has no CullResult of its own, so its tests are run by calling the method for the wanted axis.
// There is a single targetValue and a single flag for all of them; set both before each call when
// combining axes.
class SelectorTransformCondition : public SelectorCondition {
public:
    float targetValue = 0;
    int32_t flag = 0;
    void CullTranformLocalPositionX();
    void CullTranformLocalPositionY();
    void CullTranformLocalPositionZ();
    void CullTranformLocalRotationX();
    void CullTranformLocalRotationY();
    void CullTranformLocalRotationZ();
    void CullTranformLocalScaleX();
    void CullTranformLocalScaleY();
    void CullTranformLocalScaleZ();
    // flag 0: a == b, 1: a > b, -1: a < b; any other flag never holds.
    static bool CompareFloat(float a, float b, int flag);
    static void Reflect(engine::TypeInfo<SelectorTransformCondition>& t);

private:
    // Only declared here, so it can be used only where its body is visible, in the source file
    // that defines it.
    template <class F>
    void CullBy(F value);
};

// A marker with the base behaviour only.
class SelectorEditorFlagCondition : public SelectorCondition {
public:
    // Registers the base alone, as the class adds no fields of its own.
    static void Reflect(engine::TypeInfo<SelectorEditorFlagCondition>& t) { t.template base<SelectorCondition>(); }
};
