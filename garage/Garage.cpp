/*
 * Runs the garage screen, where vehicles are chosen, fitted with paint and wheels, bought,
 * upgraded and taken into play. LoadCars fills cars and carShows side by side, and nowCar indexes
 * both. Handlers change nowCar or a record, then call FreashPage to redraw from the current
 * record. Paint and wheel choices arrive as notifications and go through KeepRule, which may put
 * on a locked item as a preview; CheckCarSurface later swaps it for an owned one. Purchases hand
 * Purchase a callback that makes the grant, and Bought is the only result treated as success.
 */
#include "garage/Garage.h"

#include <algorithm>

#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "core/sound/SoundSetting.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/RecyclingScrollList.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/tween/Tween.h"
#include "garage/GarageLists.h"
#include "garage/Purchase.h"
#include "garage/daily/DailyBonusControl.h"
#include "garage/shop/TopBar.h"
#include "garage/UnlockTypePanel.h"
#include "garage/stunts/GarageStuntManager.h"
#include "services/ads/SDKManager.h"
#include "services/ads/WatchAdToUnlockItem.h"
#include "ui/animators/ThreeStateButton.h"
#include "ui/dialogs/InfoWindowsCtrl.h"
#include "ui/levels/LevelAndScenePanelControl.h"
#include "ui/tween/UITween.h"
#include "ui/widgets/WidgetManager.h"

using namespace engine;

namespace {
void SetFill(Image* image, float v) {
    if (image) image->SetFillAmount(std::clamp(v, 0.0f, 1.0f));
}
void PostSurface(Component* sender) {
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(sender, "FreashPartyBusSurface");
}
}  // namespace

// Gives null for an index outside the list, which covers an empty list too, so callers test the
// result instead of the index.
std::shared_ptr<CarRecord> Garage::GetNowCar() const {
    if (nowCar < 0 || nowCar >= static_cast<int>(cars.size())) return nullptr;
    return cars[static_cast<size_t>(nowCar)];
}

// The target fills use the stat at kTopLevel and the others the stat at the present level, each
// being the base plus level times gain. With speed 50, gain 5, level 2 and a range of 40 to 90,
// speedNow is (60 - 40) / 50 = 0.4.
StatBarFills Garage::StatBars(const CarRecord& car, engine::Vector2 speedRange, engine::Vector2 handleRange) {
    const float s = car.speed(), sa = car.speedAdd(), h = car.handl(), ha = car.handlAdd();
    const float L = static_cast<float>(car.nowLevel());
    // A bar reads its stat from the range's low end (empty) to its high end (full).
    auto fill = [](float v, engine::Vector2 range) {
        const float span = range.y - range.x;
        // A range with equal or reversed ends gives an empty bar instead of a division by zero or
        // a negative span.
        return span > 0 ? std::clamp((v - range.x) / span, 0.0f, 1.0f) : 0.0f;
    };
    return {fill(s + kTopLevel * sa, speedRange), fill(s + L * sa, speedRange), fill(h + kTopLevel * ha, handleRange),
            fill(h + L * ha, handleRange), std::clamp(L / kTopLevel, 0.0f, 1.0f)};
}

void Garage::LoadCars() {
    cars.clear();
    for (auto& car : RecordDataExtensions::GetDataList<CarRecord>()) {
        if (!car) continue;
        // Each record is repaired before it is listed, so a locked paint or wheel left on it is
        // replaced if there is an owned one to go back to.
        CheckCarSurface(car);
        cars.push_back(car);
    }
    const std::string nowKey = Main::Sington() ? Main::Sington()->GetUserData()->nowcar() : "";
    for (size_t i = 0; i < cars.size(); ++i) {
        // If no record has the saved key, nowCar keeps the value it already had.
        if (cars[i]->Key() == nowKey) nowCar = static_cast<int>(i);
        GameObject* show = nullptr;
        if (auto* tpl = Resources::Load<Template>("ShowBus/" + cars[i]->toshow()))
            show = Instantiate(tpl, busSpace.get(), false);
        if (!show) Log::Error("Garage: no display model ShowBus/" + cars[i]->toshow());
        // A missing model is stored as null instead of being left out, because carShows must keep
        // the same indexes as cars.
        carShows.push_back(show);
    }
}

void Garage::Awake() {
    single = this;
    LoadCars();
}

void Garage::OnDestroy() {
    // Cleared only while it still points here; if another garage has already taken the place in
    // its Awake, that one stays registered.
    if (single.get() == this) single = nullptr;
}

