// Planted: one lambda handed to Qt bare among wrapped ones.
#pragma once

inline void wire(Window* w, QPushButton* ok, QPushButton* undo) {
  // connect(ok, &QPushButton::clicked, w, [w] { w->apply(); });  a comment is no call
  QObject::connect(ok, &QPushButton::clicked, w, guarded([w] { w->apply(); }));
  QObject::connect(ok, &QPushButton::clicked, w, guarded(w, &Window::refresh));
  QObject::disconnect(undo, nullptr, nullptr, nullptr);
  QTimer::singleShot(0, w, guarded([w] { w->raise(); }));
  QMetaObject::invokeMethod(
      w, guarded([w] { w->show(); }), Qt::QueuedConnection);
  QObject::connect(undo, &QPushButton::clicked, w, [w] {
    w->undo();
  });
}
