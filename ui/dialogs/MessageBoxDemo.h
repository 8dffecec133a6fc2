#pragma once
#include <string>

#include "engine/core/Component.h"

// The message box's demonstration screen: each button shows one form of the box, and every
// answer is shown back in the same box.
class MessageBoxDemo : public engine::Behaviour {
public:
    void ShowOkTip();
    void ShowYesNo();
    void ShowOption();
    void ShowMessage(std::string text);

    static void Reflect(engine::TypeInfo<MessageBoxDemo>& t);
};
