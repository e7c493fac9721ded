#pragma once
// The services of common/services.h as the application's windows give them: message
// boxes with Spanish button texts, Qt's file dialogs and the desktop's document opener.
namespace common {

void installWidgetServices();

} // namespace common
