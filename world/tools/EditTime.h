#pragma once
#include "engine/core/Object.h"

// Whether the scene is being edited (the scene tool runs edit-time operations) rather than
// played. Components with an edit path and a play path ask here; outside play, objects are
// destroyed at once.
class EditTime {
public:
    static bool IsEditing() { return editing_; }
    static void SetEditing(bool editing) { editing_ = editing; }
    // Destroys at once while editing, at the end of the frame in play (logging a missing object).
    static void DestroyObject(engine::Object* obj);

private:
    static inline bool editing_ = false;
};
