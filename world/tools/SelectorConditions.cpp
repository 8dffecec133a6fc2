/*
 * Narrows an ObjectSelector's results by the properties of the components or their objects. Most
 * conditions follow one path: CullResult calls BeginCull to drop null entries, then runs its
 * except filters and its expect filters, and each of them rewrites the shared list through Keep,
 * whose predicate returns true for entries that stay. An entry must survive the filters one after
 * another, while within one expect list a single match is enough. The transform condition instead
 * offers separate culls that are started one at a time.
 */
#include "world/tools/SelectorConditions.h"

#include <algorithm>
#include <cctype>

#include "core/helpers/ExtensityMethod.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using ExtensityMethodLibrary::ExtensityMethod;

namespace {
// An empty word is found in any text, so callers skip empty except words, which would otherwise
// drop everything. An empty expect word matches everything.
bool Contains(const std::string& text, const std::string& word) { return text.find(word) != std::string::npos; }
// Works byte by byte; the unsigned char cast is needed because toupper is undefined for negative
// char values.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// False for an empty list. The expect filters are therefore called only when their list has
// entries; otherwise an unset list would empty the results.
template <class T, class L>
bool AnyOf(const L& list, T pred) {
    return std::any_of(list.begin(), list.end(), pred);
}
}  // namespace

// ---- base ----------------------------------------------------------------------------------

void SelectorCondition::Reset() { targetSelector = GetComponent<ObjectSelector>(); }

// The derived Reset methods call this, so the base Reset is named explicitly to run just the
// selector lookup. The type name is set only when a selector was found on the object, and it makes
// the next search return components this condition can test.
void SelectorCondition::ResetWithType(const char* typeName) {
    SelectorCondition::Reset();
    if (targetSelector && typeName) targetSelector->targetTypeName = typeName;
}

// Searches again before culling, so the outcome does not depend on earlier culls. CullResult by
// itself narrows whatever is in the list, which lets several conditions be applied in turn.
void SelectorCondition::CullResultWithResearch() {
    if (!targetSelector) return;
    targetSelector->SearchType();
    CullResult();
}

// Has to come first in a CullResult: it reports whether there is a selector to work on, and clears
// null items so that the filters start from live entries.
bool SelectorCondition::BeginCull() {
    if (!targetSelector) return false;
    ExtensityMethod::ClearNullItem(targetSelector->results);
    return true;
}

void SelectorCondition::Reflect(TypeInfo<SelectorCondition>& t) {
    t.base<Behaviour>()
        .field("targetSelector", &SelectorCondition::targetSelector)
        .method("Reset", &SelectorCondition::Reset)
        .method("CullResultWithResearch", &SelectorCondition::CullResultWithResearch)
        .method("CullResult", &SelectorCondition::CullResult);
}

// ---- component -----------------------------------------------------------------------------

void SelectorComponentCondition::Reset() { ResetWithType("Transform"); }

// Looks on the target's game object, not only at the component itself. With requireFlag true,
// objects that have the named component pass; with false, those that lack it. A null target fails
// either way.
bool SelectorComponentCondition::CheckComponentWithRequire(Component* target, const std::string& componentName,
                                                           bool requireFlag) const {
    if (!target) return false;
    bool has = target->gameObject()->GetComponent(componentName) != nullptr;
    return requireFlag ? has : !has;
}

void SelectorComponentCondition::CullResult() {
    if (!BeginCull()) return;
    Keep([&](Component* c) { return CheckComponentWithRequire(c, targetComponentName, expectComponent); });
}

void SelectorComponentCondition::Reflect(TypeInfo<SelectorComponentCondition>& t) {
    t.base<SelectorCondition>()
        .field("targetComponentName", &SelectorComponentCondition::targetComponentName)
        .field("expectComponent", &SelectorComponentCondition::expectComponent);
}

// ---- image ---------------------------------------------------------------------------------

void SelectorImageCondition::Reset() { ResetWithType("Image"); }

// An entry that is no Image stays, since it cannot show the sprite. A null sprite drops the images
// that have none set.
void SelectorImageCondition::CullObjectByExceptSprite(Sprite* sprite) {
    Keep([&](Component* c) {
        auto* image = dynamic_cast<Image*>(c);
        return !image || image->sprite() != sprite;
    });
}

