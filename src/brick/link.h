#pragma once
// The brick link as the rest of the system uses it: the link state, the toolbar's
// link display, the connection and the brick commands.
#include "brick/usb.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace brick {

struct LinkState {
    bool UsbLinkOpen = false; // the USB device is open
    bool BrickLinkOn = false; // the toolbar's link state, written only by ConnectTool
    bool LinkReady = false;   // written only by ConnectTool
    // The link was closed right after a command the brick answered, with the brick left
    // on the cable (a run, the end of a bench test); any other close clears it.
    bool ClosedAfterAnswer = false;
    QString BrickModelText;
    uint8_t BrickModel = 0;
    uint8_t BrickEdition = 0;
    uint8_t BrickIdExtra = 0;
    int16_t BrickMemSize = 0;
    UsbState Usb;
};

LinkState &ls();
void resetLinkState();

// Where the link shows itself: the toolbar's link buttons and status panels 1 and 2.
// The application installs the frame's; until then nothing is shown.
class LinkDisplay {
public:
    virtual ~LinkDisplay() = default;
    virtual void setButtonPicture(int button, int picture) = 0;
    virtual void setButtonCaption(int button, const QString &caption) = 0;
    virtual void setPortPanel(const QString &text) = 0;  // panel 1
    virtual void setBrickPanel(const QString &text) = 0; // panel 2
};
// nullptr puts the stand-in back.
void setLinkDisplay(LinkDisplay *display);
LinkDisplay &linkDisplay();

// The label and progress bar of the connecting window.
class ConnectingView {
public:
    virtual ~ConnectingView() = default;
    virtual void setLabel(const QString &text) = 0;
    virtual void setProgressMax(int max) = 0;
    virtual void setProgressValue(int value) = 0;
};
// Where ToggleBrickConnection writes: the source gives the connecting window, creating
// it hidden when there is none. Without a source a headless view takes the writes.
void setConnectingViewSource(std::function<ConnectingView *()> source);
ConnectingView &connectingView();

// Shows the link as connected or not on the toolbar. With automatic connection on it
// shows it connected and writes that back into the caller's variable.
void ConnectTool(bool &BrickConnected);

// The one rule after a command that may have closed the link: the toolbar shows the
// link as it is ("Automatico" while automatic connection is on), and status panel 2
// names no brick over a closed link: "Ladrillo: Conectado?" when the brick answered the
// command that closed it (ClosedAfterAnswer), "Ladrillo: Ninguno" after a switch-off, a
// lost brick, or a connection or command that no brick answered.
void showLinkAsItIs();
// The same after a build that was to run the program: the run closes the link, a build
// that stopped earlier does not.
void showLinkAfterBuild();

// Connects when the link is closed, disconnects when it is open, writing the connecting
// window; true when the link is open afterwards.
bool ToggleBrickConnection(int progressMax);
// Connects without a window; true when the link is open and the brick answered.
bool BrickConnect();

// Identity tables.
QString BrickModelCode(uint8_t model);
QString BrickEditionCode(uint8_t edition);
// Decodes an identify reply into the identity of ls().
void decodeIdentity(uint8_t reply);

// Motor directions of MotorByte.
enum class MotorDir { Stop, Forward, Reverse };
// The model-dependent argument bytes. Other models than K3 (0x20) and K7 (0x40) have no
// right motor bits and no LED bits.
uint8_t MotorByte(uint8_t model, MotorDir left, MotorDir right);
uint8_t LedByte(uint8_t model, bool a, bool b, bool c);

// True when the link is open (or was opened) and the brick can take commands.
bool BrickOpen();
// Drops the reports already waiting, writes OutReport, waits, reads the reply. True when
// the reply came.
bool BrickTransact(int32_t waitMs);

// Every command below returns true only when its exchange went through; on a lost or
// closed link it returns false (readings 0).
// Sends image[0 .. ceil(length/4)*4) in 4-byte packets; `length` is cut to its low
// 8 bits in place. The image must be readable that far (the compile image is).
// A packet no brick answered sets status panel 2 to "Ladrillo: Ninguno", whatever
// command closed the link before.
bool BrickSendProgram(int16_t &length, const uint8_t *image);
bool BrickEndProgram();
// Both close the link after their exchange; a run the brick answered sets ClosedAfterAnswer.
bool BrickRunProgram();
bool BrickTurnOff();
bool BrickSetLeds(uint8_t leds);
bool BrickSetMotors(uint8_t motors);
// Sends b And 1.
bool BrickFrontLight(uint8_t b);
uint8_t BrickReadLight();
// The same reading, or none when no answer came: a dark sensor reads 0 too.
std::optional<uint8_t> answeredLightReading();
// 1 while the infrared line is idle, 0 while a key is being received (and when closed).
uint8_t BrickReadIr();
// The same reading, or none when no answer came (a closed or lost link), which must
// never pass for a key.
std::optional<uint8_t> answeredIrReading();
// Encodes the tone (clamping the caller's frequency and volume) and sends the four bytes
// as the encoding left them, even when it flagged a range error.
bool BrickBeep(int16_t &frequency, int16_t &volume, int16_t &durationMs);

// Waits `ms` milliseconds of the tick clock while window events go on; lets them
// through at least once.
void WaitMs(int32_t ms);

} // namespace brick
