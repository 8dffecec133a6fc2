/*
 * Fills the garage's scrolling lists with vehicle, paint and wheel records, builds their recycled
 * cells and handles taps on them. A control's Fill repeats its records, and GetCellView binds a
 * recycled cell to one entry of that repeated data. A jump click centres the cell and then reports
 * its record number to Garage, while OnClick on a paint or wheel cell offers a locked item for
 * sale and posts a change notification. Purchases go through Garage::BuyItem, and the cell drops
 * its lock once the result is Bought.
 */
#include "garage/GarageLists.h"

#include "core/bus/NotificationCenter.h"
#include "core/main/Main.h"
#include "core/sound/SoundSetting.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Resources.h"
#include "garage/Garage.h"
#include "services/ads/WatchAdToUnlockItem.h"
#include "ui/dialogs/InfoWindowsCtrl.h"

using namespace engine;

namespace {
// Lays whole copies end to end: records A, B, C taken twice give A, B, C, A, B, C. The copies hold
// the same shared pointers, so a change to a record shows through all of them. A count below 1
// still yields one copy.
template <class T>
std::vector<std::shared_ptr<T>> Repeat(const std::vector<std::shared_ptr<T>>& items, int times) {
    std::vector<std::shared_ptr<T>> out;
    for (int k = 0; k < std::max(1, times); ++k) out.insert(out.end(), items.begin(), items.end());
    return out;
}
// Never below 1, even for a null list, because the callers divide by it. Fill must use the same
// value, or the record count worked out from the data size comes out wrong.
int Copies(RecyclingScrollList* list) { return list ? std::max(1, list->dataNumberMuti) : 1; }

// Both carousels repeat their records `Copies` times; these work on either.
template <class Data>
void JumpToItem(RecyclingScrollList* list, const std::vector<Data>& data, int item) {
    if (data.empty() || !list) return;
    // The data size over the copies gives the number of distinct records. With 10 records in 3
    // copies, item 4 jumps to 4 + 10 - 2 = 12, two entries before its place (14) in the second
    // copy.
    int n = static_cast<int>(data.size()) / Copies(list);
    list->JumpToDataIndex(item + n - 2);
}

// Binds a recycled cell to entry d of the repeated data. With 10 records in 3 copies, d = 23 gives
// number 3 and the name "Cell_23_3". d must be below data.size(), which is the count
// GetNumberOfCells reports.
template <class Cell, class Data>
RecyclingCellView* MakeCell(RecyclingScrollList* list, RecyclingCellView* cellTemplate, const std::vector<Data>& data,
                            const Ref<Garage>& garage, int d) {
    // The cast is unchecked, so the template has to be a Cell; the controls ensure this by the
    // type of their cellViewTemplate field.
    auto* cell = static_cast<Cell*>(list->GetRecycledCell(cellTemplate));
    if (!cell) return nullptr;
    // Kept at 1 or more so that d % n cannot divide by zero.
    int n = std::max(1, static_cast<int>(data.size()) / Copies(list));
    cell->gameObject()->name = "Cell_" + std::to_string(d) + "_" + std::to_string(d % n);
    cell->owner = list;
    cell->number = d % n;
    cell->garage = garage;
    cell->dataIndex = d;
    cell->SetData(data[static_cast<size_t>(d)]);
    return cell;
}
}  // namespace

void JumpCellToCentre(RecyclingCellView* cell, std::function<void()> done) {
    RecyclingScrollList* list = cell ? cell->owner.get() : nullptr;
    if (!list) {
        // With no cell or no owning list there is nothing to scroll, yet the callback still runs,
        // so the click takes effect.
        if (done) done();
        return;
    }
    // The jump takes the index centerNumber places before the cell. Near the start this goes
    // negative and wraps to the end: with 30 cells and centerNumber 2, cell 1 gives -1, then 29.
    int target = cell->dataIndex - list->centerNumber;
    if (target < 0) target += list->NumberOfCells();
    list->JumpToDataIndex(target, 0.2f, std::move(done));
}

// --- vehicle cells ------------------------------------------------------------------------------

void BuyCarItemView::SetData(std::shared_ptr<CarRecord> record) {
    _data = std::move(record);
    RefreshCellView();
}

void BuyCarItemView::SetLock(bool locked) {
    if (lockObj) lockObj->SetActive(locked);
}

void BuyCarItemView::RefreshCellView() {
    if (!_data) return;
    SetLock(!_data->isunlcok());
    if (view) {
        // Icon names count from 1 while vehicle numbers count from 0, so vehicle 0 loads
        // "Icon/CarIcons/1".
        view->SetSprite(Resources::Load<Sprite>("Icon/CarIcons/" + std::to_string(_data->number() + 1)));
        view->SetNativeSize();
    }
}

