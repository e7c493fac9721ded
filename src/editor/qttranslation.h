#pragma once
// Qt's own standard texts (dialog buttons, file dialogs) in Spanish.
class QCoreApplication;

namespace editor {

// Loads Qt's Spanish base translation when it is installed; false when it is not.
bool installQtTranslation(QCoreApplication &app);

} // namespace editor
