#pragma once
// Two readings of the same item compared: equal in kind as well as value (5 read as unsigned,
// -5 as signed, 5.0 as a double), members in the same order.
#include <cstddef>

#include "core/records/RecordStore.h"

inline bool SameKindAndValue(const RecordFieldTable& a, const RecordFieldTable& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !SameKindAndValue(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameKindAndValue(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}