void BuyCarItemView::OnClick() {
    // The number is saved before the scroll because MakeCell may rebind this cell to another
    // record and overwrite it before the callback runs.
    _number = number;
    Ref<BuyCarItemView> self(this);
    JumpCellToCentre(this, [self] {
        if (self && self->garage) self->garage->BuyCarDragEnd(self->_number);
    });
}

void BuyCarItemView::Reflect(TypeInfo<BuyCarItemView>& t) {
    t.base<RecyclingCellView>()
        .field("view", &BuyCarItemView::view)
        .field("lockObj", &BuyCarItemView::lockObj)
        .field("garage", &BuyCarItemView::garage)
        .field("number", &BuyCarItemView::number)
        .method("OnClick", &BuyCarItemView::OnClick);
}

ENGINE_COMPONENT(BuyCarItemView)

// --- paint and wheel cells ----------------------------------------------------------------------

void CarItemsView::SetData(std::shared_ptr<ItemRecord> record) {
    _data = std::move(record);
    RefreshCellView();
}

void CarItemsView::SetLock(bool locked) {
    if (lockObj) lockObj->SetActive(locked);
}

void CarItemsView::RefreshCellView() {
    if (!_data) return;
    SetLock(!_data->isunlcok());
    if (!view) return;
    // Paint is shown as a tint on the existing image; a wheel swaps the sprite, so its size has to
    // be set again.
    if (type == ItemType::paint) {
        view->SetColor(_data->paintcolor());
    } else {
        view->SetSprite(Resources::Load<Sprite>(_data->icon()));
        view->SetNativeSize();
    }
}

void CarItemsView::OnClick_Jump() {
    // Saved for the same reason as in BuyCarItemView::OnClick: recycling can change number during
    // the scroll.
    _number = number;
    Ref<CarItemsView> self(this);
    JumpCellToCentre(this, [self] {
        if (!self || !self->garage) return;
        if (self->type == ItemType::paint) self->garage->PaintDragEnd(self->_number);
        else self->garage->WheelDragEnd(self->_number);
    });
}

void CarItemsView::OnClick() {
    if (!_data) return;
    if (_data->isunlcok()) {
        WatchAdToUnlockItem::CloseInfo();
    } else {
        // A record without a price entry is shown as costing 0. "BuyYes" and "WatchBuyOk" are
        // passed as strings and must match the names registered in Reflect.
        auto price = _data->unLockItem();
        WatchAdToUnlockItem::AddInfo(gameObject(),
                                     type == ItemType::paint ? "Do you wanna unlock this paint?" : "Do you wanna unlock this tyre?",
                                     std::to_string(price ? price->coin() : 0), "BuyYes", "WatchBuyOk");
    }
    // Runs for locked items too, so the notification goes out before any purchase is made.
    ChangeData();
}

void CarItemsView::ChangeData() {
    if (auto* bus = NotificationCenter::DefaultCenter())
        bus->PostNotification(this, type == ItemType::paint ? "ChangeColor" : "ChangeWheel");
}

void CarItemsView::BuyYes() {
    // The lock is tested again here because the answer arrives after the dialog opened; an item
    // unlocked meanwhile is not bought twice.
    if (!_data || _data->isunlcok()) return;
    auto car = garage ? garage->GetNowCar() : nullptr;
    const auto r = Garage::BuyItem(car, _data, type == ItemType::paint, false);
    // Too few coins leads to the shop offer and then leaves through the check below, with the lock
    // still showing.
    if (r == Purchase::Result::NotEnoughCoins)
        InfoWindowsCtrl::AddInfo(gameObject(), "Not enough cash!\nDo you wanna buy some?", "GoShop", false, "OnClick");
    if (r != Purchase::Result::Bought) return;
    SetLock(false);
    ChangeData();
}

void CarItemsView::WatchBuyOk() {
    if (!_data || _data->isunlcok()) return;
    auto car = garage ? garage->GetNowCar() : nullptr;
    // Passing true for byVideo makes this the video purchase instead of the coin one. Any result
    // but Bought leaves the lock, the notification and the sound untouched.
    if (Garage::BuyItem(car, _data, type == ItemType::paint, true) != Purchase::Result::Bought) return;
    SetLock(false);
    ChangeData();
    SoundSetting::PlaySound("Buy");
}

void CarItemsView::GoShop() {
    if (garage) garage->GoShop();
}

