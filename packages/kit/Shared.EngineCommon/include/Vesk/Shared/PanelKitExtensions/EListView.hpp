#pragma once
// A list view of tool panels whose items are views bound to data.
//
//   auto list = EListViewOf<std::string>::Make([] { return std::make_shared<NameRow>(); });
//   list->SetDataSource(std::make_shared<const std::vector<std::string>>(names));
//   list->SelectionChanged.Add([&] { ... });
//
// Binding an item sets its ParentList, ListIndex and data, then calls OnDataChanged once.
#include <Engine/ToolListView.hpp>
#include <Runtime/Event.hpp>
#include <Runtime/Exceptions.hpp>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "Vesk/Shared/Common/DataStructures/Orientation.hpp"
#include "Vesk/Shared/PanelKitExtensions/UiContainer.hpp"

namespace Vesk::Shared::PanelKitExtensions {

class EListView;

class ListItemView : public UiContainer {
public:
    // The stored object; writing stores it and calls OnDataChanged.
    const std::any& Data() const noexcept { return data_; }
    void SetData(std::any data) {
        data_ = std::move(data);
        OnDataChanged();
    }

    std::shared_ptr<EListView> ParentList() const { return parentList_.lock(); }
    std::int32_t ListIndex() const noexcept { return listIndex_; }

    virtual void OnDataChanged() {}

private:
    friend class EListView;
    std::any data_;
    std::weak_ptr<EListView> parentList_;
    std::int32_t listIndex_ = -1;
};

template <typename T>
class ListItemViewOf : public ListItemView {
public:
    // InvalidCastException when the stored object is no T.
    T TypedData() const {
        const T* const typed = std::any_cast<T>(&Data());
        if (typed == nullptr) {
            throw Runtime::InvalidCastException("Specified cast is not valid.");
        }
        return *typed;
    }
    void SetTypedData(T value) { SetData(std::any(std::move(value))); }
};

class EListView : public UiContainer, public std::enable_shared_from_this<EListView> {
public:
    using ItemFactory = std::function<std::shared_ptr<ListItemView>()>;
    using Source = Engine::ToolListView::ItemsSource;

    // Made shared: items refer back to their list weakly.
    static std::shared_ptr<EListView> Make(ItemFactory itemFactory = {});

    Engine::ToolListView& ListView() const noexcept { return *listView_; }
    Runtime::Event<> SelectionChanged;

    const Source& DataSource() const noexcept { return listView_->itemsSource(); }
    void SetDataSource(Source source) { listView_->SetItemsSource(std::move(source)); }

    std::int32_t SelectedIndex() const noexcept { return listView_->selectedIndex(); }
    void SetSelectedIndex(const std::int32_t index) { listView_->SetSelectedIndex(index); }

    // Element SelectedIndex of the source; ArgumentOutOfRangeException with nothing
    // selected.
    const std::any& SelectedData() const;

    Common::DataStructures::Orientation Orientation() const noexcept;
    void SetOrientation(Common::DataStructures::Orientation orientation);

protected:
    explicit EListView(ItemFactory itemFactory);
    void Bind(Engine::ToolElement& item, int index);

    template <typename T>
    friend class EListViewOf;

private:
    std::shared_ptr<Engine::ToolListView> listView_;
};

// The same list over TData values.
template <typename TData>
class EListViewOf final : public EListView {
public:
    using TypedSource = std::shared_ptr<const std::vector<TData>>;

    static std::shared_ptr<EListViewOf> Make(std::function<std::shared_ptr<ListItemViewOf<TData>>()> itemFactory) {
        return std::shared_ptr<EListViewOf>(new EListViewOf([itemFactory = std::move(itemFactory)] {
            return std::static_pointer_cast<ListItemView>(itemFactory());
        }));
    }

    // The source as TData values; InvalidCastException when an entry is of another type.
    TypedSource TypedDataSource() const {
        const Source& source = DataSource();
        if (!source) {
            return nullptr;
        }
        auto typed = std::make_shared<std::vector<TData>>();
        for (const std::any& entry : *source) {
            const TData* const value = std::any_cast<TData>(&entry);
            if (value == nullptr) {
                throw Runtime::InvalidCastException("Specified cast is not valid.");
            }
            typed->push_back(*value);
        }
        return typed;
    }
    void SetTypedDataSource(const TypedSource& source) {
        if (!source) {
            SetDataSource(nullptr);
            return;
        }
        auto entries = std::make_shared<std::vector<std::any>>();
        for (const TData& value : *source) {
            entries->emplace_back(value);
        }
        SetDataSource(std::move(entries));
    }

    TData TypedSelectedData() const {
        const TData* const value = std::any_cast<TData>(&SelectedData());
        if (value == nullptr) {
            throw Runtime::InvalidCastException("Specified cast is not valid.");
        }
        return *value;
    }
    // Selects the first equal entry; -1 when there is none.
    void SetSelectedData(const TData& value) {
        const Source& source = DataSource();
        std::int32_t found = -1;
        if (source) {
            for (std::size_t i = 0; i < source->size(); ++i) {
                const TData* const entry = std::any_cast<TData>(&(*source)[i]);
                if (entry != nullptr && *entry == value) {
                    found = static_cast<std::int32_t>(i);
                    break;
                }
            }
        }
        SetSelectedIndex(found);
    }

private:
    using EListView::EListView;
};

}  // namespace Vesk::Shared::PanelKitExtensions
