/*
 * Tests list membership for a graph condition, with one template serving each element type. Both
 * comparison and display text go through ValueTraits, so an element type needs working Equals and
 * ToString there.
 */
#pragma once
#include <algorithm>
#include <vector>

#include "engine/graph/Task.h"

namespace MyEX {

// True when the list holds the element.
template <class T>
class ListChack : public engine::ConditionTask {
public:
    engine::BBParameter<std::vector<T>> targetList;
    engine::BBParameter<T> checkElement;
    std::string info() const override {
        return engine::ValueTraits<std::vector<T>>::ToString(targetList.value()) + " contains " +
               engine::ValueTraits<T>::ToString(checkElement.value());
    }
    static void Reflect(engine::TaskInfo<ListChack>& t) {
        t.param("targetList", &ListChack::targetList).param("checkElement", &ListChack::checkElement);
    }

protected:
    // The search stops at the first match, and an empty list gives false.
    bool OnCheck() override {
        const auto& list = targetList.value();
        const T& e = checkElement.value();
        return std::any_of(list.begin(), list.end(), [&e](const T& x) { return engine::ValueTraits<T>::Equals(x, e); });
    }
};

}  // namespace MyEX
