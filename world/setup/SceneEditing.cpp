/*
 * Components for bulk edits of a scene: swapping objects for templates, renaming, stripping a
 * model down for display and exchanging materials. SceneObjectTemplateReplace looks its template
 * up in a SceneObjectTemplateList by object name when none is set directly. CreateDisplayCar works
 * in two steps, GetObjectPath turning picked transforms into relative paths and CreateDisplayObj
 * deleting what those paths lead to. MaterialReplace takes its renderers from the results of an
 * ObjectSelector. The methods listed in the Reflect functions are the entry points, and problems
 * are reported through the log.
 */
#include "world/setup/SceneEditing.h"

#include <algorithm>

#include "core/helpers/ExtensityMethod.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "world/tools/EditTime.h"
#include "world/tools/ObjectSelector.h"
#include "world/tools/SceneNames.h"
#include "world/tools/SelectorConditions.h"

using namespace engine;
using ExtensityMethodLibrary::ExtensityMethod;

// ---- template list -------------------------------------------------------------------------

void SceneObjectTemplateList::SortTemplateList() {
    // Empty entries must go first, because the loop below dereferences each one. Sorting puts
    // equal names side by side, so comparing neighbours finds every clash; three equal names give
    // two messages.
    ExtensityMethod::ClearNullItem(templates);
    ExtensityMethod::SortByName(templates, false);
    for (size_t i = 1; i < templates.size(); ++i)
        if (templates[i]->GetName() == templates[i - 1]->GetName())
            Log::Error(gameObject()->name + "Error name Conflict with element index " + std::to_string(i - 1) + " and " +
                           std::to_string(i),
                       gameObject());
}

Template* SceneObjectTemplateList::GetTemplate(const std::string& name) const {
    // The search runs from the back, so of several templates with one name the last in the list
    // wins. Empty entries are passed over, which lets this work on a list that was never sorted.
    for (auto it = templates.rbegin(); it != templates.rend(); ++it)
        if (*it && (*it)->GetName() == name) return it->get();
    return nullptr;
}

void SceneObjectTemplateList::Reflect(TypeInfo<SceneObjectTemplateList>& t) {
    t.base<Behaviour>()
        .field("templates", &SceneObjectTemplateList::templates)
        .method("SortTemplateList", &SceneObjectTemplateList::SortTemplateList);
}

// ---- placement copy ------------------------------------------------------------------------

void SceneObjectTemplateReplace::CopyTransformInfo(Transform* source, Transform* target, bool useTemplateName,
                                                   bool ignoreLocalScale) {
    if (!source || !target) return;
    if (!useTemplateName) target->gameObject()->name = source->gameObject()->name;
    // The target's own scale is read before anything moves, so that ignoreLocalScale can put it
    // back at the end.
    const Vector3 scale = target->localScale();
    target->SetParent(source->parent(), false);
    // A sibling index only has meaning under a parent, so it is set after SetParent. The local
    // position and rotation likewise count from the new parent.
    target->SetSiblingIndex(source->GetSiblingIndex());
    target->SetLocalPosition(source->localPosition());
    target->SetLocalRotation(source->localRotation());
    target->SetLocalScale(ignoreLocalScale ? scale : source->localScale());
    // The source is on its way out, so only another sibling of that name is a clash.
    WarnIfSiblingNameClash(target, source, "SceneObjectTemplateReplace");
}

void SceneObjectTemplateReplace::ReplaceWithTemplate() {
    // A template set directly wins over the list. When neither yields one, the object stays and a
    // warning tells where it is.
    Template* original = targetTemplate.get();
    if (!original && templateList) original = templateList->GetTemplate(gameObject()->name);
    if (!original) {
        Log::Warning("SceneObjectTemplateReplace: no template for " + transform()->GetPath() + "; left as it is", gameObject());
        return;
    }
    // The copy is made and checked before this object is touched, so a failed Instantiate leaves
    // the scene as it was.
    GameObject* copy = Instantiate(original);
    if (!copy) {
        Log::Warning("SceneObjectTemplateReplace: the template of " + transform()->GetPath() + " made nothing", gameObject());
        return;
    }
    copy->name = original->GetName();
    CopyTransformInfo(transform(), copy->transform(), useTemplateName, ignoreLocalScale);
    // This comes last, since the placement and the name are read from this object just above.
    EditTime::DestroyObject(gameObject());
}