// Stricter than the except filter: an entry that is no Image is dropped. A null in the list
// matches images without a sprite.
void SelectorImageCondition::CullObjectByExpectSprite(const std::vector<Ref<Sprite>>& list) {
    Keep([&](Component* c) {
        auto* image = dynamic_cast<Image*>(c);
        return image && AnyOf(list, [&](const Ref<Sprite>& s) { return s.get() == image->sprite(); });
    });
}

// The except list wins: a sprite named in both lists is already gone when the expect filter runs.
// An empty expect list means no requirement.
void SelectorImageCondition::CullResult() {
    if (!BeginCull()) return;
    for (auto& s : exceptSprites) CullObjectByExceptSprite(s.get());
    if (!expectSprites.empty()) CullObjectByExpectSprite(expectSprites);
}

void SelectorImageCondition::Reflect(TypeInfo<SelectorImageCondition>& t) {
    t.base<SelectorCondition>()
        .field("exceptSprites", &SelectorImageCondition::exceptSprites)
        .field("expectSprites", &SelectorImageCondition::expectSprites);
}

// ---- mesh filter ---------------------------------------------------------------------------

namespace {
// The filter's shared mesh; `ok` false for an entry that is no mesh filter.
Mesh* SharedMesh(Component* c, bool& ok) {
    // Lets callers tell an entry of another type, where ok is false, from a mesh filter without a
    // mesh, where ok is true and the result is null.
    auto* f = dynamic_cast<MeshFilter*>(c);
    ok = f != nullptr;
    return f ? f->sharedMesh() : nullptr;
}
// Keeps entries by a single-or-multiple count requirement; both or neither set keep everything.
bool CountPasses(int count, bool single, bool multi) {
    // Equal flags mean no restriction. Otherwise single accepts counts of 0 and 1, and multi
    // starts at 2, so the two split the counts without a gap.
    if (single == multi) return true;
    return single ? count <= 1 : count > 1;
}
}  // namespace

void SelectorMeshFilterCondition::Reset() { ResetWithType("MeshFilter"); }

void SelectorMeshFilterCondition::CullSubMeshArrayLength() {
    // Without this return, the filter would still drop entries that are no mesh filter even though
    // no requirement is set.
    if (requireSingleSubMesh == requireMultiSubMesh) return;
    Keep([&](Component* c) {
        bool ok;
        Mesh* m = SharedMesh(c, ok);
        // A missing mesh counts as 0 sub-meshes: it passes the single requirement and fails the
        // multi one.
        return ok && CountPasses(m ? m->subMeshCount() : 0, requireSingleSubMesh, requireMultiSubMesh);
    });
}

// Compares by identity, so a copy of the mesh under the same name is not dropped. A null mesh
// drops filters that have none.
void SelectorMeshFilterCondition::CullObjectByExceptMesh(Mesh* mesh) {
    Keep([&](Component* c) {
        bool ok;
        Mesh* m = SharedMesh(c, ok);
        return !ok || m != mesh;
    });
}

// Drops entries that are no mesh filter, along with those whose mesh is not listed. A null list
// entry accepts filters without a mesh.
void SelectorMeshFilterCondition::CullObjectByExpectMesh(const std::vector<Ref<Mesh>>& list) {
    Keep([&](Component* c) {
        bool ok;
        Mesh* m = SharedMesh(c, ok);
        return ok && AnyOf(list, [&](const Ref<Mesh>& e) { return e.get() == m; });
    });
}

// Tests the name of the mesh, not of the game object, as a case-sensitive substring: "Rock" drops
// "Rock_01" but keeps "rock_01". A missing mesh has an empty name and stays.
void SelectorMeshFilterCondition::CullObjectByExceptSelfName(const std::string& word) {
    Keep([&](Component* c) {
        bool ok;
        Mesh* m = SharedMesh(c, ok);
        return !ok || !Contains(m ? m->name : std::string(), word);
    });
}

// One matching word is enough. A filter without a mesh has an empty name, so only an empty word
// can keep it.
void SelectorMeshFilterCondition::CullObjectByExpectSelfName(const std::vector<std::string>& list) {
    Keep([&](Component* c) {
        bool ok;
        Mesh* m = SharedMesh(c, ok);
        const std::string name = m ? m->name : std::string();
        return ok && AnyOf(list, [&](const std::string& w) { return Contains(name, w); });
    });
}

// The empty-word check matters: an empty except word is contained in each mesh name and would drop
// all mesh filters. The object lists need no such check, as they compare by identity.
void SelectorMeshFilterCondition::CullResult() {
    if (!BeginCull()) return;
    CullSubMeshArrayLength();
    for (auto& m : exceptMeshs) CullObjectByExceptMesh(m.get());
    if (!expectMeshs.empty()) CullObjectByExpectMesh(expectMeshs);
    for (auto& w : selfExceptWords)
        if (!w.empty()) CullObjectByExceptSelfName(w);
    if (!selfExpectWords.empty()) CullObjectByExpectSelfName(selfExpectWords);
}

