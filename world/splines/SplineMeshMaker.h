#pragma once
// Level-building components that build a mesh from the control points of a spline: the shared
// base and its makers (tube, section profile, plane, fence) plus two placeholders.
// Vertices are built in the spline object's local space; SplineCheck moves the maker onto the
// spline so the mesh lies over it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/spline/Spline.h"

enum class NormalDirection { None = 0, Front = 1, Back = 2, Both = 3 };
enum class PointDirectionType { PointDirection = 0, CaculateDirection = 1 };
enum class SectionVerticalUvMode { VerticsPostion = 0, ControlPointPosition = 1, VerticsAndControlPointPosition = 2 };
enum class SectionHorizontalUvMode { StretchingFill = 0, FixLength = 1, Custom = 2 };
enum class SectionHorizontalUvAlign { Left = 0, Middle = 1, Right = 2 };

class SplineMeshMaker : public engine::Behaviour {
public:
    engine::Ref<engine::MeshFilter> targetMeshFilter;
    engine::Ref<engine::Spline> targetSpline;
    NormalDirection normalDirection = NormalDirection::Front;
    PointDirectionType pointDirectionType = PointDirectionType::PointDirection;
    engine::Vector2 textureUnitSize{1, 1};
    engine::Vector2 textureUVOffset{0, 0};
    bool refresh = true;
    bool autoRefresh = false;
    bool meshColliderFlag = true;

    // The editor's reset hook (also run by the scene tool as "Reset").
    virtual void Reset() { GetRequireComponent(); }
    virtual void GetRequireComponent();
    void Start() override;
    void Update() override;
    // Hands the mesh to the filter (and the mesh collider when asked); null empties both.
    virtual void SetMesh(std::unique_ptr<engine::Mesh> mesh);
    virtual void UpdateMesh() { refresh = false; }

    void SplineCheck();
    engine::Vector3 worldUpDirection() const;
    engine::Vector3 worldRightDirection() const;

    static engine::Vector3 GetPosition(engine::Spline* spline, engine::Transform* t);
    static engine::Vector3 GetWorldPosition(engine::Spline* spline, const engine::Vector3& local);
    static engine::Vector3 GetWorldDirection(engine::Spline* spline, const engine::Vector3& local);
    static engine::Vector3 GetLocalPosition(engine::Spline* spline, const engine::Vector3& world);
    static engine::Vector3 GetLocalDirection(engine::Spline* spline, const engine::Vector3& world);

    static void Reflect(engine::TypeInfo<SplineMeshMaker>& t);

protected:
    // The shared opening of every rebuild: false (refresh left set) when there is nothing to build
    // from or too few points, with `error` logged in the latter case.
    bool BeginRebuild(int minPoints, const char* error);
    // A texture unit or tile value of 0 or less (or not a number) would put inf or NaN into the
    // texture coordinates: no mesh then, with a log line.
    bool TextureUnitsUsable();
};

class SplineRectangleMaker : public SplineMeshMaker {
public:
    enum class MirrorDirection { Horizontal = 0, Vertical = 1 };
    engine::Vector2 rectangeSize{1, 1};
    engine::Vector2 hollowShapePercent{0, 0};
    bool capFlag = false;
    MirrorDirection mirrorDirection = MirrorDirection::Horizontal;
    SectionVerticalUvMode uvMode = SectionVerticalUvMode::ControlPointPosition;

    void UpdateMesh() override;
    // One tube; when both faces are asked for, the back faces get a second copy of the vertices
    // (the first 6·S are the front copy) so recomputed normals do not cancel out.
    std::unique_ptr<engine::Mesh> CreateRectangleMesh(int eachSectionVertiesCount, engine::Vector2 percentValue,
                                                      NormalDirection targetNormalDiretion);
    void UpdateMeshUv(engine::Mesh* mesh, int eachSectionVertiesCount);
    static std::unique_ptr<engine::Mesh> CombineMesh(const engine::Mesh* a, const engine::Mesh* b);
    static std::unique_ptr<engine::Mesh> CombineMesh(const std::vector<const engine::Mesh*>& meshList);

    static void Reflect(engine::TypeInfo<SplineRectangleMaker>& t);
};

