/*
 * Adapts the brick link to the build pipeline's BrickPort interface. Each override forwards
 * straight to one brick call or to one field of the link state brick::ls().
 */
#include "app/linkport.h"

#include "brick/link.h"

namespace app {

namespace {

class LinkPort final : public toolchain::BrickPort {
public:
    bool linkReady() const override { return brick::ls().LinkReady; }
    QString modelText() const override { return brick::ls().BrickModelText; }
    int16_t memSize() const override { return brick::ls().BrickMemSize; }
    bool connect() override { return brick::BrickConnect(); }
    bool sendProgram(int16_t &length, const uint8_t *image) override { return brick::BrickSendProgram(length, image); }
    bool endProgram() override { return brick::BrickEndProgram(); }
    bool runProgram() override { return brick::BrickRunProgram(); }
    void waitMs(int32_t ms) override { brick::WaitMs(ms); }
};

} // namespace

toolchain::BrickPort &linkPort()
{
    // A function-local static, so there is one adapter for the whole run, built on the first call
    // and shared by every caller.
    static LinkPort port;
    return port;
}

} // namespace app
