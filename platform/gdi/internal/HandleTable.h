// A table of records named by handles. A handle is a slot number with a
// table tag and the slot's generation, so a handle of a deleted record
// never names a newer one, and a handle of one table is never found in
// another.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi_internal {

template <class Handle, class Record>
class HandleTable {
 public:
  explicit HandleTable(std::uintptr_t tag) : tag_(tag) {}

  // The live record of a handle, or null for a null, stale or foreign one.
  Record* Find(Handle handle) const {
    const std::uintptr_t number = HandleNumber(handle);
    if (((number >> SLOT_BITS) & TAG_MASK) != tag_) return nullptr;
    const std::uintptr_t slotPlusOne = number & SLOT_MASK;
    if (slotPlusOne == 0 || slotPlusOne > slots_.size()) return nullptr;
    const Slot& slot = slots_[slotPlusOne - 1];
    if (slot.Item == nullptr || slot.Number != number) return nullptr;
    return slot.Item.get();
  }

  // Stores the record and names it; null when the table is full.
  Handle Add(std::unique_ptr<Record> record) {
    std::size_t index = free_.empty() ? slots_.size() : free_.back();
    if (index >= SLOT_MASK) return nullptr;
    if (free_.empty()) {
      slots_.emplace_back();
    } else {
      free_.pop_back();
    }
    Slot& slot = slots_[index];
    ++slot.Generation;
    slot.Number = (static_cast<std::uintptr_t>(slot.Generation) << (SLOT_BITS + TAG_BITS)) |
                  (tag_ << SLOT_BITS) | (index + 1);
    slot.Item = std::move(record);
    ++live_;
    return HandleFromNumber<Handle>(slot.Number);
  }

  bool Remove(Handle handle) {
    if (Find(handle) == nullptr) return false;
    Slot& slot = slots_[(HandleNumber(handle) & SLOT_MASK) - 1];
    slot.Item.reset();
    slot.Number = 0;
    free_.push_back((HandleNumber(handle) & SLOT_MASK) - 1);
    --live_;
    return true;
  }

  // Forgets every record; the generations stay, so old handles stay stale.
  void Clear() {
    free_.clear();
    for (std::size_t i = slots_.size(); i-- > 0;) {
      slots_[i].Item.reset();
      slots_[i].Number = 0;
      free_.push_back(i);
    }
    live_ = 0;
  }

  template <class F>
  void ForEach(F f) const {
    for (const Slot& slot : slots_) {
      if (slot.Item) f(*slot.Item);
    }
  }

  std::size_t Live() const { return live_; }

 private:
  static constexpr std::uintptr_t SLOT_BITS = 16;
  static constexpr std::uintptr_t SLOT_MASK = (std::uintptr_t{1} << SLOT_BITS) - 1;
  static constexpr std::uintptr_t TAG_BITS = 4;
  static constexpr std::uintptr_t TAG_MASK = (std::uintptr_t{1} << TAG_BITS) - 1;

  struct Slot {
    std::unique_ptr<Record> Item;
    std::uintptr_t Number = 0;
    std::uint32_t Generation = 0;
  };

  std::uintptr_t tag_;
  std::vector<Slot> slots_;
  std::vector<std::size_t> free_;
  std::size_t live_ = 0;
};

}  // namespace gdi_internal
