/*
 * Turns the exception being handled into an AppError and either shows it in a message box or,
 * while a HeldReports lives, stores it with that holder. g_held points to the innermost holder and
 * each holder remembers the one outside it, so holders must end in the reverse order of their
 * making. ProcedureSteps first sorts a failed step's error by its number, then reports what is
 * left through the same path.
 */
#include "core/errorreporter.h"

#include "core/globals.h"
#include "core/settings.h"
#include "platform/interaction.h"
#include "platform/longwork.h"

QString ErrorReportText(const AppError& error, const QString& qualifiedName)
{
    return QStringLiteral("Module name:") + qualifiedName + QStringLiteral("\r\n") +
           QStringLiteral("Error number:") + QString::number(error.Number()) + QStringLiteral("\r\n") +
           QStringLiteral("Error des:") + error.Description() + QStringLiteral("\r\n") +
           QStringLiteral("Please contact us by ") + SupportEmailAddress() + QStringLiteral(" Thanks!");
}

namespace {
HeldReports* g_held = nullptr;
}  // namespace

HeldReports::HeldReports() : m_outer(g_held) { g_held = this; }

HeldReports::~HeldReports() { Drop(); }

void HeldReports::Drop()
{
    if (!m_active)
        return;
    m_active = false;
    g_held = m_outer;
    m_reports.clear();
}

void HeldReports::Release()
{
    if (!m_active)
        return;
    m_active = false;
    // Unhooked before the reports are made, or ReportError would store them here again. With an
    // outer holder they move on to that one.
    g_held = m_outer;
    const auto reports = std::move(m_reports);
    for (const auto& [error, name] : reports)
        ReportError(error, name);
}

void ReportError(const AppError& error, const QString& qualifiedName)
{
    // Held before the number and debug tests, which then apply when the report is finally made.
    if (g_held) {
        g_held->m_reports.append({error, qualifiedName});
        return;
    }
    if (error.Number() == 0 || !gbDebug)
        return;
    MsgBox(ErrorReportText(error, qualifiedName), vbInformation | vbOKOnly, QStringLiteral("Quillnode"));
}

void ReportMissingMember(const QString& qualifiedName)
{
    ReportError(AppError::FromNumber(ErrNo::NoSuchMember), qualifiedName);
}

AppError CurrentError()
{
    try {
        throw;
    } catch (const WorkCancelled&) {
        // A cancel is no error: number 0 is never reported.
        return AppError(ErrNo::None, QStringLiteral("Cancelled"));
    } catch (const std::exception& e) {
        return AppError::FromStd(e);
    } catch (...) {
        return AppError(ErrNo::Automation, QStringLiteral("Unknown error"));
    }
}

void ReportCurrentError(const QString& qualifiedName)
{
    // A cancel goes on to where its work ends, and ends there quietly.
    RethrowIfCancel();
    ReportError(CurrentError(), qualifiedName);
}

void ProcedureSteps::Failed()
{
    const int number = CurrentError().Number();
    if (m_passOver.contains(number))
        return;
    if (m_endQuietly.contains(number)) {
        m_ended = true;
        return;
    }
    // Set before the report, because ReportCurrentError may throw a cancel on and skip whatever
    // follows it.
    if (m_stopOnError)
        m_ended = true;
    ReportCurrentError(m_procedure);
}