class SplineSectionAssetMaker : public SplineMeshMaker {
public:
    bool mirrorX = false, mirrorY = false, mirrorZ = false;
    SectionHorizontalUvMode uvMode = SectionHorizontalUvMode::StretchingFill;
    std::vector<float> uvList;
    SectionHorizontalUvAlign uvAlign = SectionHorizontalUvAlign::Middle;
    float preViewDistance = 1;
    engine::Mesh* sectionMesh() const { return section_.get(); }

    float uvUnitLength() const { return textureUnitSize.x; }
    float uvTileValue() const { return textureUnitSize.y; }
    float uvOffset() const { return textureUVOffset.x; }
    bool preView() const { return preViewDistance != 0; }

    void UpdateMesh() override;
    static std::unique_ptr<engine::Mesh> CreateSectionMesh(engine::Spline* sectionSpline, bool mirrorX, bool mirrorY,
                                                           bool mirrorZ, std::vector<float>& uvList,
                                                           SectionHorizontalUvAlign uvAlign,
                                                           SectionHorizontalUvMode uvMode, float uvUnitLength,
                                                           float uvTileValue, float uvOffset);
    static std::unique_ptr<engine::Mesh> CreatePreviewMesh(engine::Transform* target, const engine::Mesh* sectionMesh,
                                                           float distance);
    static float CaculateUVValue(float distance, float totalLength, SectionHorizontalUvAlign uvAlign,
                                 SectionHorizontalUvMode uvMode, float uvUnitLength, float uvTileValue,
                                 float uvOffset);
    static engine::Vector3 InverseValue(engine::Vector3 v, bool mirrorX, bool mirrorY, bool mirrorZ);

    static void Reflect(engine::TypeInfo<SplineSectionAssetMaker>& t);

private:
    std::unique_ptr<engine::Mesh> section_;
};

class SplinePlaneMaker : public SplineMeshMaker {
public:
    void UpdateMesh() override;
    static void Reflect(engine::TypeInfo<SplinePlaneMaker>& t) { t.base<SplineMeshMaker>(); }
};

class SplineFenceMaker : public SplineMeshMaker {
public:
    float fenceHeight = 1;
    void UpdateMesh() override;
    static void Reflect(engine::TypeInfo<SplineFenceMaker>& t);
};

// Road settings only; it builds nothing of its own.
class SplineRoadMaker : public SplineMeshMaker {
public:
    float roadWidth = 12;
    SectionVerticalUvMode uvMode = SectionVerticalUvMode::ControlPointPosition;
    static void Reflect(engine::TypeInfo<SplineRoadMaker>& t);
};

class SplineMeshBuilder : public engine::Behaviour {
public:
    static void Reflect(engine::TypeInfo<SplineMeshBuilder>&) {}
};

ENGINE_ENUM_NAMES(NormalDirection, {"None", NormalDirection::None}, {"Front", NormalDirection::Front},
                  {"Back", NormalDirection::Back}, {"Both", NormalDirection::Both})
ENGINE_ENUM_NAMES(PointDirectionType, {"PointDirection", PointDirectionType::PointDirection},
                  {"CaculateDirection", PointDirectionType::CaculateDirection})
ENGINE_ENUM_NAMES(SectionVerticalUvMode, {"VerticsPostion", SectionVerticalUvMode::VerticsPostion},
                  {"ControlPointPosition", SectionVerticalUvMode::ControlPointPosition},
                  {"VerticsAndControlPointPosition", SectionVerticalUvMode::VerticsAndControlPointPosition})
ENGINE_ENUM_NAMES(SectionHorizontalUvMode, {"StretchingFill", SectionHorizontalUvMode::StretchingFill},
                  {"FixLength", SectionHorizontalUvMode::FixLength}, {"Custom", SectionHorizontalUvMode::Custom})
ENGINE_ENUM_NAMES(SectionHorizontalUvAlign, {"Left", SectionHorizontalUvAlign::Left},
                  {"Middle", SectionHorizontalUvAlign::Middle}, {"Right", SectionHorizontalUvAlign::Right})
ENGINE_ENUM_NAMES(SplineRectangleMaker::MirrorDirection, {"Horizontal", SplineRectangleMaker::MirrorDirection::Horizontal},
                  {"Vertical", SplineRectangleMaker::MirrorDirection::Vertical})
