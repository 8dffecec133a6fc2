/*
 * Fades a full-screen texture in, loads a scene once it is opaque, then fades it out and destroys
 * its own object. StartChange creates the object and hands it the scene name and speed; after that
 * Update drives the alpha and OnGUI draws it. The direction is held in isOut, which flips once, at
 * full cover.
 */
#include "core/flow/ChangeScene.h"

#include "engine/core/Registration.h"
#include "engine/device/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

// The speed is alpha per real second: 2 takes half a second to cover the screen and the default of
// 5 takes 0.2 seconds.
void ChangeScene::StartChange(const std::string& scenename, float caddtime) {
    if (GameObject::Find("changer")) return;
    GameObject* go = Instantiate(Resources::Load<Template>("changer"));
    if (!go) return;
    DontDestroyOnLoad(go);
    if (auto* c = go->GetComponent<ChangeScene>()) {
        c->addtime = caddtime;
        c->loadName = scenename;
    } else {
        Log::Error("the \"changer\" template has no ChangeScene", go);
    }
    // The Find at the top looks for exactly this name, so setting it is what makes later requests
    // drop out.
    go->name = "changer";
}

// Without this the first step would be measured from zero, that is, over the whole time since
// startup.
void ChangeScene::Start() { lastTime = Time::realtimeSinceStartup(); }

void ChangeScene::Update() {
    double now = Time::realtimeSinceStartup();
    float step = static_cast<float>((now - lastTime) * addtime);
    if (isOut) {
        nowalpha += step;
        if (nowalpha >= 1) {
            // Cleared before the load, so the load is requested once and later updates take the
            // fading branch.
            isOut = false;
            nowalpha = 1;
            // Only the tweens of what the load throws away: our own fade-back and
            // anything else kept across the load must keep running.
            for (Scene* s : World::Get().Scenes())
                if (!s->isPersistent) Tween::KillTargetsInScene(s);
            SceneManager::LoadScene(loadName);
        }
    } else {
        nowalpha -= step;
        if (nowalpha <= 0) Destroy(gameObject());
    }
    lastTime = now;
}

void ChangeScene::OnGUI() {
    // GUI depth and colour are shared by whatever draws next, so both are put back at the end.
    int oldDepth = GUI::depth;
    Color oldColor = GUI::color;
    GUI::depth = 0;
    GUI::color = Color(1, 1, 1, nowalpha);
    GUI::DrawTexture(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                     image ? image.get() : GUI::WhiteTexture());
    GUI::color = oldColor;
    GUI::depth = oldDepth;
}

void ChangeScene::Reflect(TypeInfo<ChangeScene>& t) {
    t.field("image", &ChangeScene::image)
        .field("nowalpha", &ChangeScene::nowalpha)
        .field("addtime", &ChangeScene::addtime)
        .field("isOut", &ChangeScene::isOut)
        .field("loadName", &ChangeScene::loadName);
}

ENGINE_COMPONENT(ChangeScene)
