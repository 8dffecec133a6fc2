#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

// The current page and the number of pages of a paged chooser.
class PageSelect : public engine::Behaviour {
public:
    int nowPage = 0;
    int maxPage = 5;

    // Kept to 0 .. maxPage - 1 (0 while there are no pages).
    void SetNowPage(int targetPage);
    // One page on or back, for arrow buttons; kept in range as above.
    void NextPage() { SetNowPage(nowPage + 1); }
    void PreviousPage() { SetNowPage(nowPage - 1); }

    static void Reflect(engine::TypeInfo<PageSelect>& t);

protected:
    int ClampPage(int page) const;
};
