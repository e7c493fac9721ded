#pragma once
// A compile library loader that reads nothing: each step does what the test set
// and is written into `log`.
#include "editor/config.h"
#include "editor/library.h"

#include <QFileInfo>
#include <QStringList>

#include <functional>

namespace testing_support {

class FakeLoader final : public editor::LibraryLoader {
public:
    FakeLoader() { previous_ = editor::setLibraryLoader(this); }
    ~FakeLoader() override { editor::setLibraryLoader(previous_); }

    void setStartValues() override
    {
        log << QStringLiteral("start values");
        libModel = QStringLiteral("Desconocido");
        libMem = 0;
    }
    void clearControlCode() override { code.clear(); }
    common::FileResult<void> open(QString &libFile) override
    {
        log << QStringLiteral("open ") + QFileInfo(libFile).fileName() + (note ? note() : QString());
        reason.clear();
        QString why;
        if (!opens.contains(libFile)) {
            why = QStringLiteral("no se encuentra ") + libFile;
            libFile = editor::defaultLibraryPath();
        }
        if (!opens.contains(libFile))
            return common::FileError{.text = QStringLiteral("no se encuentra ") + libFile};
        loaded = libFile;
        reason = why;
        return {};
    }
    common::FileResult<void> readLines() override
    {
        log << QStringLiteral("read") + (note ? note() : QString());
        if (!brokenLine.isEmpty())
            return common::FileError{.text = brokenLine};
        if (declaresModel) {
            libModel = model_;
            libMem = memory_;
        }
        code = QStringLiteral("CODE");
        return {};
    }
    bool checkControlCode() override
    {
        log << QStringLiteral("check");
        return matches;
    }
    QString model() const override { return libModel; }
    int memory() const override { return libMem; }
    QString setVersion() const override { return QStringLiteral("VM 2.1"); }
    QString version() const override { return QStringLiteral("K3Q5-USB 1.0"); }
    QString controlCode() const override { return code; }
    QString loadedFile() const override { return loaded; }
    QString fallbackReason() const override { return reason; }
    program::TimeOutWait timeOutWait(program::TimeOut) const override { return wait; }
    program::SpinWait spinWait() const override { return spin; }

    // What a load yields.
    QString model_ = QStringLiteral("K3Q5");
    int memory_ = 255;
    // Whether the library has its BRICKMODEL and BRICKMEM lines.
    bool declaresModel = true;
    // The libraries that open; by default only the default library.
    QStringList opens{editor::defaultLibraryPath()};
    QString brokenLine;
    bool matches = true;
    // How the library waits both time-outs.
    program::TimeOutWait wait;
    // How it waits the 45-degree time.
    program::SpinWait spin;

    QStringList log;
    // Added to the open and read entries of the log.
    std::function<QString()> note;
    QString libModel = QStringLiteral("Desconocido");
    int libMem = 0;
    QString code;
    QString loaded;
    QString reason; // why the library asked for at the last open did not, when the default did

private:
    editor::LibraryLoader *previous_;
};

} // namespace testing_support