void Garage::Start() {
    // The flag records whether the CarLock tween is showing. Flag and tween both start as hidden,
    // because FreashPage moves the tween only when the flag disagrees with the vehicle.
    isnowPageLock = false;
    UITween::SetTweenHide("CarLock");
    FreashPage();
    BuyCarClick();
    if (auto* bus = NotificationCenter::DefaultCenter())
        for (const char* name : {"ChangeColor", "ChangeWheel", "ChangeBoard", "FreashPage"}) bus->AddObserver(this, name);
    if (buyCarScroller) buyCarScroller->DragEndEvent.AddListener([this](int i) { BuyCarDragEnd(i); });
    if (paintScroller) paintScroller->DragEndEvent.AddListener([this](int i) { PaintDragEnd(i); });
    if (wheelScroller) wheelScroller->DragEndEvent.AddListener([this](int i) { WheelDragEnd(i); });
    // Ties a tab's button to its handler; a tab that is unset or has no Button is passed over.
    auto listen = [](ThreeStateButton* tab, std::function<void()> fn) {
        if (!tab) return;
        if (auto* button = tab->GetComponent<Button>()) button->onClick.AddListener(std::move(fn));
    };
    listen(paintButton.get(), [this] { PaintClick(); });
    listen(wheelButton.get(), [this] { WheelClick(); });
    listen(upgredeButton.get(), [this] { UpgradeClick(); });
    listen(buyCarButton.get(), [this] { BuyCarClick(); });
    // The delayed call may run after this garage is gone, so it holds a Ref and tests it instead
    // of capturing this. The index is also read late, so the list jumps to the vehicle chosen by
    // then.
    Ref<Garage> self(this);
    Tween::DelayedCall(0.1f, [self] {
        if (self && self->CarControl) self->CarControl->JumpTo(self->nowCar);
    }, true);
    OpenDailyOnFirstVisit();
    SetNewStuntUnlockFlag();
    started_ = true;
}

// The first-visit test and the search for the top bar both wait for the two seconds to pass, so
// they go by the state at that moment and not at Start.
void Garage::OpenDailyOnFirstVisit() {
    Tween::DelayedCall(2.0f, [] {
        if (!DailyBonusControl::TodayIsFirstEnterGame()) return;
        if (auto* bar = FindObjectOfType<TopBarW>()) bar->OnDailyClick();
    }, true)->SetTarget(gameObject());
}

// Redraws everything that depends on the current vehicle. All models are switched off before one
// is switched on, so it doesn't matter which was showing before. With no current record it stops
// after the lists and models, leaving the lock, price and bars as they were.
void Garage::FreashPage() {
    if (CarControl) CarControl->freshData();
    if (paintItemControl) paintItemControl->FreshView(false);
    if (wheelControl) wheelControl->FreshView(false);
    for (auto& show : carShows)
        if (show) show->SetActive(false);
    if (nowCar >= 0 && nowCar < static_cast<int>(carShows.size()) && carShows[static_cast<size_t>(nowCar)])
        carShows[static_cast<size_t>(nowCar)]->SetActive(true);
    auto car = GetNowCar();
    if (!car) return;
    UnlockTypePanel::ToggleOjectActive(playButton, car->isunlcok());
    if (!car->isunlcok()) {
        // The lock tween plays only when the state changes, so repeated refreshes don't restart
        // it; the camera message below is posted at each refresh of a locked vehicle.
        if (!isnowPageLock) {
            UITween::ShowTween("CarLock");
            isnowPageLock = true;
        }
        if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(this, "ResetCamera");
    } else if (isnowPageLock) {
        UITween::HideTween("CarLock");
        isnowPageLock = false;
    }
    if (unlockPanel) {
        Ref<Garage> self(this);
        unlockPanel->SetUnlockData(car, [self] {
            if (self) self->BuyVehicleSuccess();
        });
    }
    if (upDateNeedMoney) upDateNeedMoney->SetText(std::to_string(car->upDateMoney()));
    // At the top level there is nothing left to buy, so the button goes away.
    if (car->nowLevel() >= kTopLevel) UITween::HideTween("UpgradeButton");
    else UITween::ShowTween("UpgradeButton");
    ApplyStatBars();
}

