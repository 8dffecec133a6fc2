/*
 * Gives the drop-down tests a ready-made object and the means to act on it: clicks at the present
 * screen position, labels and marks in list order, and a record of change events. The first Build
 * makes the canvas and the panel, and later calls add further drop-downs to the same ones. Clicks
 * are wired as persistent calls by method name, so the whole way from button to drop-down is
 * exercised. Build leaves the choices empty; a test has to call Init or fill itemList.
 */
#pragma once
// A drop-down built the way a scene lays one out: a selection box and an arrow in a part that is
// lifted on top while open, a list panel holding the element template, and a background mask.
// It sits in a short clipping panel, so an open list reaches outside it.
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/Text.h"
#include "tests/support/CanvasFixture.h"
#include "ui/dropdown/DropDownItem.h"
#include "ui/dropdown/DropDownItemElement.h"

namespace uitest {

class DropDownTest : public canvastest::CanvasTest {
protected:
    // withMenuRoot false: the drop-down's own object is what lifts.
    DropDownItem* Build(bool withMenuRoot = true, const std::string& name = "DropDown") {
        using namespace engine;
        // Canvas and panel are shared between calls, but arrow is overwritten by each one and
        // refers to the drop-down built last.
        if (!canvas) {
            canvas = MakeCanvas();
            // On the 1280 by 720 canvas the panel's centre is at (640, 460) and it reaches from y
            // 410 to 510. An open list of three elements goes down to y 350 and is clipped unless
            // it is lifted out.
            panel = MakeCentred("Panel", canvas, {0, 100}, {400, 100});
            panel->gameObject()->AddComponent<Image>();
            panel->gameObject()->AddComponent<RectMask2D>();
            // Together with "After" this gives the drop-down neighbours on both sides, so going
            // back to a wrong place among the siblings is noticed.
            MakeCentred("Before", panel->gameObject(), {-150, 0}, {40, 40});
        }
        RectTransform* root = MakeCentred(name, panel->gameObject(), {0, 0}, {160, 40});
        MakeCentred("After", panel->gameObject(), {150, 0}, {40, 40});
        // Kept inactive while it is put together, so that the component becomes active only when
        // all its references are set.
        root->gameObject()->SetActive(false);
        auto* dd = root->gameObject()->AddComponent<DropDownItem>();

        // Made before the menu, so it is the first child and lies beneath the menu while folded.
        RectTransform* mask = MakeRect("Mask", root->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        mask->gameObject()->AddComponent<Image>();
        GameObject* lifted = root->gameObject();
        if (withMenuRoot) {
            lifted = MakeRect("Menu", root->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
            dd->_menuRoot = lifted->transform();
        }
        RectTransform* boxRect = MakeRect("Box", lifted, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        boxRect->gameObject()->AddComponent<Image>();
        boxRect->gameObject()->AddComponent<Button>()->onClick.AddPersistentCall(dd, "ToggleFold");
        DropDownItemElement* box = Element(boxRect, false);
        arrow = MakeRect("Arrow", lifted, {1, 0.5f}, {1, 0.5f}, {-15, 0}, {20, 20});
        // Lies over the box, so it must not catch the clicks meant for the box's button.
        arrow->gameObject()->AddComponent<Image>()->raycastTarget = false;

        RectTransform* list = MakeCentred("List", lifted, {0, 0}, {100, 100});
        list->gameObject()->AddComponent<CanvasGroup>();
        RectTransform* cell = MakeCentred("Template", list->gameObject(), {0, 0}, {120, 30});
        cell->gameObject()->AddComponent<Image>();
        DropDownItemElement* prefab = Element(cell, true);
        cell->gameObject()->AddComponent<Button>()->onClick.AddPersistentCall(prefab, "Toggle");
        // The argument names the template itself. In an element copied from it, the argument has
        // to refer to the copy, because OnElementToggle chooses by the element it is given.
        PersistentCall choose;
        choose.target = dd;
        choose.method = "OnElementToggle";
        choose.argObject = prefab;
        choose.argIsObject = true;
        prefab->toggleEvent.persistentCalls.push_back(choose);

        dd->selectValue = box;
        dd->itemPrefab = prefab;
        dd->itemButtonRoot = list;
        dd->menuBgMask = mask;
        dd->foldArrowFlag = arrow;
        root->gameObject()->SetActive(true);
        // The listener holds the fixture's pointer, and the events of all drop-downs built go into
        // the one changes list.
        dd->ValueChangeEvent.AddListener([this](DropDownItem* d) { changes.push_back(d); });
        return dd;
    }

    // Labels of the elements in list order.
    static std::vector<std::string> Labels(DropDownItem* dd) {
        std::vector<std::string> out;
        for (auto& e : dd->itemButtons) out.push_back(e ? e->text() : "<gone>");
        return out;
    }
    // A destroyed element counts as unmarked. Elements need a checkImage here, which Element adds
    // for the template but not for the selection box.
    static std::vector<bool> Marks(DropDownItem* dd) {
        std::vector<bool> out;
        for (auto& e : dd->itemButtons) out.push_back(e && e->checkImage->enabled());
        return out;
    }
    void ClickBox(DropDownItem* dd) { Click(CentreOnScreen(dd->selectValue->elementRect())); }
    void ClickElement(DropDownItem* dd, int i) { Click(CentreOnScreen(dd->itemButtons[i]->elementRect())); }

    engine::GameObject* canvas = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::RectTransform* arrow = nullptr;
    std::vector<DropDownItem*> changes;

private:
    DropDownItemElement* Element(engine::RectTransform* rect, bool withCheck) {
        using namespace engine;
        RectTransform* label = MakeRect("Label", rect->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* text = label->gameObject()->AddComponent<Text>();
        text->raycastTarget = false;
        auto* element = rect->gameObject()->AddComponent<DropDownItemElement>();
        element->elementText = text;
        if (withCheck) {
            RectTransform* check = MakeRect("Check", rect->gameObject(), {0, 0.5f}, {0, 0.5f}, {10, 0}, {12, 12});
            auto* image = check->gameObject()->AddComponent<Image>();
            image->raycastTarget = false;
            element->checkImage = image;
        }
        return element;
    }
};

}  // namespace uitest
