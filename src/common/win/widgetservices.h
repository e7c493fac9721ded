#pragma once
// The services of common/services.h as the application's windows give them: message
// boxes with Spanish button texts, Qt's file dialogs and the desktop's document opener.
class QWidget;

namespace common {

class DocumentOpener;

void installWidgetServices();
// The window a box or a file dialog belongs to while no window is active.
void setMainWindow(QWidget *window);

// The desktop's document opener: false when the file is missing or the desktop has
// nothing to open it (or the address) with.
DocumentOpener &desktopDocuments();

} // namespace common
