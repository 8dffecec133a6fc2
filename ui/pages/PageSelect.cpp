/*
 * Limits page changes to the pages that exist; SetNowPage and the next and previous steps go
 * through ClampPage.
 */
#include "ui/pages/PageSelect.h"

#include <algorithm>

#include "engine/core/Registration.h"

int PageSelect::ClampPage(int page) const {
    // With no pages the upper bound would be -1, below the lower one, which std::clamp forbids.
    if (maxPage < 1) return 0;
    return std::clamp(page, 0, maxPage - 1);
}

void PageSelect::SetNowPage(int targetPage) { nowPage = ClampPage(targetPage); }

void PageSelect::Reflect(engine::TypeInfo<PageSelect>& t) {
    t.field("nowPage", &PageSelect::nowPage)
        .field("maxPage", &PageSelect::maxPage)
        .method("SetNowPage", &PageSelect::SetNowPage)
        .method("NextPage", &PageSelect::NextPage)
        .method("PreviousPage", &PageSelect::PreviousPage);
}

ENGINE_COMPONENT(PageSelect)
