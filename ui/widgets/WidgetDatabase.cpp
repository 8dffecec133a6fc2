/*
 * Edits, reads and sorts the list of panel rows; the index methods check their range first, so a
 * bad index changes nothing.
 */
#include "ui/widgets/WidgetDatabase.h"

#include <algorithm>

#include "core/helpers/ExtensityMethod.h"

void WidgetDatabase::Remove(const WidgetData& row) {
    auto it = std::find_if(database.begin(), database.end(), [&](const WidgetData& r) {
        // All four fields must match, so a row that shares only the id stays.
        return r.Id == row.Id && r.perfabPath == row.perfabPath && r.PoolOnLoad == row.PoolOnLoad &&
               r.dialogWidget == row.dialogWidget;
    });
    if (it != database.end()) database.erase(it);
}

void WidgetDatabase::RemoveAt(int index) {
    if (index < 0 || index >= COUNT()) return;
    database.erase(database.begin() + index);
}

const WidgetData* WidgetDatabase::GameUI(int index) const {
    if (index < 0 || index >= COUNT()) return nullptr;
    // Points into the vector, so adding, removing or sorting rows makes the result stale.
    return &database[static_cast<size_t>(index)];
}

void WidgetDatabase::SortAlphabeticallyAtoZ() {
    // Stable on purpose of lookups: GetWidgetData takes the first row with an id, and rows with
    // equal names keep their order.
    std::stable_sort(database.begin(), database.end(), [](const WidgetData& a, const WidgetData& b) {
        return ExtensityMethodLibrary::ExtensityMethod::CompareNames(Tolvane::Widget::ToString(a.Id),
                                                                     Tolvane::Widget::ToString(b.Id)) < 0;
    });
}