// The fills are worked out once and given to both sets of bars, so the two can't show different
// values; the level has a single bar.
void Garage::ApplyStatBars() {
    auto car = GetNowCar();
    if (!car) return;
    StatBarFills f = StatBars(*car, speedBarRange, handleBarRange);
    for (Image* i : {speed_tartget.get(), speed_tartget2.get()}) SetFill(i, f.speedTarget);
    for (Image* i : {speed_now.get(), speed_now2.get()}) SetFill(i, f.speedNow);
    for (Image* i : {handle_tartget.get(), handle_tartget2.get()}) SetFill(i, f.handleTarget);
    for (Image* i : {handle_now.get(), handle_now2.get()}) SetFill(i, f.handleNow);
    SetFill(level_now.get(), f.level);
}

// Brings one banner in, sends the other three out and marks the matching tab. The names are
// compared as std::string because comparing two char pointers would compare addresses. A null
// chosen leaves no tab marked.
void Garage::ShowTab(const char* banner, ThreeStateButton* chosen) {
    for (const char* b : {"BuyCarBanner", "PaintBanner", "WheelBanner", "UpgardeBanner"})
        if (std::string(b) != banner) UITween::HideTween(b);
    UITween::ShowTween(banner);
    for (ThreeStateButton* tab : {paintButton.get(), wheelButton.get(), upgredeButton.get(), buyCarButton.get()})
        if (tab) tab->SetChoosed(tab == chosen);
}

void Garage::BuyCarClick() {
    ShowTab("BuyCarBanner", buyCarButton.get());
    // The repair comes before the redraw, so the page is drawn from the surface the vehicle ends
    // up with.
    if (alwayCheckCarSurfaceFlag) CheckCarSurface();
    FreashPage();
    WatchAdToUnlockItem::CloseInfo();
}

// The order matters: the list first jumps to the paint now on the vehicle and refreshes its cells,
// because PaintDragEnd looks for that paint among the visible cells.
void Garage::PaintClick() {
    ShowTab("PaintBanner", paintButton.get());
    int i = GetNowPaintNumber();
    if (paintItemControl) paintItemControl->JumpTo(i);
    if (paintScroller) paintScroller->RefreshActiveCellViews();
    PaintDragEnd(i);
}

// Follows the same order as PaintClick: WheelDragEnd can find the wheel only once the list has
// jumped and its cells are refreshed.
void Garage::WheelClick() {
    ShowTab("WheelBanner", wheelButton.get());
    int i = GetNowWheelNumber();
    if (wheelControl) wheelControl->JumpTo(i);
    if (wheelScroller) wheelScroller->RefreshActiveCellViews();
    WheelDragEnd(i);
}

void Garage::UpgradeClick() {
    ShowTab("UpgardeBanner", upgredeButton.get());
    if (alwayCheckCarSurfaceFlag) CheckCarSurface();
    WatchAdToUnlockItem::CloseInfo();
}

void Garage::BuyCarDragEnd(int i) {
    if (!changeCarSoundEffect.empty()) SoundSetting::PlaySound(changeCarSoundEffect);
    // The inner max keeps the upper limit at 0 when there are no vehicles, since std::clamp needs
    // its limits in order. With five vehicles, an index of 7 becomes 4.
    nowCar = std::clamp(i, 0, std::max(0, static_cast<int>(cars.size()) - 1));
    FreashPage();
    if (paintItemControl) paintItemControl->FreshView(true);
    if (wheelControl) wheelControl->FreshView(true);
}

namespace {
// The visible centre cell showing `item`: position 3, else 2, of the visible cells.
CarItemsView* CentreCell(RecyclingScrollList* list, const std::shared_ptr<ItemRecord>& item) {
    if (!list || !item) return nullptr;
    for (size_t pos : {size_t{3}, size_t{2}}) {
        if (pos >= list->activeCellViews.size()) continue;
        auto* cell = dynamic_cast<CarItemsView*>(list->activeCellViews[pos].get());
        // The position alone is not enough: the cell there may show a different item, so its key
        // must match as well.
        if (cell && cell->_data && cell->_data->Key() == item->Key()) return cell;
    }
    return nullptr;
}
}  // namespace

// Treats the paint where the drag stopped as if its cell had been clicked. An index outside the
// list clicks nothing but still redraws the page.
void Garage::PaintDragEnd(int i) {
    auto car = GetNowCar();
    if (!car || i < 0 || i >= static_cast<int>(car->paint_list.size())) return FreashPage();
    if (CarItemsView* cell = CentreCell(paintScroller.get(), car->paint_list[static_cast<size_t>(i)])) {
        // The same cell class serves paint and wheels, so the type is set before the click is
        // handled.
        cell->type = CarItemsView::ItemType::paint;
        cell->OnClick();
    }
    FreashPage();
}

