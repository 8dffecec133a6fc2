#pragma once
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "ui/widgets/WidgetData.h"

// The typed data asset "WidgetDatabase": one row per panel id.
class WidgetDatabase {
public:
    void Add(const WidgetData& row) { database.push_back(row); }
    // Removes the first row equal to the given one.
    void Remove(const WidgetData& row);
    // An index outside the list is ignored.
    void RemoveAt(int index);
    int COUNT() const { return static_cast<int>(database.size()); }
    // Null for an index outside the list.
    const WidgetData* GameUI(int index) const;
    std::vector<WidgetData>& GetDatabase() { return database; }
    const std::vector<WidgetData>& GetDatabase() const { return database; }
    // Rows ordered by the name of their id, as the player's culture orders text.
    void SortAlphabeticallyAtoZ();

    static void Reflect(engine::TypeInfo<WidgetDatabase>& t) { t.field("database", &WidgetDatabase::database); }

private:
    std::vector<WidgetData> database;
};
