#pragma once
#include "engine/core/TypeRegistry.h"
#include "ui/dialogs/GameWindowInterface.h"

// The help screen: on to the map selection, or back to the title.
class HelpCtrl : public GameWindowInterface {
public:
    void OnEnable() override;
    void OnPlay();
    void OnBack();

    static void Reflect(engine::TypeInfo<HelpCtrl>& t) {
        t.base<GameWindowInterface>().method("OnPlay", &HelpCtrl::OnPlay).method("OnBack", &HelpCtrl::OnBack);
    }
};
