#pragma once
// The compile library loader as the frame's start-up uses it.
#include "editor/library.h"

namespace toolchain {

class FrameLibraryLoader final : public editor::LibraryLoader {
public:
    void setStartValues() override;
    void clearControlCode() override;
    bool open(QString &libFile, QString *error) override;
    bool readLines(QString *error) override;
    bool checkControlCode() override;
    QString model() const override;
    int memory() const override;
    QString setVersion() const override;
    QString version() const override;
    QString controlCode() const override;
};

// Installs the loader above, and the code sizes the block descriptions quote, for
// the whole run.
void installLibraryLoader();

} // namespace toolchain
