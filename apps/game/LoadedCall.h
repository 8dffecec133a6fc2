#pragma once
#include <type_traits>
#include <utility>

namespace game {

// A call through one entry of a table of entry points looked up at run time. `LoadedCall<Table,
// &Table::f>` is called with exactly the parameters of the entry's pointer type, so call sites read
// like calls of the library's own functions and convert their arguments the same way.
template <class Table, auto Member,
          class Pointer = std::remove_cvref_t<decltype(std::declval<Table&>().*Member)>>
struct LoadedCall;

template <class Table, auto Member, class R, class... Args>
struct LoadedCall<Table, Member, R (*)(Args...)> {
    R operator()(Args... args) const { return (Table::Get().*Member)(std::forward<Args>(args)...); }
};

}  // namespace game
