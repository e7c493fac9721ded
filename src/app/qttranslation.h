#pragma once
// Qt's own standard texts (dialog buttons, file dialogs) in Spanish.
class QCoreApplication;
class QTranslator;

namespace app {

// Loads Qt's Spanish base translation when it is there; nullptr when it is not.
QTranslator *installQtTranslation(QCoreApplication &app);

} // namespace app
