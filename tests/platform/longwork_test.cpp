// Long work: when the progress dialog shows, how its Cancel unwinds the work
// through the error handlers, and what waits for the work's end.

#include "support/progressdriver.h"
#include "support/testsupport.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "platform/longwork.h"

#include <QApplication>
#include <QProgressDialog>
#include <gtest/gtest.h>

namespace {

// A road's loop inside its own error handler, as the program writes them.
void CountTo(int n, int& reached)
{
    try {
        WorkStage(QStringLiteral("Counting"), n);
        for (int i = 0; i < n; ++i) {
            WorkStep(i);
            reached = i;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("test@CountTo"));
    }
}

// Counts the progress dialogs shown while it lives.
struct ShownDialogs : QObject {
    int shown = 0;
    ShownDialogs() { qApp->installEventFilter(this); }
    ~ShownDialogs() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<QProgressDialog*>(o))
            ++shown;
        return false;
    }
};

}  // namespace

TEST(LongWork, CancelUnwindsTheWorkAndEndsQuietlyWhereItEnds)
{
    gbDebug = true;  // an error would show its box
    ProgressDriver driver;
    driver.CancelAt(QStringLiteral("Counting"), 500);
    int reached = -1;
    int after = 0;
    bool ranDuring = false;
    QObject context;
    {
        const LongWork outer;
        // Waits for the work's end, although the steps let the events through.
        AfterWork(&context, [&] { ++after; });
        try {
            const LongWork inner;  // part of the outer work: one dialog
            CountTo(10, reached);
            ranDuring = true;
        } catch (const WorkCancelled&) {
        }
        EXPECT_EQ(after, 0);
    }
    EXPECT_TRUE(driver.Pressed());
    EXPECT_FALSE(ranDuring);
    // Half of ten steps: the fifth showed 500 thousandths and was cancelled.
    EXPECT_EQ(reached, 4);
    EXPECT_EQ(driver.Shown(), 1);
    EXPECT_TRUE(LastWorkCancelled());
    EXPECT_TRUE(Responder().Messages().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(after, 1);

    // Outside work, steps raise nothing and a cancel reaching a handler is
    // dropped without a box.
    reached = -1;
    CountTo(3, reached);
    EXPECT_EQ(reached, 2);
    try {
        throw WorkCancelled();
    } catch (...) {
        ReportCurrentError(QStringLiteral("test@Outside"));
    }
    EXPECT_TRUE(Responder().Messages().isEmpty());
}

TEST(LongWork, ShortWorkShowsNothingAndAnErrorIsStillReported)
{
    gbDebug = true;
    ShownDialogs shown;
    {
        const LongWork work;
        int reached = -1;
        CountTo(100000, reached);
        EXPECT_EQ(reached, 99999);
        // An error in work is an error as before.
        try {
            throw AppError(ErrNo::FileNotFound, QStringLiteral("gone"));
        } catch (...) {
            ReportCurrentError(QStringLiteral("test@Inside"));
        }
    }
    EXPECT_EQ(shown.shown, 0);
    EXPECT_FALSE(LastWorkCancelled());
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().Messages().front().text.contains(QStringLiteral("test@Inside")));
}

// Work known to last long shows its progress at its first step, without the
// wait for the minimum duration; the next work waits again.
TEST(LongWork, WorkSureToBeLongShowsItsProgressAtOnce)
{
    ShownDialogs shown;
    int reached = -1;
    {
        const LongWork work;
        WorkSureToBeLong();
        CountTo(10, reached);
    }
    EXPECT_EQ(reached, 9);
    EXPECT_EQ(shown.shown, 1);
    {
        const LongWork work;
        CountTo(10, reached);
    }
    EXPECT_EQ(shown.shown, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