void SceneObjectTemplateReplace::Reflect(TypeInfo<SceneObjectTemplateReplace>& t) {
    t.base<Behaviour>()
        .field("targetTemplate", &SceneObjectTemplateReplace::targetTemplate)
        .field("templateList", &SceneObjectTemplateReplace::templateList)
        .field("useTemplateName", &SceneObjectTemplateReplace::useTemplateName)
        .field("ignoreLocalScale", &SceneObjectTemplateReplace::ignoreLocalScale)
        .method("ReplaceWithTemplate", &SceneObjectTemplateReplace::ReplaceWithTemplate);
}

// ---- renaming ------------------------------------------------------------------------------

void MultipleRename::RenameObject() {
    std::string& name = gameObject()->name;
    const std::string before = name;
    if (addTailMark) {
        // The length test comes first because the subtraction would wrap round for a name shorter
        // than the tail. A name that already ends in the tail is left alone: "_L" turns "Tree"
        // into "Tree_L", and a second run changes nothing.
        if (name.size() < targetName.size() || name.compare(name.size() - targetName.size(), targetName.size(), targetName) != 0)
            name += targetName;
    } else if (oldName.find('*') != std::string::npos) {
        // An asterisk anywhere in oldName replaces the whole name; it is not matched as a pattern.
        name = targetName;
    } else if (!oldName.empty()) {
        std::string out;
        // One pass over the unchanged name, building the result apart from it. Replacing "a" by
        // "ab" in "aa" gives "abab" and ends, as inserted text is not searched again. An empty
        // oldName is kept out above, since it would match without moving on.
        for (size_t at = 0;;) {
            size_t hit = name.find(oldName, at);
            if (hit == std::string::npos) {
                out += name.substr(at);
                break;
            }
            out += name.substr(at, hit - at) + targetName;
            at = hit + oldName.size();
        }
        name = out;
    }
    if (name != before) WarnIfSiblingNameClash(transform(), nullptr, "MultipleRename");
}

void MultipleRename::RenameWithMeshName() {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    Mesh* mesh = EditTime::IsEditing() ? filter->sharedMesh() : filter->mesh();
    if (!mesh) return;
    const std::string before = gameObject()->name;
    gameObject()->name = mesh->name;
    if (gameObject()->name != before) WarnIfSiblingNameClash(transform(), nullptr, "MultipleRename");
}

void MultipleRename::Reflect(TypeInfo<MultipleRename>& t) {
    t.base<Behaviour>()
        .field("oldName", &MultipleRename::oldName)
        .field("targetName", &MultipleRename::targetName)
        .field("addTailMark", &MultipleRename::addTailMark)
        .method("RenameObject", &MultipleRename::RenameObject)
        .method("RenameWithMeshName", &MultipleRename::RenameWithMeshName);
}

// ---- display model -------------------------------------------------------------------------

void CreateDisplayCar::GetObjectPath() {
    ExtensityMethod::ClearNullItem(objlist);
    if (objlist.empty()) return;
    // The closing slash makes the prefix end at a whole name, so "Root/Car/" does not fit
    // "Root/Car2/Wheel".
    const std::string own = ExtensityMethod::GetPath(transform(), true) + "/";
    for (auto& entry : objlist) {
        // This object itself is refused as well, for it has no path relative to itself.
        if (entry.get() == transform() || !entry->IsChildOf(transform())) {
            Log::Warning("CreateDisplayCar: " + entry->GetPath() + " is not below " + gameObject()->name + "; skipped",
                         gameObject());
            continue;
        }
        std::string path = ExtensityMethod::GetPath(entry.get(), true);
        // With own as "Root/Car/", the path "Root/Car/Body/Seat" is kept as "Body/Seat", the form
        // that Find takes in CreateDisplayObj.
        if (path.compare(0, own.size(), own) == 0) path.erase(0, own.size());
        // Paths add up over several runs, and one already listed is not added twice.
        if (std::find(deletaObject.begin(), deletaObject.end(), path) == deletaObject.end()) deletaObject.push_back(path);
    }
}