void SelectorMeshFilterCondition::Reflect(TypeInfo<SelectorMeshFilterCondition>& t) {
    t.base<SelectorCondition>()
        .field("exceptMeshs", &SelectorMeshFilterCondition::exceptMeshs)
        .field("expectMeshs", &SelectorMeshFilterCondition::expectMeshs)
        .field("selfExceptWords", &SelectorMeshFilterCondition::selfExceptWords)
        .field("selfExpectWords", &SelectorMeshFilterCondition::selfExpectWords)
        .field("requireSingleSubMesh", &SelectorMeshFilterCondition::requireSingleSubMesh)
        .field("requireMultiSubMesh", &SelectorMeshFilterCondition::requireMultiSubMesh);
}

// ---- name ----------------------------------------------------------------------------------

void SelectorNameCondition::CullObjectByParentName(const std::vector<std::string>& list) {
    // Only the direct parent is tested, not higher ancestors. An object without a parent stays,
    // whatever the list says.
    Keep([&](Component* c) {
        if (!c) return false;
        Transform* parent = c->transform()->parent();
        if (!parent) return true;
        const std::string name = Upper(parent->gameObject()->name);
        // Both sides are upper-cased, so "wall" matches a parent called "BigWall".
        return AnyOf(list, [&](const std::string& w) { return Contains(name, Upper(w)); });
    });
}

// Works on the game object's name and ignores case, unlike the mesh name filter. Null entries are
// dropped rather than kept.
void SelectorNameCondition::CullObjectByExceptSelfName(const std::string& word) {
    Keep([&](Component* c) { return c && !Contains(Upper(c->gameObject()->name), Upper(word)); });
}

void SelectorNameCondition::CullObjectByExpectSelfName(const std::vector<std::string>& list) {
    Keep([&](Component* c) {
        if (!c) return false;
        const std::string name = Upper(c->gameObject()->name);
        return AnyOf(list, [&](const std::string& w) { return Contains(name, Upper(w)); });
    });
}

// The parent filter runs first, then the object's own name. With except "old" and expect "door",
// "Door_A" stays, while "OldDoor" goes at the except step and "Window" at the expect step.
void SelectorNameCondition::CullResult() {
    if (!BeginCull()) return;
    if (!parentKeyWords.empty()) CullObjectByParentName(parentKeyWords);
    for (auto& w : selfExceptWords)
        if (!w.empty()) CullObjectByExceptSelfName(w);
    if (!selfExpectWords.empty()) CullObjectByExpectSelfName(selfExpectWords);
}

void SelectorNameCondition::Reflect(TypeInfo<SelectorNameCondition>& t) {
    t.base<SelectorCondition>()
        .field("parentKeyWords", &SelectorNameCondition::parentKeyWords)
        .field("selfExceptWords", &SelectorNameCondition::selfExceptWords)
        .field("selfExpectWords", &SelectorNameCondition::selfExpectWords);
}

// ---- renderer ------------------------------------------------------------------------------

void SelectorRendererCondition::Reset() { ResetWithType("Renderer"); }

// True when at least one slot holds exactly this material. A null material matches an empty slot,
// so a null in the except list drops renderers with an unfilled slot.
bool SelectorRendererCondition::ContainTargetMaterial(const Renderer* renderer, const Material* material) {
    return renderer && AnyOf(renderer->sharedMaterials(), [&](const Ref<Material>& m) { return m.get() == material; });
}

// Checks one named texture property on each material and skips empty slots. A null texture matches
// a material for which GetTexture returns null.
bool SelectorRendererCondition::ContainTargetTexture(const Renderer* renderer, const std::string& propertyName,
                                                     const Texture2D* texture) {
    return renderer && AnyOf(renderer->sharedMaterials(), [&](const Ref<Material>& m) {
               return m && m->GetTexture(propertyName) == texture;
           });
}

// Shader names must be equal in full, case included; empty material slots never match.
bool SelectorRendererCondition::ContainTargetShader(const Renderer* renderer, const std::string& shader) {
    return renderer &&
           AnyOf(renderer->sharedMaterials(), [&](const Ref<Material>& m) { return m && m->shader == shader; });
}

