#pragma once
// The error reporter. A procedure that ends in an error handler wraps its body
// in one try/catch and reports what it caught with its qualified name:
//
//     void DoSomething() {
//         try {
//             ...
//         } catch (...) {
//             ReportCurrentError(QStringLiteral("m_tvXML@DoSomething"));
//         }
//     }
//
// The message box appears only in debug mode (gbDebug) and never for error 0.

#include "platform/error.h"

#include <QString>
#include <exception>

// The four lines of the message, joined by CR LF, without a break at the end.
QString ErrorReportText(const AppError& error, const QString& qualifiedName);
void ReportError(const AppError& error, const QString& qualifiedName);
// The exception being handled, as an AppError (call only inside a catch block).
AppError CurrentError();
// ReportError for the exception being handled (call only inside a catch block).
void ReportCurrentError(const QString& qualifiedName);
