// An intrusive doubly linked list, which owns nothing.
#pragma once

#include <cstddef>
#include <iterator>

namespace qv {

template <class T>
class DoublyLinkedList;

/// The base of what can stand in a `DoublyLinkedList`. It leaves its list when it is destroyed; since a raise
/// does not destroy it, link an element only once it is fully built and has a holder.
class LinkedListElement {
 public:
  LinkedListElement() = default;
  LinkedListElement(const LinkedListElement&) = delete;
  LinkedListElement& operator=(const LinkedListElement&) = delete;
  ~LinkedListElement() { Unlink(); }

  bool IsLinked() const { return next_ != this; }

  /// Does nothing to an element that is in no list.
  void Unlink() {
    previous_->next_ = next_;
    next_->previous_ = previous_;
    previous_ = next_ = this;
  }

 private:
  template <class>
  friend class DoublyLinkedList;

  void InsertBefore(LinkedListElement& position) {
    if (&position == this) return;
    Unlink();
    previous_ = position.previous_;
    next_ = &position;
    previous_->next_ = next_->previous_ = this;
  }

  LinkedListElement* previous_ = this;
  LinkedListElement* next_ = this;
};

/// An intrusive list, which owns nothing. Inserting an element takes it out of wherever it was.
template <class T>
class DoublyLinkedList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    explicit Iterator(LinkedListElement* element = nullptr) : element_(element) {}
    T& operator*() const { return static_cast<T&>(*element_); }
    T* operator->() const { return &**this; }
    Iterator& operator++() { return *this = Iterator(element_->next_); }
    Iterator operator++(int) { return Iterator((++*this).element_->previous_); }
    bool operator==(const Iterator&) const = default;

   private:
    LinkedListElement* element_;
  };

  void PushFront(T& element) { Link(element).InsertBefore(*ends_.next_); }
  void PushBack(T& element) { Link(element).InsertBefore(ends_); }
  void InsertBefore(T& position, T& element) { Link(element).InsertBefore(Link(position)); }

  /// These give null beyond the ends.
  T* Front() const { return ElementOrNull(ends_.next_); }
  T* Back() const { return ElementOrNull(ends_.previous_); }
  T* Next(T& element) const { return ElementOrNull(Link(element).next_); }
  T* Previous(T& element) const { return ElementOrNull(Link(element).previous_); }

  bool empty() const { return !ends_.IsLinked(); }
  Iterator begin() const { return Iterator(ends_.next_); }
  Iterator end() const { return Iterator(&ends_); }

 private:
  static LinkedListElement& Link(T& element) { return element; }
  T* ElementOrNull(LinkedListElement* link) const { return link == &ends_ ? nullptr : static_cast<T*>(link); }

  mutable LinkedListElement ends_;
};

}  // namespace qv