void CarItemsView::Reflect(TypeInfo<CarItemsView>& t) {
    t.base<RecyclingCellView>()
        .field("view", &CarItemsView::view)
        .field("lockObj", &CarItemsView::lockObj)
        .field("itemType", &CarItemsView::type)  // "type" names the component in scenes
        .field("garage", &CarItemsView::garage)
        .field("number", &CarItemsView::number)
        .method("OnClick_Jump", &CarItemsView::OnClick_Jump)
        .method("OnClick", &CarItemsView::OnClick)
        .method("BuyYes", &CarItemsView::BuyYes)
        .method("WatchBuyOk", &CarItemsView::WatchBuyOk)
        .method("GoShop", &CarItemsView::GoShop);
}

ENGINE_COMPONENT(CarItemsView)

// --- data sources -------------------------------------------------------------------------------

void BuyCarControl::Start() {
    if (!garage) garage = Garage::single;
    // The delegate is set before LoadData so that the list has its data source when it reloads.
    if (scroller) scroller->Delegate = this;
    LoadData();
}

void BuyCarControl::Fill() {
    _data = garage ? Repeat(garage->cars, Copies(scroller.get())) : std::vector<std::shared_ptr<CarRecord>>{};
}

void BuyCarControl::LoadData() {
    Fill();
    if (scroller) scroller->ReloadData();
}

void BuyCarControl::freshData() {
    // Does nothing until a load has produced data. After that it refills and redraws the active
    // cells without a full reload.
    if (_data.empty()) return;
    Fill();
    if (scroller) scroller->RefreshActiveCellViews();
}

void BuyCarControl::JumpTo(int item) { JumpToItem(scroller.get(), _data, item); }

RecyclingCellView* BuyCarControl::GetCellView(RecyclingScrollList* list, int d) {
    return MakeCell<BuyCarItemView>(list, cellViewTemplate.get(), _data, garage, d);
}

void BuyCarControl::Reflect(TypeInfo<BuyCarControl>& t) {
    t.field("scroller", &BuyCarControl::scroller)
        .field("cellViewTemplate", &BuyCarControl::cellViewTemplate)
        .field("garage", &BuyCarControl::garage)
        .field("CellViewSize", &BuyCarControl::CellViewSize);
}

ENGINE_COMPONENT(BuyCarControl)

void CarItemControl::Start() {
    if (!garage) garage = Garage::single;
    if (scroller) scroller->Delegate = this;
    LoadData();
}

void CarItemControl::Fill() {
    // Asks for the source afresh on each fill, so the list follows whichever vehicle is current.
    // No vehicle gives an empty list.
    const auto* source = Source();
    _data = source ? Repeat(*source, Copies(scroller.get())) : std::vector<std::shared_ptr<ItemRecord>>{};
}

void CarItemControl::LoadData() {
    Fill();
    if (scroller) scroller->ReloadData();
}

// Pass true after the current vehicle changes: RefreshCellView draws from the record a cell
// already holds, and only a rebind through GetCellView gives it a new one. False suits changes
// within the same records, such as a lock, and is ignored while the list is empty.
void CarItemControl::FreshView(bool reloadData) {
    if (_data.empty() && !reloadData) return;
    Fill();
    if (scroller && reloadData) scroller->ReloadData();
    if (scroller) scroller->RefreshActiveCellViews();
}

void CarItemControl::JumpTo(int item) { JumpToItem(scroller.get(), _data, item); }

RecyclingCellView* CarItemControl::GetCellView(RecyclingScrollList* list, int d) {
    return MakeCell<CarItemsView>(list, cellViewTemplate.get(), _data, garage, d);
}

void CarItemControl::Reflect(TypeInfo<CarItemControl>& t) {
    t.field("scroller", &CarItemControl::scroller)
        .field("cellViewTemplate", &CarItemControl::cellViewTemplate)
        .field("garage", &CarItemControl::garage)
        .field("CellViewSize", &CarItemControl::CellViewSize);
}

ENGINE_COMPONENT(CarItemControl)

const std::vector<std::shared_ptr<ItemRecord>>* PaintItemControl::Source() const {
    auto car = garage ? garage->GetNowCar() : nullptr;
    // Points into the record's own list, so it is valid only while something else keeps the record
    // alive; Fill copies from it at once.
    return car ? &car->paint_list : nullptr;
}
void PaintItemControl::Reflect(TypeInfo<PaintItemControl>& t) { t.base<CarItemControl>(); }

const std::vector<std::shared_ptr<ItemRecord>>* WheelItemControl::Source() const {
    auto car = garage ? garage->GetNowCar() : nullptr;
    return car ? &car->wheel_list : nullptr;
}
void WheelItemControl::Reflect(TypeInfo<WheelItemControl>& t) { t.base<CarItemControl>(); }

ENGINE_COMPONENT(PaintItemControl)
ENGINE_COMPONENT(WheelItemControl)