// If the wheel is in neither centre cell, no click is made and only the page is redrawn.
void Garage::WheelDragEnd(int i) {
    auto car = GetNowCar();
    if (!car || i < 0 || i >= static_cast<int>(car->wheel_list.size())) return FreashPage();
    if (CarItemsView* cell = CentreCell(wheelScroller.get(), car->wheel_list[static_cast<size_t>(i)])) {
        cell->type = CarItemsView::ItemType::wheel;
        cell->OnClick();
    }
    FreashPage();
}

// Looks for the paint by key. The result is 0 both for the first paint and when nothing matches,
// so it can go straight to JumpTo but can't tell those cases apart.
int Garage::GetNowPaintNumber() const {
    auto car = GetNowCar();
    if (!car || !car->nowpaint()) return 0;
    for (size_t i = 0; i < car->paint_list.size(); ++i)
        if (car->paint_list[i] && car->paint_list[i]->Key() == car->nowpaint()->Key()) return static_cast<int>(i);
    return 0;
}

// The wheel counterpart of GetNowPaintNumber, with the same fallback to 0; it also logs each key
// it compares.
int Garage::GetNowWheelNumber() const {
    auto car = GetNowCar();
    if (!car || !car->nowwheel()) return 0;
    Log::Info("cars[nowCar].nowwheel.Key:" + car->nowwheel()->Key());
    for (size_t i = 0; i < car->wheel_list.size(); ++i) {
        if (!car->wheel_list[i]) continue;
        Log::Info("cars[nowCar].nowwheel.Key:" + car->wheel_list[i]->Key());
        if (car->wheel_list[i]->Key() == car->nowwheel()->Key()) return static_cast<int>(i);
    }
    return 0;
}

// Serves both ChangeColor and ChangeWheel, taking the item from the cell that sent the message. A
// message from any other sender, or from a cell without data, is ignored.
void Garage::KeepRule(NotificationCenter::Notification* n, bool isPaint) {
    auto* cell = n ? dynamic_cast<CarItemsView*>(n->sender.get()) : nullptr;
    auto car = GetNowCar();
    if (!cell || !cell->_data || !car) return;
    auto item = cell->_data;
    // Choosing the item already on the vehicle ends here, with no sound and no surface message.
    if ((isPaint ? car->nowpaint() : car->nowwheel()) == item) return;
    SoundSetting::PlaySound(isPaint ? "Paint" : "WheelUpdate");
    // Only an owned item is also stored as the temp one, which is what CheckCarSurface goes back
    // to. A locked item changes the now value alone, so the preview can be undone.
    if (item->isunlcok()) isPaint ? car->set_temppaint(item) : car->set_tempwheel(item);
    isPaint ? car->set_nowpaint(item) : car->set_nowwheel(item);
    PostSurface(this);
}

void Garage::ChangeColor(NotificationCenter::Notification* n) { KeepRule(n, true); }
void Garage::ChangeWheel(NotificationCenter::Notification* n) { KeepRule(n, false); }

// Puts the temp paint or wheel back when the present one is locked. The two are handled
// separately, and a locked item with no temp to replace it stays on.
void Garage::CheckCarSurface(const std::shared_ptr<CarRecord>& record) {
    if (!record) return;
    if (record->nowpaint() && !record->nowpaint()->isunlcok() && record->temppaint()) record->set_nowpaint(record->temppaint());
    if (record->nowwheel() && !record->nowwheel()->isunlcok() && record->tempwheel()) record->set_nowwheel(record->tempwheel());
}

// Posts the surface message even if the repair changed nothing, so listeners are told each time.
void Garage::CheckCarSurface() {
    CheckCarSurface(GetNowCar());
    PostSurface(this);
}

void Garage::Play() {
    auto car = GetNowCar();
    if (!car || !car->isunlcok()) {
        // Only an owned bus becomes the one the levels drive.
        Log::Warning("Garage: " + (car ? car->Key() : std::string("no bus")) + " is not owned; Play is refused", this);
        return;
    }
    // The repair runs before the vehicle is saved as the current one and the level panel opens, so
    // a locked preview is swapped out first where an owned item is there to replace it.
    CheckCarSurface();
    if (Main::Sington()) Main::Sington()->GetUserData()->set_nowcar(car->Key());
    if (auto* panel = LevelAndScenePanelControl::instance()) panel->Show();
}

