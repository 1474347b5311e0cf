#pragma once
// Write-once storage for results computed from an immutable value on first
// use. A filled slot is read without locking; when two first requests race,
// both may compute, the first to store wins and the other result is dropped.
// Nothing is ever emptied or replaced.
//
// `WriteOnceSlot<T>` holds one value of a type its owner knows.
// `DerivedSlots` holds one value per type for results whose types belong to
// layers above the owner: the owner never names them.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <utility>

namespace penlark::ooxml {

template <class T>
class WriteOnceSlot {
 public:
  WriteOnceSlot() = default;
  WriteOnceSlot(const WriteOnceSlot&) = delete;
  WriteOnceSlot& operator=(const WriteOnceSlot&) = delete;
  ~WriteOnceSlot() { delete value_.load(std::memory_order_acquire); }

  // The stored value, or null.
  const T* get() const { return value_.load(std::memory_order_acquire); }
  // Stores `value` unless a value is already there; returns the stored one.
  const T& store(T value) const {
    auto fresh = std::make_unique<T>(std::move(value));
    const T* expected = nullptr;
    if (value_.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
      return *fresh.release();
    }
    return *expected;
  }

 private:
  mutable std::atomic<const T*> value_{nullptr};
};

class DerivedSlots {
 public:
  DerivedSlots() = default;
  DerivedSlots(const DerivedSlots&) = delete;
  DerivedSlots& operator=(const DerivedSlots&) = delete;
  ~DerivedSlots() {
    for (auto& entry : entries_) delete entry.load(std::memory_order_acquire);
  }

  // The stored value of type T, or null.
  template <class T>
  const T* get() const {
    for (const auto& slot : entries_) {
      const Entry* entry = slot.load(std::memory_order_acquire);
      if (entry == nullptr) return nullptr;
      if (entry->key == key<T>()) return static_cast<const T*>(entry->value.get());
    }
    return nullptr;
  }

  // Stores `value` unless a value of type T is already there; returns the
  // stored one.
  template <class T>
  const T& store(T value) const {
    auto fresh = std::make_unique<Entry>(Entry{key<T>(), std::make_shared<const T>(std::move(value))});
    for (auto& slot : entries_) {
      const Entry* expected = nullptr;
      if (slot.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel, std::memory_order_acquire))
        return *static_cast<const T*>(fresh.release()->value.get());
      if (expected->key == key<T>()) return *static_cast<const T*>(expected->value.get());
    }
    // More result types than slots is a programming error, not an input.
    std::abort();
  }

 private:
  struct Entry {
    const void* key;
    std::shared_ptr<const void> value;
  };
  template <class T>
  static const void* key() {
    static const char tag = 0;
    return &tag;
  }

  static constexpr std::size_t kCapacity = 16;
  mutable std::array<std::atomic<const Entry*>, kCapacity> entries_{};
};

}  // namespace penlark::ooxml
