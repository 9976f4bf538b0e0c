/*
 * Gives error numbers their message text and turns standard exceptions into AppError, so that code
 * reporting a failure can work with a number and a description whatever was thrown.
 */
#include "platform/error.h"

#include <new>

QString AppError::StandardDescription(int number)
{
    switch (number) {
    // No error has an empty text, unlike a number missing from this list, which gets the general
    // text at the end.
    case ErrNo::None: return {};
    case ErrNo::InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case ErrNo::Overflow: return QStringLiteral("Overflow");
    // The number that BlockArena::Take raises when the system has no room, and that FromStd gives
    // to a failed allocation.
    case 7: return QStringLiteral("Out of memory");
    case ErrNo::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case ErrNo::TypeMismatch: return QStringLiteral("Type mismatch");
    case ErrNo::BadFileName: return QStringLiteral("Bad file name or number");
    case ErrNo::FileNotFound: return QStringLiteral("File not found");
    case ErrNo::DeviceIO: return QStringLiteral("Device I/O error");
    case ErrNo::FileAlreadyExists: return QStringLiteral("File already exists");
    case ErrNo::PermissionDenied: return QStringLiteral("Permission denied");
    case ErrNo::PathFileAccess: return QStringLiteral("Path/File access error");
    case ErrNo::PathNotFound: return QStringLiteral("Path not found");
    case ErrNo::ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case ErrNo::InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case ErrNo::ObjectRequired: return QStringLiteral("Object required");
    case ErrNo::NoSuchMember: return QStringLiteral("Object doesn't support this property or method");
    case ErrNo::Automation: return QStringLiteral("Automation error");
    case ErrNo::Cancel: return QStringLiteral("Cancel was selected.");
    case ErrNo::IndexOutOfBounds: return QStringLiteral("Index out of bounds");
    case ErrNo::ElementNotFound: return QStringLiteral("Element not found");
    case ErrNo::KeyNotUnique: return QStringLiteral("Key is not unique in collection");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

AppError AppError::FromStd(const std::exception& e)
{
    // Tested first so that an AppError keeps its own number and description instead of being
    // wrapped as an automation error.
    if (auto* app = dynamic_cast<const AppError*>(&e))
        return *app;
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return FromNumber(7);
    // Any other exception keeps its own message, read in the local 8-bit encoding, in place of the
    // standard "Automation error" text.
    return AppError(ErrNo::Automation, QString::fromLocal8Bit(e.what()));
}
