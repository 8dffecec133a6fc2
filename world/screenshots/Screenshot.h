#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"

// Level-design aid: hides chosen objects for exactly one drawn frame, so that frame can be
// captured without them, then puts them back. Lives once per run, kept across scene loads.
class Screenshot : public engine::Behaviour {
public:
    static constexpr const char* kLocationKey = "Location";
    static inline engine::Ref<Screenshot> instance;

    std::vector<engine::Ref<engine::GameObject>> disableObject;
    std::vector<bool> disableObjectPreState;

    void Start() override;
    void Init();
    void GetScreenShot();

    // Scene name, then year-month-day-hour-minute-second without leading zeros.
    static std::string GetFileName();
    static std::string GetSceneName();
    static std::string FolderSeparatedStr();
    // The last folder used, else the data folder.
    static std::string GetPreFileLocation();
    static void SaveFileLocationHistroy(const std::string& location);

    static void Reflect(engine::TypeInfo<Screenshot>& t);

private:
    engine::Routine HideForOneFrame();
};
