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
// A step that needs a member the active window's kind lacks (a schema
// window's, on an XML window): it fails as a call of a missing member,
// error 438, reported under the procedure's name.
void ReportMissingMember(const QString& qualifiedName);
// The exception being handled, as an AppError (call only inside a catch
// block); a cancel of long work is number 0.
AppError CurrentError();
// ReportError for the exception being handled (call only inside a catch
// block); a cancel is thrown on while its work runs.
void ReportCurrentError(const QString& qualifiedName);

// The two ways to run a procedure's steps: ReportAndGoOn and ReportAndStop.
// Each step is a callable run through operator(). An error it throws is
// reported under the procedure's name (as ReportCurrentError reports it);
// then ReportAndGoOn runs the next step, ReportAndStop ends the steps (those
// that follow do nothing, and Ended() is true). A procedure names the error
// numbers its steps meet as a matter of course: PassOver(n), not reported,
// the next step runs; EndQuietlyOn(n), not reported, the steps end.
// operator() tells whether the steps go on after this one.
//
//     ReportAndStop steps(ClassName() + QStringLiteral(".ShowListView"));
//     steps.PassOver(ErrNo::ElementNotFound);
//     steps([&] { ... });
//     if (!steps([&] { ... }))
//         return;
class ProcedureSteps {
public:
    virtual ~ProcedureSteps() = default;
    ProcedureSteps(const ProcedureSteps&) = delete;
    ProcedureSteps& operator=(const ProcedureSteps&) = delete;
    void PassOver(int number) { m_passOver.append(number); }
    void EndQuietlyOn(int number) { m_endQuietly.append(number); }
    template <class Body>
    bool operator()(Body&& body)
    {
        if (m_ended)
            return false;
        try {
            body();
        } catch (...) {
            Failed();
        }
        return !m_ended;
    }
    bool Ended() const { return m_ended; }

protected:
    ProcedureSteps(QString procedure, bool stopOnError)
        : m_procedure(std::move(procedure)), m_stopOnError(stopOnError) {}

private:
    // The error being handled, met by the procedure's rules (call only
    // inside a catch block).
    void Failed();
    QString m_procedure;
    bool m_stopOnError;
    bool m_ended = false;
    QList<int> m_passOver;
    QList<int> m_endQuietly;
};

// Reports a failing step and runs the next.
class ReportAndGoOn final : public ProcedureSteps {
public:
    explicit ReportAndGoOn(QString procedure) : ProcedureSteps(std::move(procedure), false) {}
};

// Reports a failing step and ends the steps.
class ReportAndStop final : public ProcedureSteps {
public:
    explicit ReportAndStop(QString procedure) : ProcedureSteps(std::move(procedure), true) {}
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
