#pragma once
// The toolchain's compile library loader behind the seam the frame's start-up uses.
#include "editor/library.h"

namespace app {

class FrameLibraryLoader final : public editor::LibraryLoader {
public:
    void setStartValues() override;
    void clearControlCode() override;
    common::FileResult<void> open(QString &libFile) override;
    common::FileResult<void> readLines() override;
    bool checkControlCode() override;
    QString model() const override;
    int memory() const override;
    QString setVersion() const override;
    QString version() const override;
    QString controlCode() const override;
    QString loadedFile() const override;
    QString fallbackReason() const override;
    program::TimeOutWait timeOutWait(program::TimeOut which) const override;
    program::SpinWait spinWait() const override;
    int32_t helpPosition(int type, int subtype, int variant) const override;
    QString helpText(int32_t position) const override;
};

// Installs the loader above, and the code sizes the block descriptions quote, for
// the whole run.
void installLibraryLoader();

} // namespace app
