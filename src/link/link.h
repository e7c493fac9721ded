#pragma once
// The brick link as the rest of the system uses it: the link state, the toolbar's
// link display and the brick operations.
#include <QString>

#include <cstdint>

namespace brick {

struct LinkState {
    bool UsbLinkOpen = false; // the USB device is open
    bool BrickLinkOn = false; // the toolbar's link state, written only by ConnectTool
    bool LinkReady = false;   // written only by ConnectTool
    QString BrickModelText;
    uint8_t BrickModel = 0;
    uint8_t BrickEdition = 0;
    uint8_t BrickIdExtra = 0;
    int16_t BrickMemSize = 0;
};

LinkState &ls();
void resetLinkState();

// The toolbar buttons that show the link; the frame implements it.
class ToolbarLinkView {
public:
    virtual ~ToolbarLinkView() = default;
    virtual void setButtonPicture(int button, int picture) = 0;
    virtual void setButtonCaption(int button, const QString &caption) = 0;
};
void setToolbarLinkView(ToolbarLinkView *view);

// Shows the link as connected (-1) or not on the toolbar. With automatic connection
// on it shows it connected and writes that back into the caller's variable.
void ConnectTool(bool &BrickConnected);

// Opens the link and identifies the brick; true when the link is open.
bool BrickConnect();
// Sends ProgBytes in 4-byte packets; `length` is cut to its low 8 bits in place.
// False when the download did not reach the brick.
bool BrickSendProgram(int16_t &length, const uint8_t *image);
bool BrickEndProgram();
bool BrickRunProgram();
bool BrickTurnOff();
void BrickSetLeds(uint8_t leds);
// Waits `ms` milliseconds of the tick clock while window events go on.
void WaitMs(int32_t ms);

} // namespace brick
