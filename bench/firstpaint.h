#pragma once
// Ends the application after the first paint of any widget once `ready` holds.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>

class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(std::function<bool()> ready = [] { return true; })
        : ready_(std::move(ready))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !quitting_ && ready_()) {
            quitting_ = true;
            // Let this paint finish first.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<bool()> ready_;
    bool quitting_ = false;
};