// Counts material slots, including empty ones. A renderer with no slots passes the single
// requirement, as CountPasses accepts 0.
void SelectorRendererCondition::CullMaterialArrayLength() {
    if (requireSingleMatetrial == requireMultiMatetrial) return;
    Keep([&](Component* c) {
        auto* r = dynamic_cast<Renderer*>(c);
        return r && CountPasses(static_cast<int>(r->sharedMaterials().size()), requireSingleMatetrial, requireMultiMatetrial);
    });
}

// One matching slot is enough to drop the renderer, even if its other slots hold different
// materials. Entries that are no renderer stay.
void SelectorRendererCondition::CullObjectByExceptMaterial(Material* material) {
    Keep([&](Component* c) {
        auto* r = dynamic_cast<Renderer*>(c);
        return !r || !ContainTargetMaterial(r, material);
    });
}

// Keeps a renderer when one of its slots holds one of the listed materials; the other slots may
// hold anything.
void SelectorRendererCondition::CullObjectByExpectMaterial(const std::vector<Ref<Material>>& list) {
    Keep([&](Component* c) {
        auto* r = dynamic_cast<Renderer*>(c);
        return r && AnyOf(list, [&](const Ref<Material>& m) { return ContainTargetMaterial(r, m.get()); });
    });
}

void SelectorRendererCondition::CullObjectByExceptTexture(const std::string& propertyName, Texture2D* texture) {
    Keep([&](Component* c) {
        auto* r = dynamic_cast<Renderer*>(c);
        return !r || !ContainTargetTexture(r, propertyName, texture);
    });
}

// The property name applies to the whole list, so one condition can test one texture property
// only.
void SelectorRendererCondition::CullObjectByExpectTexture(const std::string& propertyName,
                                                          const std::vector<Ref<Texture2D>>& list) {
    Keep([&](Component* c) {
        auto* r = dynamic_cast<Renderer*>(c);
        return r && AnyOf(list, [&](const Ref<Texture2D>& t) { return ContainTargetTexture(r, propertyName, t.get()); });
    });
}

void SelectorRendererCondition::CullObjectByExceptShader(const std::string& shader) {
    Keep([&](Component* c) {
        auto* r = dynamic_cast<Renderer*>(c);
        return !r || !ContainTargetShader(r, shader);
    });
}

void SelectorRendererCondition::CullObjectByExpectShader(const std::vector<std::string>& list) {
    Keep([&](Component* c) {
        auto* r = dynamic_cast<Renderer*>(c);
        return r && AnyOf(list, [&](const std::string& s) { return ContainTargetShader(r, s); });
    });
}

// Runs material count, materials, textures and shaders in turn, each on what the previous step
// left. Both texture steps read texturePropertyName, and both do nothing while their lists are
// empty. Shader names need no check for empty words, because they are compared for equality and
// not as substrings.
void SelectorRendererCondition::CullResult() {
    if (!BeginCull()) return;
    CullMaterialArrayLength();
    for (auto& m : exceptMaterials) CullObjectByExceptMaterial(m.get());
    if (!expectMaterials.empty()) CullObjectByExpectMaterial(expectMaterials);
    for (auto& t : exceptTextures) CullObjectByExceptTexture(texturePropertyName, t.get());
    if (!expectTextures.empty()) CullObjectByExpectTexture(texturePropertyName, expectTextures);
    for (auto& s : exceptShaders) CullObjectByExceptShader(s);
    if (!expectShaders.empty()) CullObjectByExpectShader(expectShaders);
}

void SelectorRendererCondition::Reflect(TypeInfo<SelectorRendererCondition>& t) {
    t.base<SelectorCondition>()
        .field("exceptMaterials", &SelectorRendererCondition::exceptMaterials)
        .field("expectMaterials", &SelectorRendererCondition::expectMaterials)
        .field("exceptTextures", &SelectorRendererCondition::exceptTextures)
        .field("expectTextures", &SelectorRendererCondition::expectTextures)
        .field("exceptShaders", &SelectorRendererCondition::exceptShaders)
        .field("expectShaders", &SelectorRendererCondition::expectShaders)
        .field("requireSingleMatetrial", &SelectorRendererCondition::requireSingleMatetrial)
        .field("requireMultiMatetrial", &SelectorRendererCondition::requireMultiMatetrial)
        .field("texturePropertyName", &SelectorRendererCondition::texturePropertyName);
}

// ---- tag and layer -------------------------------------------------------------------------