// --- stunt list ------------------------------------------------------------------------------

void Garage::ShowStuntPanel() {
    // The garage stays below, seen but not touched.
    if (auto* widgets = Tolvane::Widget::WidgetManager::Instance())
        widgets->Push(Tolvane::Widget::WidgetName::StuntPanel, true, true, false, false, true);
}

// Pushes the stunt panel just long enough to reach its manager and hand over the flag, then pops
// it again.
void Garage::SetNewStuntUnlockFlag() {
    auto* widgets = Tolvane::Widget::WidgetManager::Instance();
    if (!widgets) return;
    ShowStuntPanel();
    auto* list = dynamic_cast<GarageStuntManager*>(widgets->GetWidget(Tolvane::Widget::WidgetName::StuntPanel));
    if (list) list->newStuntUnlock = newStuntUnlockFlag;
    widgets->Pop(Tolvane::Widget::WidgetName::StuntPanel, true);
    // Gone at once: a panel fading out over the garage would catch its first touches.
    if (list && list->gameObject()->activeSelf()) list->SetHide();
}

// --- purchases ---------------------------------------------------------------------------------

void Garage::NotEnoughCash(GameObject* target, const std::string& no) {
    // The dialog receives GoShop as a string, the name bound in Reflect, so renaming one means
    // changing the other.
    InfoWindowsCtrl::AddInfo(target, "Not enough cash!\nDo you wanna buy some?", "GoShop", false, no);
}

void Garage::BuyCar() { BuyCarYes(); }

// A shortage of coins opens the shop dialog, while any other refusal returns false without a
// message. The grant holds the record itself, so it unlocks the vehicle whose price was passed in.
bool Garage::BuyCarYes() {
    auto car = GetNowCar();
    if (!car) return false;
    const auto r = Purchase::ByCoins(car->unLockItem(), car->isunlcok(), [car] { return car->set_isunlcok(true); }, true,
                                     car->Key());
    if (r == Purchase::Result::NotEnoughCoins) NotEnoughCash(gameObject(), "");
    if (r != Purchase::Result::Bought) return false;
    BuyVehicleSuccess();
    return true;
}

// Also the unlock panel's callback, so it marks the vehicle as owned itself; after BuyCarYes this
// merely repeats the grant. The unlock comes before the redraw, which reads it.
void Garage::BuyVehicleSuccess() {
    if (auto car = GetNowCar()) car->set_isunlcok(true);
    FreashPage();
    SoundSetting::PlaySound("Buy");
}

void Garage::OnClickUpdate() { UpgradeYes(); }

// The shared path for paying with coins or by video. The top-level flag goes where a vehicle
// purchase passes its owned flag. Nothing is redrawn or played unless the result is Bought.
bool Garage::Upgrade(bool byVideo) {
    auto car = GetNowCar();
    if (!car) return false;
    const bool top = car->nowLevel() >= kTopLevel;
    // Reads the level when it runs, so level 2 becomes 3, and passes back whether the record took
    // the change.
    auto raise = [car] { return car->set_nowLevel(car->nowLevel() + 1); };
    const std::string what = car->Key() + " level " + std::to_string(car->nowLevel() + 1);
    Purchase::Result r;
    if (byVideo) {
        r = Purchase::ByVideo(top, raise, what);
    } else {
        // The price on the page is the price charged.
        r = Purchase::ByCoins(car->upDateMoney(), car->upgradeItem(), top, raise, false, what);
        if (r == Purchase::Result::NotEnoughCoins) NotEnoughCash(gameObject(), "");
    }
    if (r != Purchase::Result::Bought) return false;
    FreashPage();
    SoundSetting::PlaySound("upgrade");
    return true;
}

bool Garage::UpgradeYes() { return Upgrade(false); }
void Garage::UpgradeVehicleSuccess() { Upgrade(true); }

// The level is tested before the advert starts, so none is shown for a vehicle that can't go
// higher. The level itself is raised in OnRewardAdCompleted.
void Garage::OnFullUpdate() {
    auto car = GetNowCar();
    if (!car || car->nowLevel() >= kTopLevel) return;
    Log::Info(car->fullUpdatekey());
    if (auto* sdk = SDKManager::Instance()) sdk->WatchRewardAd(this);
}

