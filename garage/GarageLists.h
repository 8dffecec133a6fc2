/*
 * Declares the cells and data sources behind the garage's vehicle, paint and wheel lists. A
 * control holds the repeated records and serves as the scroll list's data source, handing out
 * cells that show one record and carry a reference back to Garage. Paint and wheel lists share one
 * control base and one cell class: the control subclass picks the records through Source, and the
 * cell's type picks how they are drawn and which Garage call or notification follows a click.
 */
#pragma once
#include <memory>
#include <vector>

#include "core/records/Records.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RecyclingScrollList.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"

class Garage;

// A vehicle cell of the carousel: its icon and its lock.
class BuyCarItemView : public engine::RecyclingCellView {
public:
    // Shared with the garage's own list, so lock changes are seen at the next refresh. Null until
    // SetData, and RefreshCellView then does nothing.
    std::shared_ptr<CarRecord> _data;
    engine::Ref<engine::Image> view;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<Garage> garage;
    // Index of the record within one copy of the data, not the position in the list; dataIndex
    // holds that position.
    int number = 0;
    // The number at the moment of the click, kept for the callback that runs after the scroll.
    int _number = 0;

    void SetData(std::shared_ptr<CarRecord> record);
    void SetLock(bool locked);
    void RefreshCellView() override;
    void OnClick();
    static void Reflect(engine::TypeInfo<BuyCarItemView>& t);
};

// A paint or wheel cell: a colour swatch or a wheel icon, and its lock.
class CarItemsView : public engine::RecyclingCellView {
public:
    // The code tests for paint and treats anything else as a wheel, so a third value would need
    // its own branches.
    enum class ItemType { wheel = 0, paint = 1 };
    std::shared_ptr<ItemRecord> _data;
    engine::Ref<engine::Image> view;
    engine::Ref<engine::GameObject> lockObj;
    // Has to agree with the control that uses this cell as its template, since MakeCell does not
    // set it.
    ItemType type = ItemType::paint;
    engine::Ref<Garage> garage;
    int number = 0;
    int _number = 0;

    void SetData(std::shared_ptr<ItemRecord> record);
    void SetLock(bool locked);
    void RefreshCellView() override;
    void OnClick_Jump();
    void OnClick();
    void ChangeData();
    void BuyYes();
    void WatchBuyOk();
    void GoShop();
    static void Reflect(engine::TypeInfo<CarItemsView>& t);
};

// Moves a cell's list so that the cell sits in the centre, then runs `done`.
void JumpCellToCentre(engine::RecyclingCellView* cell, std::function<void()> done);

// Data source of the vehicle carousel.
class BuyCarControl : public engine::Behaviour, public engine::IRecyclingScrollListDataSource {
public:
    // The records repeated once per copy, indexed by dataIndex. Its size is the cell count given
    // to the list, so reload the list when the size changes.
    std::vector<std::shared_ptr<CarRecord>> _data;
    engine::Ref<engine::RecyclingScrollList> scroller;
    engine::Ref<BuyCarItemView> cellViewTemplate;
    engine::Ref<Garage> garage;
    // One size for all cells, whatever their index.
    float CellViewSize = 113;

    void LoadData();
    void freshData();
    void JumpTo(int item);
    int GetNumberOfCells(engine::RecyclingScrollList*) override { return static_cast<int>(_data.size()); }
    float GetCellViewSize(engine::RecyclingScrollList*, int) override { return CellViewSize; }
    engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList* list, int dataIndex) override;
    void Start() override;
    static void Reflect(engine::TypeInfo<BuyCarControl>& t);

private:
    void Fill();
};

// Data source of the paint or wheel list of the current vehicle.
class CarItemControl : public engine::Behaviour, public engine::IRecyclingScrollListDataSource {
public:
    std::vector<std::shared_ptr<ItemRecord>> _data;
    engine::Ref<engine::RecyclingScrollList> scroller;
    engine::Ref<CarItemsView> cellViewTemplate;
    engine::Ref<Garage> garage;
    float CellViewSize = 113;

    void LoadData();
    void FreshView(bool reloadData);
    void JumpTo(int item);
    int GetNumberOfCells(engine::RecyclingScrollList*) override { return static_cast<int>(_data.size()); }
    float GetCellViewSize(engine::RecyclingScrollList*, int) override { return CellViewSize; }
    engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList* list, int dataIndex) override;
    void Start() override;
    static void Reflect(engine::TypeInfo<CarItemControl>& t);

protected:
    // The records to list, before repetition. Null means there is nothing to show, and Fill then
    // empties the data.
    virtual const std::vector<std::shared_ptr<ItemRecord>>* Source() const { return nullptr; }

private:
    void Fill();
};

class PaintItemControl : public CarItemControl {
public:
    static void Reflect(engine::TypeInfo<PaintItemControl>& t);

protected:
    const std::vector<std::shared_ptr<ItemRecord>>* Source() const override;
};

class WheelItemControl : public CarItemControl {
public:
    static void Reflect(engine::TypeInfo<WheelItemControl>& t);

protected:
    const std::vector<std::shared_ptr<ItemRecord>>* Source() const override;
};

// Ties the names "wheel" and "paint" to their values; a value added to ItemType needs an entry
// here as well.
ENGINE_ENUM_NAMES(CarItemsView::ItemType, {"wheel", CarItemsView::ItemType::wheel}, {"paint", CarItemsView::ItemType::paint})