void SelectorTagAndLayerCondition::CullObjectByExceptTag(const std::string& tag) {
    // Tags are matched as case-sensitive substrings: excluding "Enemy" also drops an object tagged
    // "EnemyBoss".
    Keep([&](Component* c) { return c && !Contains(c->gameObject()->tag, tag); });
}

void SelectorTagAndLayerCondition::CullObjectByExpectTag(const std::vector<std::string>& list) {
    Keep([&](Component* c) {
        return c && AnyOf(list, [&](const std::string& t) { return Contains(c->gameObject()->tag, t); });
    });
}

// Takes the whole mask at once, so several layers are excluded in a single pass, unlike tags,
// which take one pass each.
void SelectorTagAndLayerCondition::CullObjectByExceptLayer(LayerMask mask) {
    Keep([&](Component* c) { return c && !ExtensityMethod::IsInLayerMask(c->gameObject(), mask.value); });
}

void SelectorTagAndLayerCondition::CullObjectByExpectLayer(LayerMask mask) {
    Keep([&](Component* c) { return c && ExtensityMethod::IsInLayerMask(c->gameObject(), mask.value); });
}

// A mask of 0 selects no layer and is read as not set. Without that check, an unset expectLayers
// would leave nothing in the results.
void SelectorTagAndLayerCondition::CullResult() {
    if (!BeginCull()) return;
    for (auto& t : exceptTags)
        if (!t.empty()) CullObjectByExceptTag(t);
    if (!expectTags.empty()) CullObjectByExpectTag(expectTags);
    if (exceptLayers.value != 0) CullObjectByExceptLayer(exceptLayers);
    if (expectLayers.value != 0) CullObjectByExpectLayer(expectLayers);
}

void SelectorTagAndLayerCondition::Reflect(TypeInfo<SelectorTagAndLayerCondition>& t) {
    t.base<SelectorCondition>()
        .field("exceptTags", &SelectorTagAndLayerCondition::exceptTags)
        .field("expectTags", &SelectorTagAndLayerCondition::expectTags)
        .field("exceptLayers", &SelectorTagAndLayerCondition::exceptLayers)
        .field("expectLayers", &SelectorTagAndLayerCondition::expectLayers);
}

// ---- text ----------------------------------------------------------------------------------

void SelectorTextCondition::Reset() { ResetWithType("Text"); }

// Fonts are compared by their full name, so unlike the word filters no empty-string check is
// needed in CullResult. Entries that are no Text stay.
void SelectorTextCondition::CullObjectByExceptFont(const std::string& font) {
    Keep([&](Component* c) {
        auto* t = dynamic_cast<Text*>(c);
        return !t || t->font != font;
    });
}

// Requires an exact match with one listed font; an entry that is no Text is dropped here, though
// the except filter keeps it.
void SelectorTextCondition::CullObjectByExpectFont(const std::vector<std::string>& list) {
    Keep([&](Component* c) {
        auto* t = dynamic_cast<Text*>(c);
        return t && std::find(list.begin(), list.end(), t->font) != list.end();
    });
}

void SelectorTextCondition::CullObjectByExceptFontStyle(FontStyle style) {
    Keep([&](Component* c) {
        auto* t = dynamic_cast<Text*>(c);
        return !t || t->fontStyle != style;
    });
}

// When expectFonts is also set, entries that are no Text are already gone before this filter runs,
// so its leniency shows only without a font requirement.
void SelectorTextCondition::CullObjectByExpectFontStyle(const std::vector<FontStyle>& list) {
    // Here an entry that is missing or no text stays.
    Keep([&](Component* c) {
        auto* t = dynamic_cast<Text*>(c);
        return !t || std::find(list.begin(), list.end(), t->fontStyle) != list.end();
    });
}

void SelectorTextCondition::CullResult() {
    if (!BeginCull()) return;
    for (auto& f : exceptFonts) CullObjectByExceptFont(f);
    if (!expectFonts.empty()) CullObjectByExpectFont(expectFonts);
    for (auto s : exceptFontsStyle) CullObjectByExceptFontStyle(s);
    if (!expectFontsStyle.empty()) CullObjectByExpectFontStyle(expectFontsStyle);
}

void SelectorTextCondition::Reflect(TypeInfo<SelectorTextCondition>& t) {
    t.base<SelectorCondition>()
        .field("exceptFonts", &SelectorTextCondition::exceptFonts)
        .field("expectFonts", &SelectorTextCondition::expectFonts)
        .field("exceptFontsStyle", &SelectorTextCondition::exceptFontsStyle)
        .field("expectFontsStyle", &SelectorTextCondition::expectFontsStyle);
}

