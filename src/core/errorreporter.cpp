#include "core/errorreporter.h"

#include "core/globals.h"
#include "core/settings.h"
#include "platform/interaction.h"

QString ErrorReportText(const AppError& error, const QString& qualifiedName)
{
    return QStringLiteral("Module name:") + qualifiedName + QStringLiteral("\r\n") +
           QStringLiteral("Error number:") + QString::number(error.Number()) + QStringLiteral("\r\n") +
           QStringLiteral("Error des:") + error.Description() + QStringLiteral("\r\n") +
           QStringLiteral("Please contact us by ") + SupportEmailAddress() + QStringLiteral(" Thanks!");
}

void ReportError(const AppError& error, const QString& qualifiedName)
{
    if (error.Number() == 0 || !gbDebug)
        return;
    MsgBox(ErrorReportText(error, qualifiedName), vbInformation | vbOKOnly, QStringLiteral("Quillnode"));
}

AppError CurrentError()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return AppError::FromStd(e);
    } catch (...) {
        return AppError(ErrNo::Automation, QStringLiteral("Unknown error"));
    }
}

void ReportCurrentError(const QString& qualifiedName) { ReportError(CurrentError(), qualifiedName); }
