/*
 * Registers DialogAnswerLog as a component and its three answer methods under their names, so that
 * they can be found by name.
 */
#include "tests/ui/dialogs/DialogFixture.h"

#include "engine/core/Registration.h"

namespace dialogtest {
void DialogAnswerLog::Reflect(engine::TypeInfo<DialogAnswerLog>& t) {
    t.method("OnBuy", &DialogAnswerLog::OnBuy)
        .method("OnCancel", &DialogAnswerLog::OnCancel)
        .method("OnOther", &DialogAnswerLog::OnOther);
}
}  // namespace dialogtest

ENGINE_COMPONENT_AS(dialogtest::DialogAnswerLog, "DialogAnswerLog")