void CreateDisplayCar::CreateDisplayObj() {
    for (const std::string& type : components) {
        if (type.empty()) continue;
        // Each entry removes at most one component, so a type present twice on this object has to
        // be listed twice.
        Component* c = gameObject()->GetComponent(type);
        if (!c) continue;
        if (c == transform()) {
            Log::Warning("CreateDisplayCar: an object keeps its transform", gameObject());
            continue;
        }
        DestroyImmediate(c);
    }
    for (const std::string& type : childComponents) {
        if (type.empty()) continue;
        // The lookup tells an unknown type name, which is logged, from a known type that simply
        // has no component here.
        const TypeDesc* desc = TypeRegistry::Get().Find(type);
        if (!desc) {
            Log::Error("get Compoennt Error " + type, gameObject());
            continue;
        }
        for (Component* c : ExtensityMethod::GetComponentsInChildren(gameObject(), type, false))
            if (c != c->transform()) DestroyImmediate(c);
    }
    // A path that leads nowhere is skipped, as happens to "Body/Seat" once "Body" has been deleted
    // earlier in the list.
    for (const std::string& path : deletaObject)
        if (Transform* t = transform()->Find(path)) DestroyImmediate(t->gameObject());
}

void CreateDisplayCar::Reflect(TypeInfo<CreateDisplayCar>& t) {
    t.base<Behaviour>()
        .field("components", &CreateDisplayCar::components)
        .field("childComponents", &CreateDisplayCar::childComponents)
        .field("deletaObject", &CreateDisplayCar::deletaObject)
        .field("objlist", &CreateDisplayCar::objlist)
        .method("GetObjectPath", &CreateDisplayCar::GetObjectPath)
        .method("CreateDisplayObj", &CreateDisplayCar::CreateDisplayObj);
}

// ---- material swap -------------------------------------------------------------------------

void MaterialReplace::Reset() { selector = GetComponent<SelectorRendererCondition>(); }

void MaterialReplace::ReplaceMaterial(std::vector<Ref<Material>>& array, Material* oldMaterial, Material* newMaterial) {
    // Every matching slot changes, not just the first. An empty old entry matches empty slots and
    // fills them, and an empty new one clears the slots it matches.
    for (auto& slot : array)
        if (slot.get() == oldMaterial) slot = newMaterial;
}

void MaterialReplace::Replace() {
    // The renderers are those already in the selector's results; no search is started here, so the
    // selection must be made beforehand.
    ObjectSelector* source = selector ? selector->targetSelector.get() : nullptr;
    if (!source) {
        Log::Warning("MaterialReplace: no selector to take the renderers from", gameObject());
        return;
    }
    if (newMaterials.size() < oldMaterials.size())
        Log::Warning("MaterialReplace: " + std::to_string(oldMaterials.size() - newMaterials.size()) +
                         " old materials have no new one and stay",
                     gameObject());
    // Entries pair up by index. Surplus old materials were reported above; surplus new ones are
    // ignored without a message.
    const size_t pairs = std::min(oldMaterials.size(), newMaterials.size());
    for (auto& entry : source->results) {
        auto* renderer = dynamic_cast<Renderer*>(entry.get());
        // The results may hold other kinds of object, which are passed over.
        if (!renderer) continue;
        std::vector<Ref<Material>> slots = renderer->sharedMaterials();
        // The pairs work one after another on the same slots, so with A to B followed by B to C, a
        // slot holding A ends as C. The order of the lists therefore matters.
        for (size_t i = 0; i < pairs; ++i) ReplaceMaterial(slots, oldMaterials[i].get(), newMaterials[i].get());
        // The edits were made on a local vector and reach the renderer only through this call.
        renderer->SetSharedMaterials(std::move(slots));
    }
}

void MaterialReplace::Reflect(TypeInfo<MaterialReplace>& t) {
    t.base<Behaviour>()
        .field("oldMaterials", &MaterialReplace::oldMaterials)
        .field("newMaterials", &MaterialReplace::newMaterials)
        .field("selector", &MaterialReplace::selector)
        .method("Reset", &MaterialReplace::Reset)
        .method("Replace", &MaterialReplace::Replace);
}

ENGINE_COMPONENT(SceneObjectTemplateList)
ENGINE_COMPONENT(SceneObjectTemplateReplace)
ENGINE_COMPONENT(MultipleRename)
ENGINE_COMPONENT(CreateDisplayCar)
ENGINE_COMPONENT(MaterialReplace)
