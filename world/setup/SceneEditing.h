#pragma once
// Scene-editing components: a named list of templates, swapping an object for a template copy
// in the same place, renaming, stripping a vehicle template to a display model and swapping
// materials on the renderers an object selector chose. Run from scene-tool.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Template;
}  // namespace engine

class SelectorRendererCondition;

class SceneObjectTemplateList : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Template>> templates;
    void SortTemplateList();
    // The last entry of exactly that name; null when there is none.
    engine::Template* GetTemplate(const std::string& name) const;
    static void Reflect(engine::TypeInfo<SceneObjectTemplateList>& t);
};

class SceneObjectTemplateReplace : public engine::Behaviour {
public:
    engine::Ref<engine::Template> targetTemplate;
    engine::Ref<SceneObjectTemplateList> templateList;
    bool useTemplateName = false;
    bool ignoreLocalScale = false;

    static void CopyTransformInfo(engine::Transform* source, engine::Transform* target, bool useTemplateName,
                                  bool ignoreLocalScale);
    // Puts a copy of targetTemplate (or, without one, the list's template of this object's name)
    // where this object is and removes this object. Without a template the object stays.
    void ReplaceWithTemplate();
    static void Reflect(engine::TypeInfo<SceneObjectTemplateReplace>& t);
};

class MultipleRename : public engine::Behaviour {
public:
    std::string oldName = "*";
    std::string targetName;
    bool addTailMark = false;
    void RenameObject();
    void RenameWithMeshName();
    static void Reflect(engine::TypeInfo<MultipleRename>& t);
};

class CreateDisplayCar : public engine::Behaviour {
public:
    std::vector<std::string> components, childComponents, deletaObject;
    std::vector<engine::Ref<engine::Transform>> objlist;
    void GetObjectPath();
    void CreateDisplayObj();
    static void Reflect(engine::TypeInfo<CreateDisplayCar>& t);
};

class MaterialReplace : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Material>> oldMaterials, newMaterials;
    engine::Ref<SelectorRendererCondition> selector;
    void Reset();
    void Replace();
    static void ReplaceMaterial(std::vector<engine::Ref<engine::Material>>& array, engine::Material* oldMaterial,
                                engine::Material* newMaterial);
    static void Reflect(engine::TypeInfo<MaterialReplace>& t);
};
