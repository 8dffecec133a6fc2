/*
 * Moves the references in targetList from one hierarchy to the matching objects under this one.
 * For each reference CheckTransform builds the old object's path, applies the text pairs to it and
 * looks the result up below this transform. A reference changes only when the lookup succeeds, so
 * a run can be repeated after names or text pairs were corrected. The two entry points differ only
 * in whether the found object also takes over the old local placement.
 */
#include "core/helpers/SearchLocalTransform.h"

#include <algorithm>

#include "core/helpers/ExtensityMethod.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

using engine::Log;
using engine::Ref;
using engine::Transform;

ENGINE_COMPONENT(SearchLocalTransform)

namespace {
// Every occurrence, left to right, never rescanning inserted text (so "a" -> "aa" ends).
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop would never end.
    if (from.empty()) return;
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}
}  // namespace

void SearchLocalTransform::Reflect(engine::TypeInfo<SearchLocalTransform>& t) {
    t.field("targetList", &SearchLocalTransform::targetList)
        .field("oldStrings", &SearchLocalTransform::oldStrings)
        .field("newStrings", &SearchLocalTransform::newStrings)
        .method("SearchLocal", &SearchLocalTransform::SearchLocal)
        .method("SearchLocalAndKeepPosition", &SearchLocalTransform::SearchLocalAndKeepPosition);
}

void SearchLocalTransform::SearchLocal() {
    for (auto& reference : targetList) CheckTransform(reference, transform(), oldStrings, newStrings, false);
}

void SearchLocalTransform::SearchLocalAndKeepPosition() {
    for (auto& reference : targetList) CheckTransform(reference, transform(), oldStrings, newStrings, true);
}

void SearchLocalTransform::CheckTransform(Ref<Transform>& reference, Transform* parent,
                                          const std::vector<std::string>& oldStrings,
                                          const std::vector<std::string>& newStrings, bool keepOldPositon) {
    Transform* old = reference.get();
    if (!old) return;
    if (!parent) {
        Log::Error("CheckTransform: parent is NULL");
        return;
    }
    // This compares the topmost ancestor, so the shortcut applies when parent is itself a root;
    // under a nested parent, references that are already inside go through the lookup too.
    if (old->root() == parent) return;  // already points inside

    std::string path = ExtensityMethodLibrary::ExtensityMethod::GetPath(old, false);
    if (oldStrings.size() != newStrings.size())
        Log::Warning("CheckTransform: " + std::to_string(oldStrings.size()) + " old texts but " +
                     std::to_string(newStrings.size()) + " new ones; extra entries are ignored");
    const size_t pairs = std::min(oldStrings.size(), newStrings.size());
    // Each pair works on the result of the one before: with "L" to "R" followed by "R" to "L",
    // "Arm_L" becomes "Arm_R" and then "Arm_L" again.
    for (size_t i = 0; i < pairs; ++i) ReplaceAll(path, oldStrings[i], newStrings[i]);

    // An empty path would find the parent itself and move it onto the old placement.
    Transform* found = path.empty() ? nullptr : parent->Find(path);
    if (!found || found == parent) {
        Log::Error("Can not find " + path);
        return;
    }
    if (!keepOldPositon) {
        // Local values are copied, so the resulting world placement depends on the found object's
        // own parent.
        found->SetLocalPosition(old->localPosition());
        found->SetLocalRotation(old->localRotation());
        found->SetLocalScale(old->localScale());
    }
    // The parameter refers to the element of targetList itself, so this assignment re-points the
    // component's entry.
    reference = found;
    Log::Info("Find Target:" + path);
}
