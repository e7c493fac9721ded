#pragma once
// The frame of the benchmarks that open programs: started up as a user's is, shown
// maximised, with its start-up done and painted.
#include "app/frame.h"
#include "editor/win/mdiform1.h"

#include <QApplication>
#include <QEventLoop>

#include <memory>

inline std::unique_ptr<editor::MDIForm1> startedFrame(QApplication &app)
{
    std::unique_ptr<editor::MDIForm1> frame = app::createFrame();
    QEventLoop started;
    QObject::connect(frame.get(), &editor::MDIForm1::startupFinished, &started, &QEventLoop::quit);
    frame->showMaximized();
    started.exec();
    app.processEvents();
    return frame;
}