void Garage::OnRewardAdCompleted() { Upgrade(true); }

void Garage::GoShop() {
    if (auto* widgets = Tolvane::Widget::WidgetManager::Instance())
        widgets->Push(Tolvane::Widget::WidgetName::ShopPanle, true, false, false, false, true);
}

// Buys a paint or wheel for coins or by video and leaves the result to the caller; there is no
// redraw or sound here. A null item is reported as NoPrice.
Purchase::Result Garage::BuyItem(const std::shared_ptr<CarRecord>& car, const std::shared_ptr<ItemRecord>& item,
                                 bool isPaint, bool byVideo) {
    if (!item) return Purchase::Result::NoPrice;
    // A bought item is kept at once, so the next repair of the preview does not take it away.
    auto grant = [car, item, isPaint] {
        // The unlock has to succeed before the item is put on. Temp is set along with now because
        // CheckCarSurface falls back to temp, and a failure at any step makes the grant return
        // false. Without a vehicle the unlock alone is enough.
        if (!item->set_isunlcok(true)) return false;
        if (!car) return true;
        return isPaint ? car->set_temppaint(item) && car->set_nowpaint(item)
                       : car->set_tempwheel(item) && car->set_nowwheel(item);
    };
    return byVideo ? Purchase::ByVideo(item->isunlcok(), grant, item->Key())
                   : Purchase::ByCoins(item->unLockItem(), item->isunlcok(), grant, true, item->Key());
}

// The strings are names that other code uses as text, such as ChangeColor in Start and GoShop in
// NotEnoughCash, so a spelling changed here must be changed there too.
void Garage::Reflect(TypeInfo<Garage>& t) {
    t.base<SDKComponent>()
        .field("unlockPanel", &Garage::unlockPanel)
        .field("nowCar", &Garage::nowCar)
        .field("busSpace", &Garage::busSpace)
        .field("changeCarSoundEffect", &Garage::changeCarSoundEffect)
        .field("alwayCheckCarSurfaceFlag", &Garage::alwayCheckCarSurfaceFlag)
        .field("upDateNeedMoney", &Garage::upDateNeedMoney)
        .field("speed_tartget", &Garage::speed_tartget)
        .field("speed_now", &Garage::speed_now)
        .field("handle_tartget", &Garage::handle_tartget)
        .field("handle_now", &Garage::handle_now)
        .field("speed_tartget2", &Garage::speed_tartget2)
        .field("speed_now2", &Garage::speed_now2)
        .field("handle_tartget2", &Garage::handle_tartget2)
        .field("handle_now2", &Garage::handle_now2)
        .field("level_now", &Garage::level_now)
        .field("speedBarRange", &Garage::speedBarRange)
        .field("handleBarRange", &Garage::handleBarRange)
        .field("playButton", &Garage::playButton)
        .field("buyCarScroller", &Garage::buyCarScroller)
        .field("paintScroller", &Garage::paintScroller)
        .field("wheelScroller", &Garage::wheelScroller)
        .field("paintButton", &Garage::paintButton)
        .field("wheelButton", &Garage::wheelButton)
        .field("upgredeButton", &Garage::upgredeButton)
        .field("buyCarButton", &Garage::buyCarButton)
        .field("CarControl", &Garage::CarControl)
        .field("paintItemControl", &Garage::paintItemControl)
        .field("wheelControl", &Garage::wheelControl)
        .field("newStuntUnlockFlag", &Garage::newStuntUnlockFlag)
        .method("FreashPage", &Garage::FreashPage)
        .method("BuyCarClick", &Garage::BuyCarClick)
        .method("PaintClick", &Garage::PaintClick)
        .method("WheelClick", &Garage::WheelClick)
        .method("UpgradeClick", &Garage::UpgradeClick)
        .method("ChangeColor", &Garage::ChangeColor)
        .method("ChangeWheel", &Garage::ChangeWheel)
        .method("Play", &Garage::Play)
        .method("ShowStuntPanel", &Garage::ShowStuntPanel)
        .method("SetNewStuntUnlockFlag", &Garage::SetNewStuntUnlockFlag)
        .method("BuyCar", &Garage::BuyCar)
        .method("OnClickUpdate", &Garage::OnClickUpdate)
        .method("OnFullUpdate", &Garage::OnFullUpdate)
        .method("GoShop", &Garage::GoShop);
}

ENGINE_COMPONENT(Garage)
