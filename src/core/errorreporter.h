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
// A cancel of long work (WorkCancelled) is no error: while its work runs,
// ReportCurrentError throws it on, so that the work unwinds to its end, where
// it is dropped without a report.

#include "platform/error.h"

#include <QList>
#include <QString>
#include <exception>
#include <utility>

// The four lines of the message, joined by CR LF, without a break at the end.
QString ErrorReportText(const AppError& error, const QString& qualifiedName);
void ReportError(const AppError& error, const QString& qualifiedName);
// The exception being handled, as an AppError (call only inside a catch
// block); a cancel of long work is number 0.
AppError CurrentError();
// ReportError for the exception being handled (call only inside a catch
// block); a cancel is thrown on while its work runs.
void ReportCurrentError(const QString& qualifiedName);

// Runs a procedure's steps in turn, each through operator(): a lookup of a
// key that is not there (ElementNotFound) skips its step and the next runs;
// any other error is reported under the procedure's name and ends the steps
// that follow (Ended()).
class StepsUntilError {
public:
    explicit StepsUntilError(QString procedure) : m_procedure(std::move(procedure)) {}
    template <class Body>
    void operator()(Body&& body)
    {
        if (m_ended)
            return;
        try {
            body();
        } catch (const AppError& e) {
            if (e.Number() == ErrNo::ElementNotFound)
                return;
            m_ended = true;
            ReportCurrentError(m_procedure);
        } catch (...) {
            m_ended = true;
            ReportCurrentError(m_procedure);
        }
    }
    bool Ended() const { return m_ended; }

private:
    QString m_procedure;
    bool m_ended = false;
};

// While one lives, reports are held back instead of made (a document loaded
// as it is parsed: what goes wrong in building its tree only counts once the
// parse is known to be good). Release makes them, in order; Drop forgets
// them; a holder that goes without either drops them. Holders nest.
class HeldReports {
public:
    HeldReports();
    ~HeldReports();
    HeldReports(const HeldReports&) = delete;
    HeldReports& operator=(const HeldReports&) = delete;
    void Release();
    void Drop();

private:
    friend void ReportError(const AppError&, const QString&);
    HeldReports* m_outer = nullptr;
    bool m_active = true;
    QList<std::pair<AppError, QString>> m_reports;
};