// ---- transform -----------------------------------------------------------------------------

bool SelectorTransformCondition::CompareFloat(float a, float b, int flag) {
    switch (flag) {
        case 0: return a == b;
        case 1: return a > b;
        case -1: return a < b;
        // An unknown flag matches nothing, so a cull with flag 2 would drop all entries.
        default: return false;
    }
}

// Shared by the nine axis culls: the lambda reads one number from the transform, which is compared
// with targetValue under flag. Entries that match are the ones kept. Running a second axis cull
// narrows the list further, so a range takes two runs, for example flag 1 with 0 and then flag -1
// with 10.
template <class F>
void SelectorTransformCondition::CullBy(F value) {
    Keep([&](Component* c) { return c && CompareFloat(value(c->transform()), targetValue, flag); });
}

// Position is relative to the parent, so children of different parents can pass with the same
// value while standing far apart.
void SelectorTransformCondition::CullTranformLocalPositionX() { CullBy([](Transform* t) { return t->localPosition().x; }); }
void SelectorTransformCondition::CullTranformLocalPositionY() { CullBy([](Transform* t) { return t->localPosition().y; }); }
void SelectorTransformCondition::CullTranformLocalPositionZ() { CullBy([](Transform* t) { return t->localPosition().z; }); }
// The rotation tests read the world rotation's angles, 0..360.
void SelectorTransformCondition::CullTranformLocalRotationX() { CullBy([](Transform* t) { return t->eulerAngles().x; }); }
// Because angles lie in 0..360, a turn of -10 degrees reads as 350; a negative targetValue cannot
// be matched with flag 0.
void SelectorTransformCondition::CullTranformLocalRotationY() { CullBy([](Transform* t) { return t->eulerAngles().y; }); }
void SelectorTransformCondition::CullTranformLocalRotationZ() { CullBy([](Transform* t) { return t->eulerAngles().z; }); }
// Scale is the object's own factor without its parents'. A targetValue of 0 with flag -1 keeps the
// objects mirrored on this axis.
void SelectorTransformCondition::CullTranformLocalScaleX() { CullBy([](Transform* t) { return t->localScale().x; }); }
void SelectorTransformCondition::CullTranformLocalScaleY() { CullBy([](Transform* t) { return t->localScale().y; }); }
void SelectorTransformCondition::CullTranformLocalScaleZ() { CullBy([](Transform* t) { return t->localScale().z; }); }

// The axis culls are registered as methods of their own because each is run by name, with
// targetValue and flag set beforehand.
void SelectorTransformCondition::Reflect(TypeInfo<SelectorTransformCondition>& t) {
    t.base<SelectorCondition>()
        .field("targetValue", &SelectorTransformCondition::targetValue)
        .field("flag", &SelectorTransformCondition::flag)
        .method("CullTranformLocalPositionX", &SelectorTransformCondition::CullTranformLocalPositionX)
        .method("CullTranformLocalPositionY", &SelectorTransformCondition::CullTranformLocalPositionY)
        .method("CullTranformLocalPositionZ", &SelectorTransformCondition::CullTranformLocalPositionZ)
        .method("CullTranformLocalRotationX", &SelectorTransformCondition::CullTranformLocalRotationX)
        .method("CullTranformLocalRotationY", &SelectorTransformCondition::CullTranformLocalRotationY)
        .method("CullTranformLocalRotationZ", &SelectorTransformCondition::CullTranformLocalRotationZ)
        .method("CullTranformLocalScaleX", &SelectorTransformCondition::CullTranformLocalScaleX)
        .method("CullTranformLocalScaleY", &SelectorTransformCondition::CullTranformLocalScaleY)
        .method("CullTranformLocalScaleZ", &SelectorTransformCondition::CullTranformLocalScaleZ);
}

ENGINE_COMPONENT(SelectorCondition)
ENGINE_COMPONENT(SelectorComponentCondition)
ENGINE_COMPONENT(SelectorImageCondition)
ENGINE_COMPONENT(SelectorMeshFilterCondition)
ENGINE_COMPONENT(SelectorNameCondition)
ENGINE_COMPONENT(SelectorRendererCondition)
ENGINE_COMPONENT(SelectorTagAndLayerCondition)
ENGINE_COMPONENT(SelectorTextCondition)
ENGINE_COMPONENT(SelectorTransformCondition)
ENGINE_COMPONENT(SelectorEditorFlagCondition)
