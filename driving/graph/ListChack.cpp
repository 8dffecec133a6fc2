#include "driving/graph/ListChack.h"

// Objects by default; the element type in brackets for the others.
ENGINE_TASK_AS(MyEX::ListChack<engine::Ref<engine::Object>>, "MyEX.ListChack")
ENGINE_TASK_AS(MyEX::ListChack<engine::Ref<engine::Object>>, "MyEX.ListChack<object>")
ENGINE_TASK_AS(MyEX::ListChack<float>, "MyEX.ListChack<float>")
ENGINE_TASK_AS(MyEX::ListChack<int>, "MyEX.ListChack<int>")
ENGINE_TASK_AS(MyEX::ListChack<std::string>, "MyEX.ListChack<string>")
