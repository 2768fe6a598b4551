/*
 * Keeps the reference count inside the counted object, so several pointers built from the same raw
 * address still share one count. Each non-null pointer holds one reference: construction and
 * copying take it, a move carries it over, and the destructor gives it back.
 */
#ifndef IMAGEPROC_REFCOUNTABLE_H_
#define IMAGEPROC_REFCOUNTABLE_H_

#include <atomic>
#include <utility>

namespace imageproc {

// Base of intrusively counted objects: the count starts at 0 and the object
// deletes itself when the last reference goes.
class RefCountable {
 public:
  RefCountable() : m_refCount(0) {}
  RefCountable(const RefCountable&) : m_refCount(0) {}
  RefCountable& operator=(const RefCountable&) { return *this; }
  virtual ~RefCountable() = default;

  void ref() const { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  void unref() const {
    // Acquire-release order makes writes done through other references visible to the thread that
    // runs the destructor.
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int refCount() const { return m_refCount.load(std::memory_order_acquire); }

 private:
  mutable std::atomic<int> m_refCount;
};

// Shared pointer to a RefCountable.
template <typename T>
class IntrusivePtr {
 public:
  IntrusivePtr() noexcept : m_obj(nullptr) {}
  explicit IntrusivePtr(T* obj) noexcept : m_obj(obj) {
    if (m_obj) m_obj->ref();
  }
  IntrusivePtr(const IntrusivePtr& other) noexcept : m_obj(other.m_obj) {
    if (m_obj) m_obj->ref();
  }
  IntrusivePtr(IntrusivePtr&& other) noexcept : m_obj(std::exchange(other.m_obj, nullptr)) {}
  // The by-value parameter already holds a reference, so self-assignment cannot free the object,
  // and the old one is given up when the parameter dies.
  IntrusivePtr& operator=(IntrusivePtr other) noexcept {
    std::swap(m_obj, other.m_obj);
    return *this;
  }
  ~IntrusivePtr() {
    if (m_obj) m_obj->unref();
  }

  T* get() const noexcept { return m_obj; }
  T& operator*() const noexcept { return *m_obj; }
  T* operator->() const noexcept { return m_obj; }
  explicit operator bool() const noexcept { return m_obj != nullptr; }

 private:
  T* m_obj;
};

}  // namespace imageproc

#endif
