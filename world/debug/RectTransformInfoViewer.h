#pragma once
#include "engine/canvas/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// Mirrors a canvas element's layout values every frame and can re-anchor the element to the
// point of its parent where it stands, so it keeps its place when the parent resizes.
class RectTransformInfoViewer : public engine::Behaviour {
public:
    struct RectValueInfo {
        engine::Vector2 anchoredPosition;
        engine::Vector3 anchoredPosition3D;
        engine::Vector2 anchorMax;
        engine::Vector2 anchorMin;
        engine::Vector2 offsetMax;
        engine::Vector2 offsetMin;
        engine::Vector2 pivot;
        engine::Rect rect;
        engine::Vector2 rectSize;
        engine::Vector2 sizeDelta;
        engine::Vector2 inParentAnchor;

        void GetValueInfo(engine::RectTransform* item);
        static void Reflect(engine::TypeInfo<RectValueInfo>& t);
    };

    engine::Ref<engine::RectTransform> targetRect;
    RectValueInfo valueInfo;

    void Reset();
    void Update() override;
    void SetHorizontalToParentAnchor();
    void SetVerticalToParentAnchor();
    void SetAllAnchorToParentAnchor();

    static void SetToParentAnchorByAxis(engine::RectTransform* targetRect, engine::Vector2 inParentAnchor,
                                        engine::RectTransform::Axis axis);
    static void SetToParentAnchorBothAxis(engine::RectTransform* targetRect, engine::Vector2 inParentAnchor);
    // Where the pivot sits in the parent, as fractions of its width and height from the bottom left.
    static engine::Vector2 CaculateInParentAnchor(engine::RectTransform* item);
    static float CaculateAnchorPosition(float currentPosition, float parentSizeValue, float contentAnchorMin,
                                        float contentAnchorMax, float contentPivot);

    static void Reflect(engine::TypeInfo<RectTransformInfoViewer>& t);
};
