// The wrapper of every callable the program hands to Qt: connections,
// timers and queued calls. Qt's own frames are not built to be unwound, so an
// exception must never leave a slot: the wrapper catches it where the
// callable returns and hands it to the crash route of callbacks
// (report_callback_exception), and Qt goes on as after any slot.
// QuorvelApplication::notify stays as the last resort for event handlers.
//
//   connect(button, &QPushButton::clicked, this, guarded([this] { save(); }));
//   connect(box, &QCheckBox::toggled, this, guarded(this, &Dialog::on_toggle));
//   QTimer::singleShot(0, this, guarded([this] { close(); }));
//
// The wrapped callable takes as many of a signal's arguments as it accepts,
// as Qt does for a bare one.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "gui/application.h"

namespace quorvel {

template <typename F>
class Guarded {
 public:
  explicit Guarded(F f) : f_(std::move(f)) {}

  template <typename... Args>
    requires std::invocable<F&, Args...>
  void operator()(Args&&... args) {
    try {
      std::invoke(f_, std::forward<Args>(args)...);
    } catch (...) {
      application::report_callback_exception();
    }
  }

 private:
  F f_;
};

template <typename F>
Guarded<std::decay_t<F>> guarded(F&& f) {
  return Guarded<std::decay_t<F>>(std::forward<F>(f));
}

// A member function of `object`, called on it.
template <typename Object, typename Member>
  requires std::is_member_function_pointer_v<Member>
auto guarded(Object* object, Member member) {
  return guarded([object, member]<typename... Args>(Args&&... args)
                     -> decltype(std::invoke(member, object, std::forward<Args>(args)...)) {
    return std::invoke(member, object, std::forward<Args>(args)...);
  });
}

}  // namespace quorvel
