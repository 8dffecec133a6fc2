/*
 * Shows the help screen through its tween on each enabling, and changes scene on play or back.
 */
#include "ui/flow/HelpCtrl.h"

#include "core/flow/ChangeScene.h"
#include "engine/core/Registration.h"
#include "ui/tween/UITween.h"

void HelpCtrl::OnEnable() { UITween::ShowTween("Help"); }

void HelpCtrl::OnPlay() { ChangeScene::StartChange("SceneSelect", 2); }

void HelpCtrl::OnBack() { ChangeScene::StartChange("Cover", 2); }

ENGINE_COMPONENT(HelpCtrl)
