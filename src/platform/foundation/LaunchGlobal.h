// A global variable of the application whose value belongs to one launch: each launch starts it from
// its initial value and puts it back there as it ends, so no launch sees another's value and nothing
// a global holds outlives its launch. Used as the plain variable it stands for (`combinedScore = 0`,
// `raiseBest(balanceScore, s)`); main thread unless said otherwise.
#pragma once
#include <utility>

class LaunchGlobalBase {
 public:
  // Every LaunchGlobal back to its initial value (a launch begins or ends).
  static void restartAll();

 protected:
  LaunchGlobalBase();
  virtual ~LaunchGlobalBase() = default;
  LaunchGlobalBase(const LaunchGlobalBase&) = delete;
  LaunchGlobalBase& operator=(const LaunchGlobalBase&) = delete;

 private:
  virtual void restart() = 0;
};

template <class T>
class LaunchGlobal : private LaunchGlobalBase {
 public:
  explicit LaunchGlobal(T initial) : initial_(initial), value_(std::move(initial)) {}

  T& get() { return value_; }
  const T& get() const { return value_; }
  operator T&() { return value_; }
  operator const T&() const { return value_; }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

  template <class V>
  LaunchGlobal& operator=(V&& value) {
    value_ = std::forward<V>(value);
    return *this;
  }
  template <class V>
  LaunchGlobal& operator+=(const V& v) {
    value_ += v;
    return *this;
  }
  template <class V>
  LaunchGlobal& operator-=(const V& v) {
    value_ -= v;
    return *this;
  }
  T& operator++() { return ++value_; }
  T& operator--() { return --value_; }

 private:
  void restart() override { value_ = initial_; }

  const T initial_;
  T value_;
};
