/*
 * Turns an errno value into a Spanish message for the user, and systemError wraps it in a
 * FileError with the default title. Codes that mean the same thing to the user share one text,
 * such as EMFILE with ENFILE and EBUSY with ETXTBSY. Any code not listed still gets a generic text
 * that carries its number, so every value yields a message.
 */
#include "common/fileresult.h"

#include <cerrno>

namespace common {

QString systemReason(int error)
{
    switch (error) {
    case EACCES: return QString::fromUtf8("No tiene permiso para usar este archivo o carpeta");
    case EPERM: return QString::fromUtf8("No tiene permiso para esta operacion");
    case ENOSPC: return QString::fromUtf8("No queda espacio libre en el disco");
    case EDQUOT: return QString::fromUtf8("Esta cuenta ya uso todo el espacio que tiene en el disco");
    case EROFS: return QString::fromUtf8("El disco es de solo lectura: no se puede escribir en el");
    case EFBIG: return QString::fromUtf8("El archivo supera el tamaño maximo permitido");
    case ENOENT: return QString::fromUtf8("El archivo o la carpeta no existe");
    case ENOTDIR: return QString::fromUtf8("Una parte de la ruta no es una carpeta");
    case EISDIR: return QString::fromUtf8("Es una carpeta, no un archivo");
    case ENAMETOOLONG: return QString::fromUtf8("El nombre del archivo es demasiado largo");
    case ELOOP: return QString::fromUtf8("La ruta tiene demasiados enlaces (quizas uno lleva a si mismo)");
    case EIO: return QString::fromUtf8("Error de lectura o escritura en el disco");
    case EMFILE:
    case ENFILE: return QString::fromUtf8("Hay demasiados archivos abiertos");
    case EEXIST: return QString::fromUtf8("Ya existe un archivo con ese nombre");
    case EBUSY:
    case ETXTBSY: return QString::fromUtf8("El archivo o la carpeta esta en uso");
    case ENOMEM: return QString::fromUtf8("No hay memoria suficiente");
    case EINVAL: return QString::fromUtf8("Nombre o valor no valido");
    // %1 takes the raw number, so an unlisted code 42 gives the generic text ending in 42.
    default: return QString::fromUtf8("Error del sistema numero %1").arg(error);
    }
}

} // namespace common
