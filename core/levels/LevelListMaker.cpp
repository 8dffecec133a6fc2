/*
 * Builds a paged grid by cloning a template entry, then destroys the template and the background
 * template, which makes MakeList a one-time step. It is started by Awake when autoMaker is set, or
 * by another component. MakeList fills list, and FreashPosition turns each index into page, row
 * and column to place the entry. While freashPosition is set, Update repeats that layout each
 * frame, so changed distances show up while running.
 */
#include "core/levels/LevelListMaker.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

namespace {
// Bounds the loop in MakeList, so a mistaken item count still comes to an end.
constexpr int kMaxClones = 1000000;

GameObject* CloneBeside(GameObject* original, const std::string& name) {
    Transform* parent = original->transform()->parent();
    GameObject* copy = Instantiate(original, parent, false);
    if (!copy) return nullptr;
    // The clone shares the template's parent, so an equal local scale gives it the same size.
    copy->transform()->SetLocalScale(original->transform()->localScale());
    copy->name = name;
    return copy;
}

void PlaceAt(GameObject* go, const Vector2& p) {
    // A RectTransform is placed by its anchored position; a plain transform keeps its own z, and
    // so its depth.
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) rt->SetAnchoredPosition(p);
    else go->transform()->SetLocalPosition(Vector3(p.x, p.y, go->transform()->localPosition().z));
}
}  // namespace

void LevelListMaker::Awake() {
    if (autoMaker) MakeList(makeNumber);
}

void LevelListMaker::Update() {
    if (!list.empty() && freashPosition) FreashPosition();
}

int LevelListMaker::GetPageCountPer() const { return tileX * tileY; }

int LevelListMaker::GetLevelPage(int nowlevel) const {
    int per = GetPageCountPer();
    if (per <= 0) return 0;  // a grid without cells has only one page
    // Levels count from 1 and pages from 0: with 10 per page, level 10 gives 9 / 10 = 0 and level
    // 11 gives 10 / 10 = 1.
    return (nowlevel - 1) / per;
}

// MakeList calls this for every entry, while a page needs one background; made remembers the pages
// already handled.
void LevelListMaker::MakePageBackground(int page, std::vector<bool>& made) {
    if (!pagebg || page < 0) return;
    if (static_cast<int>(made.size()) <= page) made.resize(page + 1, false);
    if (made[page]) return;
    // Marked before cloning, so a failed clone is not tried again for the page's other entries.
    made[page] = true;
    GameObject* bg = CloneBeside(pagebg.get(), pagebg->name + "_" + std::to_string(page));
    if (!bg) return;
    float d = pageDistance * page;
    PlaceAt(bg, useYDir ? Vector2(0, d) : Vector2(d, 0));
    bg->transform()->SetAsFirstSibling();  // behind the entries
}

// The result refers to the member list, so a later call changes what an earlier caller holds.
const std::vector<Ref<GameObject>>& LevelListMaker::MakeList(int number) {
    list.clear();
    if (!copyLevel) {
        Log::Error("LevelListMaker has no entry to copy", this);
        return list;
    }
    // At least 1, because n is divided by it below even when the grid has no cells.
    int per = std::max(1, GetPageCountPer());
    std::vector<bool> pagesMade;
    for (int n = 0; n < kMaxClones; ++n) {
        GameObject* entry = CloneBeside(copyLevel.get(), copyLevel->name + "_" + std::to_string(n));
        if (!entry) break;
        list.emplace_back(entry);
        MakePageBackground(n / per, pagesMade);
        // Tested after an entry was added, so a number of 0 or less still makes one entry.
        if (static_cast<int>(list.size()) >= number) break;
    }
    FreashPosition();
    // The templates can go only now, since each clone and its name were taken from them.
    Destroy(copyLevel.get());
    if (pagebg) Destroy(pagebg.get());
    return list;
}

void LevelListMaker::FreashPosition() {
    int per = GetPageCountPer();
    // tileX needs its own test: two negative counts give a positive product, and -2 * -3 = 6 would
    // pass the first one.
    if (per <= 0 || tileX <= 0) return;
    for (size_t n = 0; n < list.size(); ++n) {
        GameObject* entry = list[n].get();
        // A vanished entry leaves its cell empty; the entries after it keep their places.
        if (!entry) continue;
        int i = static_cast<int>(n);
        int page = i / per;
        int inPage = i % per;
        int row = inPage / tileX;
        int column = inPage % tileX;
        // With the default 5 by 2 grid and distances, n = 17 is page 1, place 7, row 1, column 2:
        // x = 1280 + 20 and y = 10 before the offset.
        Vector2 p = useYDir ? Vector2(tileXDistance * column, pageDistance * page + tileYDistance * row)
                            : Vector2(pageDistance * page + tileXDistance * column, tileYDistance * row);
        PlaceAt(entry, positionOffset + p);
    }
}

void LevelListMaker::Reflect(TypeInfo<LevelListMaker>& t) {
    t.field("copyLevel", &LevelListMaker::copyLevel)
        .field("pagebg", &LevelListMaker::pagebg)
        .field("tileX", &LevelListMaker::tileX)
        .field("tileY", &LevelListMaker::tileY)
        .field("tileXDistance", &LevelListMaker::tileXDistance)
        .field("tileYDistance", &LevelListMaker::tileYDistance)
        .field("pageDistance", &LevelListMaker::pageDistance)
        .field("makeNumber", &LevelListMaker::makeNumber)
        .field("positionOffset", &LevelListMaker::positionOffset)
        .field("useYDir", &LevelListMaker::useYDir)
        .field("autoMaker", &LevelListMaker::autoMaker)
        .field("freashPosition", &LevelListMaker::freashPosition)
        .method("FreashPosition", &LevelListMaker::FreashPosition);
}

ENGINE_COMPONENT(LevelListMaker)
